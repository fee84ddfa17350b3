// wizard: setup types, optional groups and the amount they install.
#include "Strut.h"
#include "Engine.h"
#include "Wizard.h"

namespace {

const uint32_t kAppend = tknAppend | TknCmp(0);

// Name and caption are added in the same step, so g.current and g.captions stay in step.
void AddGroup(const TSetupContext& ctx, TGroupState& g, const std::string& group) {
  TxtSetTkn(g.current, group, ";", true, kAppend);
  TxtSetTkn(g.captions, GroupText(ctx, "CPTN_" + group), ";", true, kAppend);
}

void AddFileSize(TInstallRun& run) {
  uint64_t size = RecordSize(run.item.record, "Size");
  // An unsigned sum that wraps comes out smaller than the old total; the total then sticks at the
  // 64-bit maximum.
  run.totalSize = run.totalSize + size < run.totalSize ? UINT64_MAX : run.totalSize + size;
}

}  // namespace

void ReadGroupState(const TSetupContext& ctx, TGroupState& g) {
  g.all = GroupText(ctx, "Groups");
  g.types = GroupText(ctx, "Types");
  g.current = g.all;
}

TGroupLines SelectSetupTypeGroups(TSetupContext& ctx, TGroupState& g, const std::string& s) {
  TGroupLines lines;
  g.captions.clear();
  if (s.empty())
    g.current = g.all;
  else
    g.current = TxtAddTkns({GroupText(ctx, "GRPS_Fix"), g.previous, ";", ";", kAppend});
  std::string group;
  std::string current = g.current;
  for (int32_t i = 0, n = TxtCountTkns(current, ";"); i < n; ++i) {
    TxtGetTkn(current, group, ";", i, 0);
    if (!group.empty()) TxtSetTkn(g.captions, GroupText(ctx, "CPTN_" + group), ";", true, kAppend);
  }
  std::string type, name;
  TxtGetTkn(s, type, ";", 0, 0);
  TxtGetTkn(s, name, ";", 1, 0);
  const std::string members = type.empty() ? std::string() : GroupText(ctx, "GRPS_" + type);
  for (int32_t i = 0, n = TxtCountTkns(members, ";"); i < n; ++i) {
    TxtGetTkn(members, group, ";", i, 0);
    while (!group.empty() && (uint8_t)group.back() <= ' ') group.pop_back();
    if (group.empty()) continue;
    if (group[0] == '?') {
      group.erase(0, 1);
      lines.push_back(group + ";" + GroupText(ctx, "CPTN_" + group));
    } else {
      AddGroup(ctx, g, group);
    }
  }
  SetVariable(ctx, "@INSTTYPE", name);
  return lines;
}

// Ticks match lines by index; a line beyond the end of ticked counts as off.
void ApplyGroupTicks(TGroupState& g, const TGroupLines& lines, const std::vector<bool>& ticked) {
  std::string group, caption;
  for (size_t i = 0; i < lines.size(); ++i) {
    bool on = i < ticked.size() && ticked[i];
    TxtGetTkn(lines[i], group, ";", 0, 0);
    TxtGetTkn(lines[i], caption, ";", 1, 0);
    TxtSetTkn(g.current, group, ";", on, kAppend);
    TxtSetTkn(g.captions, caption, ";", on, kAppend);
  }
}

void PublishGroups(TSetupContext& ctx, const TGroupState& g) {
  SetVariable(ctx, "@GROUPS", g.current);
  SetVariable(ctx, "@INSTGROUPS", g.captions);
}

// Publishes the selection first, so that script variables are current during the walk, then adds
// each selected group's EXSZ_ value in units of 1024 bytes: 500 adds 512000.
int64_t ComputeInstallSize(TSetupDialogs& dialogs, TGroupState& g) {
  TSetupContext& ctx = dialogs.Context();
  PublishGroups(ctx, g);
  TInstallRun run(dialogs);
  WalkInstallList(run, "FILES", AddFileSize);
  // 64-bit: payloads beyond 4 GB must not wrap the size shown and compared.
  int64_t total = (int64_t)run.totalSize;
  std::string group;
  for (int32_t i = 0, n = TxtCountTkns(g.current, ";"); i < n; ++i) {
    TxtGetTkn(g.current, group, ";", i, 0);
    if (!group.empty()) total += 1024 * (int64_t)ScriptInt(ctx, "FILES_GROUPS", "EXSZ_" + group, 0);
  }
  g.total = total;
  // FormatSize gets an unsigned number, so a negative sum is shown as 0; g.total keeps its sign.
  SetVariable(ctx, "@INSTAMOUNT", FormatSize(total > 0 ? (uint64_t)total : 0));
  return g.total;
}
