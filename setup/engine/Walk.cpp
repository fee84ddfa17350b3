// engine: the list walk shared by the four install lists, the item state
// and the appends of an item's log records.
#include "Engine.h"

#include "DiagLog.h"

namespace {

const std::string kItemDelim(kTxtItemEnd);

}  // namespace

bool ItemSelected(const std::string& item, const std::string& selected) {
  std::string groups = RecordText(item, "Groups");
  std::string group;
  int32_t count = TxtCountTkns(groups, ";");
  for (int32_t i = 0; i < count; ++i) {
    TxtGetTkn(groups, group, ";", i, 0);
    if (TxtFindTkn(selected, group, ";", TknCmp(0)) >= 0) return true;
  }
  return false;
}

TInstallRun::TInstallRun(TSetupDialogs& d) : ctx(d.Context()), dialogs(d) {}

namespace {

void WalkList(TInstallRun& run, const std::string& section, TInstallProc handler, bool pump) {
  const std::string list = ScriptList(run.ctx, section, "List");
  const std::string selected = GetVariable(run.ctx, "@GROUPS");
  // The items are taken front to back by position: the list itself is never
  // shortened, so a long list costs no more per item than a short one.
  size_t pos = 0;
  while (!run.Stopped() && pos <= list.size()) {
    if (pump) run.dialogs.Windows().HandleWaitingMessages();
    size_t end = list.find(kItemDelim, pos);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(pos, end - pos);
    pos = end + kItemDelim.size();
    if (item.empty() || !ItemSelected(item, selected)) continue;
    run.item.record = ExpandText(run.ctx, item);
    if (handler) handler(run);
  }
  run.dialogs.FlushProgress();
}

}  // namespace

void WalkInstallList(TInstallRun& run, const std::string& section, TInstallProc handler) {
  WalkList(run, section, handler, true);
}

void EachSelectedItem(TInstallRun& run, const std::string& section, TInstallProc handler) {
  WalkList(run, section, handler, false);
}

void ResetItem(TInstallRun& run) {
  run.item.status = logAdded;
  run.item.removal = logNone;
  run.item.statusRec.clear();
  run.item.removalRec.clear();
  run.item.why.clear();
}

void LogItemDecision(TInstallRun& run, const char* kind, const std::string& what) {
  const TInstallItem& item = run.item;
  // The range check guards the array index; a status outside it is not counted, but its line is
  // still written.
  if (item.status >= 0 && item.status < logSectionCount) ++run.itemCounts[item.status];
  std::string entry = RecordText(item.record, "Pack id");
  std::string line = std::string(kind) + " " + what + (entry.empty() ? "" : " (entry " + entry + ")") +
                     ": " + LogSectionName(item.status);
  if (!item.why.empty()) line += ", " + item.why;
  DiagLogLine(line);
}

void PutRecordField(std::string& record, const std::string& field, const std::string& value) {
  TxtWriteKey(record, "", field, value, fmtRecord);
}

void AppendStatusRecord(TInstallRun& run, const std::string& list) {
  run.log.Append(run.item.status, list, run.item.statusRec);
}

void AppendRemovalRecord(TInstallRun& run, const std::string& list) {
  if (run.item.removal >= 0) run.log.Append(run.item.removal, list, run.item.removalRec);
}

void StopOnCancel(TInstallRun& run, int32_t answer) {
  if (answer == dlgCancel) run.Stop();
}

std::string UpperKey(const std::string& text) {
  std::string key(text);
  // The cast keeps bytes above 127 from being passed on as negative numbers.
  for (char& c : key) c = (char)TxtUpCase((uint8_t)c);
  return key;
}

bool RecordBool(const std::string& record, const std::string& field, bool def) {
  return ScriptBool(RecordText(record, field), def);
}
