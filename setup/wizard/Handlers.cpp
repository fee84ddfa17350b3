// wizard: what the pages' controls do: setup types and optional groups with
// the amount to install, the target folder with its drive's space and the
// folder dialog, the start-menu folder, the summary and the end page's
// programs.
#include "MainSetup.h"
#ifdef _WIN32
#include <shlobj.h>

#include "FilesUt.h"
#include "ShellUt.h"
#include "Strut.h"

namespace {

void StripTrailingBackslashes(std::string& s) {
  while (!s.empty() && s.back() == '\\') s.pop_back();
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return !tail.empty() && s.size() >= tail.size() &&
         TxtSame(s.substr(s.size() - tail.size()), tail, 0);
}

bool AddFolderName(const std::string& path, void* context) {
  ((TWnd_ListBox*)context)->AddString(FsNamePart(path));
  return true;
}

void ShowLines(TWnd_ListBox* list, const std::vector<std::string>& lines) {
  list->Clear();
  for (const std::string& line : lines) list->AddString(line);
  list->UpdateItemHeights();
  list->Invalidate();
}

}  // namespace

void TMainSetup::FillTypeList() {
  std::vector<std::string> lines;
  std::string t;
  for (int32_t i = 0, n = TxtCountTkns(groups.types, ";"); i < n; ++i) {
    TxtGetTkn(groups.types, t, ";", i, 0);
    if (!t.empty()) lines.push_back(t + ";" + GroupText(TSetupCore::ctx, "CPTN_" + t));
  }
  ShowLines(typeList, lines);
  typeList->SelectIndex(0);
  typeList->RaiseClick();
}

void TMainSetup::SelectSetupType() {
  std::string s;
  typeList->SelectedText(s);
  groupLines = SelectSetupTypeGroups(TSetupCore::ctx, groups, s);
  ShowLines(groupList, groupLines);
  groupList->SelectAll(true);
  groupList->RaiseClick();
  SetPageShown(TSetupCore::ctx, "CUST", !groupLines.empty());
  UpdateAmount();
}

void TMainSetup::GroupListChanged() {
  TSetupContext& c = TSetupCore::ctx;
  if (groupDescription) {
    std::string line, g;
    groupList->ItemText(groupList->CaretIndex(), line);
    TxtGetTkn(line, g, ";", 0, 0);
    groupDescription->SetText(g.empty() ? std::string() : GroupText(c, "DESC_" + g));
  }
  std::vector<bool> ticked;
  for (size_t i = 0; i < groupLines.size(); ++i) ticked.push_back(groupList->IsSelected((int32_t)i));
  ApplyGroupTicks(groups, groupLines, ticked);
  UpdateAmount();
}

void TMainSetup::UpdateAmount() {
  TSetupContext& c = TSetupCore::ctx;
  ComputeInstallSize(TSetupCore::dialogs, groups);
  custStatus->SetText(PageTextExpanded(c, "CUST", "TextStatus"));
  fldrStatus->SetText(PageTextExpanded(c, "FLDR", "TextStatus"));
}

void TMainSetup::SetTargetFolder() {
  TSetupContext& c = TSetupCore::ctx;
  std::string text;
  targetBox->GetText(text);
  StripTrailingBackslashes(text);
  SetVariable(c, "@T", text);
  diskSize = diskFree = 0;
  std::string root = FsRootPart(text);
  if (!root.empty()) FsDiskSpace(root + "\\", diskSize, diskFree);
  SetVariable(c, "@DISKSIZE", FormatSize(diskSize));
  SetVariable(c, "@DISKFREE", FormatSize(diskFree));
  fldrStatus->SetText(PageTextExpanded(c, "FLDR", "TextStatus"));
}

void TMainSetup::BrowseTarget() {
  std::string path;
  if (!BrowseFolder(hwnd, path, "", BIF_RETURNONLYFSDIRS, CSIDL_DRIVES)) return;
  StripTrailingBackslashes(path);
  const std::string& product = TSetupCore::ctx.productDir;
  if (!EndsWithNoCase(path, product)) path += product;
  targetBox->SetText(path);
}

void TMainSetup::SetShortcutFolder() {
  TSetupContext& c = TSetupCore::ctx;
  std::string sub;
  shortcutBox->GetText(sub);
  StripTrailingBackslashes(sub);
  SetVariable(c, "@SMFOLDERSUB", sub);
  SetVariable(c, "@SMFOLDER", GetVariable(c, "@SMPROGRAMS") + "\\" + sub);
}

void TMainSetup::ShortcutListClicked() {
  std::string name;
  folderList->SelectedText(name);
  if (name.empty()) return;
  const std::string& def = TSetupCore::ctx.startMenuDir;
  if (!def.empty() && !EndsWithNoCase(name, def)) name += "\\" + def;
  shortcutBox->SetText(name);
}

void TMainSetup::LinkBoxClicked() {
  bool on = !linkBox->IsChecked();
  shortcutBox->SetEnabled(on);
  folderList->SetEnabled(on);
}

void TMainSetup::FillShortcutFolders() {
  folderList->Clear();
  FsEnumFiles(GetVariable(TSetupCore::ctx, "@SMPROGRAMS") + "\\*", fsMaskFolder, AddFolderName,
              folderList, false);
}

void TMainSetup::RefreshSummary() {
  if (summaryBox) summaryBox->SetText(ScriptTextExpanded(TSetupCore::ctx, "SUMMARY", "Text"));
}

void TMainSetup::ProgramListChanged() {
  std::vector<bool> checked;
  for (int32_t i = 0, n = programList->Count(); i < n; ++i) checked.push_back(programList->IsSelected(i));
  SetCheckedPrograms(programs, checked);
}

void TMainSetup::UsePreviousFolders() {
  groups.previous = previous.groups;
  groupList->Invalidate();
  if (!previous.keepFolders) return;
  if (!previous.folder.empty() && !targetBox->windowDestroyed) targetBox->SetText(previous.folder);
  if (!previous.startGroup.empty()) shortcutBox->SetText(previous.startGroup);
}
#endif
