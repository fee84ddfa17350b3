// wizard: what the pages hold and what a change of them does: the setup
// type and its optional groups with the amount to install, the target folder
// with its drive's space, the start-menu folder, the user fields' first
// values and an earlier installation's folders.
#include "WizardSession.h"
#ifdef _WIN32
#include "FilesUt.h"
#include "PathRules.h"
#include "Strut.h"

void TWizardSession::FillTypeList() {
  typeLines.clear();
  std::string t;
  for (int32_t i = 0, n = TxtCountTkns(groups.types, ";"); i < n; ++i) {
    TxtGetTkn(groups.types, t, ";", i, 0);
    // Empty items are skipped, so an index into typeLines can differ from the item's place in
    // groups.types: "A;;B" gives two lines, with B at index 1.
    if (!t.empty()) typeLines.push_back(t + ";" + GroupText(TSetupCore::ctx, "CPTN_" + t));
  }
  ShowTypeLines();
  SelectType(typeLines.empty() ? -1 : 0);
}

// An index out of range becomes -1 and an empty line, which SelectSetupTypeGroups accepts.
// Choosing a type discards earlier ticks: all its optional groups start ticked, and CUST is listed
// only if there are some.
void TWizardSession::SelectType(int32_t index) {
  typeIndex = index >= 0 && index < (int32_t)typeLines.size() ? index : -1;
  ShowTypeSelected();
  std::string line = typeIndex >= 0 ? typeLines[(size_t)typeIndex] : std::string();
  groupLines = SelectSetupTypeGroups(TSetupCore::ctx, groups, line);
  groupTicks.assign(groupLines.size(), true);
  ShowGroupLines();
  TickGroups(groupTicks);
  SetPageShown(TSetupCore::ctx, "CUST", !groupLines.empty());
  UpdateAmount();
}

void TWizardSession::TickGroups(const std::vector<bool>& ticked) {
  groupTicks = ticked;
  // Makes one tick per line: with three lines, {true} becomes true, false, false, and surplus
  // ticks are cut off.
  groupTicks.resize(groupLines.size(), false);
  ApplyGroupTicks(groups, groupLines, groupTicks);
  UpdateAmount();
}

void TWizardSession::UpdateAmount() {
  // The result is not taken here; RunInstallRun reads groups.total after calling UpdateAmount.
  ComputeInstallSize(TSetupCore::dialogs, groups);
  ShowAmount();
}

void TWizardSession::TakeTarget(const std::string& text) {
  TSetupContext& c = TSetupCore::ctx;
  std::string folder = FsNoTrailingBackslashes(text);
  SetVariable(c, "@T", folder);
  diskSize = diskFree = 0;
  std::string root = FsRootPart(folder);
  if (!root.empty()) FsDiskSpace(root + "\\", diskSize, diskFree);
  SetVariable(c, "@DISKSIZE", FormatSize(diskSize));
  SetVariable(c, "@DISKFREE", FormatSize(diskFree));
  ShowDiskSpace();
}

void TWizardSession::PutTarget(const std::string& text) {
  std::string kept = text;
  // ShowTargetText gets a copy it may alter, and the folder is taken here only if it answers true.
  if (ShowTargetText(kept)) TakeTarget(kept);
}

void TWizardSession::TakeShortcutFolder(const std::string& text) {
  TSetupContext& c = TSetupCore::ctx;
  std::string sub = FsNoTrailingBackslashes(text);
  SetVariable(c, "@SMFOLDERSUB", sub);
  SetVariable(c, "@SMFOLDER", GetVariable(c, "@SMPROGRAMS") + "\\" + sub);
}

void TWizardSession::PutShortcutFolder(const std::string& text) {
  std::string kept = text;
  if (ShowShortcutText(kept)) TakeShortcutFolder(kept);
}

void TWizardSession::FillUserFields() {
  TSetupContext& c = TSetupCore::ctx;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string f;
  for (int32_t i = 0, n = TxtCountTkns(userFields, ";"); i < n; ++i) {
    TxtGetTkn(userFields, f, ";", i, 0);
    if (f.empty()) continue;
    // In order: a field's first text may name the fields before it.
    std::string value = ScriptTextExpanded(c, "USER_FIELDS", "INIT_" + f);
    SetVariable(c, f, value);
    fields.emplace_back(f, value);
  }
  ShowUserFields(fields);
}

// Runs at start-up and again after each target check, as that check may have changed previous. The
// groups are taken over in any case, the folders only with keepFolders, and an empty one leaves
// the current choice alone.
void TWizardSession::UsePreviousFolders() {
  groups.previous = previous.groups;
  ShowPreviousGroups();
  if (!previous.keepFolders) return;
  if (!previous.folder.empty()) PutTarget(previous.folder);
  if (!previous.startGroup.empty()) PutShortcutFolder(previous.startGroup);
}
#endif
