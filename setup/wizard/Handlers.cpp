// wizard: the session's state in the pages' controls, and what a person's
// use of a control hands back to the session: setup types and optional
// groups with the amount to install, the target folder with its drive's
// space and the folder dialog, the start-menu folder, the summary and the
// end page's programs.
#include "MainSetup.h"
#ifdef _WIN32
#include <shlobj.h>

#include "FilesUt.h"
#include "PathRules.h"
#include "ShellUt.h"
#include "Strut.h"

namespace {

// An empty tail answers false, so a caller that puts a separator before the tail must test for
// empty itself, as ShortcutListClicked does.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return !tail.empty() && s.size() >= tail.size() &&
         TxtSame(s.substr(s.size() - tail.size()), tail, 0);
}

// Heights are updated only after the last line is in: ItemHeight places column 2 by the widest
// column-1 text of the whole list.
void ShowLines(TWnd_ListBox* list, const std::vector<std::string>& lines) {
  list->Clear();
  for (const std::string& line : lines) list->AddString(line);
  list->UpdateItemHeights();
  list->Invalidate();
}

// Puts text into the box and reads back what the box keeps.
bool PutIntoBox(TWnd_Edit* box, std::string& text) {
  box->SetText(text);
  box->GetText(text);
  return true;
}

}  // namespace

void TMainSetup::ShowTypeLines() { ShowLines(typeList, typeLines); }

void TMainSetup::ShowTypeSelected() { typeList->SelectIndex(typeIndex); }

void TMainSetup::ShowGroupLines() {
  ShowLines(groupList, groupLines);
  groupList->SelectAll(true);
  ShowGroupDescription();
}

// Reads groupTicks without a bounds check, so it must hold at least one entry per group line.
void TMainSetup::ShowGroupTicks() {
  for (size_t i = 0; i < groupLines.size(); ++i) groupList->Select((int32_t)i, groupTicks[i]);
  ShowGroupDescription();
}

void TMainSetup::ShowGroupDescription() {
  if (!groupDescription) return;
  std::string line, g;
  groupList->ItemText(groupList->CaretIndex(), line);
  TxtGetTkn(line, g, ";", 0, 0);
  groupDescription->SetText(g.empty() ? std::string() : GroupText(TSetupCore::ctx, "DESC_" + g));
}

// Collects the whole list, not just the clicked row, because TickGroups takes one tick per group
// line in the same order.
void TMainSetup::GroupListClicked() {
  ShowGroupDescription();
  std::vector<bool> ticked;
  for (size_t i = 0; i < groupLines.size(); ++i) ticked.push_back(groupList->IsSelected((int32_t)i));
  TickGroups(ticked);
}

void TMainSetup::ShowAmount() {
  TSetupContext& c = TSetupCore::ctx;
  custStatus->SetText(PageTextExpanded(c, "CUST", "TextStatus"));
  fldrStatus->SetText(PageTextExpanded(c, "FLDR", "TextStatus"));
}

void TMainSetup::ShowDiskSpace() {
  fldrStatus->SetText(PageTextExpanded(TSetupCore::ctx, "FLDR", "TextStatus"));
}

// Once the box's window is gone, this answers false and leaves text as it was.
bool TMainSetup::ShowTargetText(std::string& text) {
  return !targetBox->windowDestroyed && PutIntoBox(targetBox, text);
}

bool TMainSetup::ShowShortcutText(std::string& text) { return PutIntoBox(shortcutBox, text); }

void TMainSetup::BrowseTarget() {
  std::string path;
  if (!BrowseFolder(hwnd, path, "", BIF_RETURNONLYFSDIRS, CSIDL_DRIVES)) return;
  path = FsNoTrailingBackslashes(path);
  const std::string& product = TSetupCore::ctx.productDir;
  if (!EndsWithNoCase(path, product)) path += product;
  PutTarget(path);
}

// Here the separator is added: with "Editor" as startMenuDir, a click on "Games" gives
// "Games\Editor", while "Editor" stays as it is.
void TMainSetup::ShortcutListClicked() {
  std::string name;
  folderList->SelectedText(name);
  if (name.empty()) return;
  const std::string& def = TSetupCore::ctx.startMenuDir;
  if (!def.empty() && !EndsWithNoCase(name, def)) name += "\\" + def;
  PutShortcutFolder(name);
}

// Ends in the click handler, so a box set by the program enables or disables the folder controls
// just as a person's click does.
void TMainSetup::ShowShortcutsOff() {
  linkBox->SetChecked(shortcutsOff);
  LinkBoxClicked();
}

void TMainSetup::LinkBoxClicked() {
  TakeShortcutsOff(linkBox->IsChecked());
  // Taken from the session's state after TakeShortcutsOff, not from the box.
  bool on = !shortcutsOff;
  shortcutBox->SetEnabled(on);
  folderList->SetEnabled(on);
}

void TMainSetup::ShowShortcutFolders() {
  folderList->Clear();
  auto addName = [&](const std::string& path) {
    folderList->AddString(FsNamePart(path));
    return true;
  };
  FsEnumFiles(GetVariable(TSetupCore::ctx, "@SMPROGRAMS") + "\\*", fsMaskFolder, addName, false);
}

void TMainSetup::ShowIntroduction() {
  intrLabel->SetText(PageTextExpanded(TSetupCore::ctx, "INTR", "Text"));
}

// PageShown calls this each time the pgInst page appears, so the text is expanded again with the
// choices made by then.
void TMainSetup::RefreshSummary() {
  if (summaryBox) summaryBox->SetText(ScriptTextExpanded(TSetupCore::ctx, "SUMMARY", "Text"));
}

// Row i stands for programs.rows[i], since ShowProgramRows fills the list in that order.
void TMainSetup::ProgramListChanged() {
  std::vector<bool> checked;
  for (int32_t i = 0, n = programList->Count(); i < n; ++i) checked.push_back(programList->IsSelected(i));
  SetCheckedPrograms(programs, checked);
}

// A repaint is enough: DrawListItem looks up groups.previous for each row it draws, and the lines
// and their heights do not change.
void TMainSetup::ShowPreviousGroups() { groupList->Invalidate(); }
#endif
