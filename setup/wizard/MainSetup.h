// wizard: the setup program's windows: the wizard window TMainSetup with its
// button row, page image, title band and ten pages, the owner-drawn item
// lists, the message dialogs and the progress window TWnd_InstallDlg, and the
// program entry that runs them.
//
// The wizard window shows a TWizardSession (WizardSession.h), which decides.
//
//   MainSetup.cpp            program entry, building and releasing the wizard, moves
//   Widgets.cpp              the wizard's windows and the pages' controls
//   Handlers.cpp             what the pages' controls show and take
//   ItemLists.cpp            the three owner-drawn lists
//   Appearance.cpp           visual-property records, page image, title, backdrop
//   InstallDlg.cpp           message dialogs, progress window, the dialogs' windows
//   LanguageDlg.cpp          the language dialog before the first page
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "WizardSession.h"

#ifdef _WIN32
#include "Wndut_Classes.h"

class TMainSetup;

// The side of one cell of the mark strip (at 96 DPI).
const int32_t kMarkSide = 12;

// How one of the owner-drawn lists lays out and draws its items (lengths at
// 96 DPI).
struct TListLayout {
  uint32_t markCell;        // x of the list's first 12 x 12 cell in the mark strip
  int32_t markX, markY;     // mark position in the item
  uint32_t markFlags;       // 0x200: centred vertically
  int32_t extraHeight;
  int32_t minHeight;
  int32_t initialHeight;
  bool hasColumn1;
  int32_t col1X, col1Y;
  uint32_t col1Format;
  int32_t col1Margin;
  int32_t gap;              // from the widest column-1 text to column 2
  int32_t col2Y;
  uint32_t col2Format;
  int32_t col2Margin;
  COLORREF focusBackground; // clrNone: btnface
  // The item's two column texts from its line.
  std::string (*column1)(TMainSetup& w, const std::string& line);
  std::string (*column2)(TMainSetup& w, const std::string& line);
  // Whether the item is locked (drawn grey, cannot be unticked).
  bool (*locked)(TMainSetup& w, const std::string& line);
};

extern const TListLayout kTypeListLayout;
extern const TListLayout kGroupListLayout;
extern const TListLayout kProgramListLayout;

// The progress window of the install run.
class TWnd_InstallDlg : public TWnd_MessageBox_Icon {
 public:
  void Initialize() override;
  TWnd_Progress* bar = nullptr;
  TWnd_Button* cancel = nullptr;
};

class TMainSetup : public TWnd_Main, public TWizardSession {
 public:
  TMainSetup(TWnd_Main* owner, const TSetupSwitches& switches);
  void Initialize() override;  // BuildWizard
  void Destroyed() override;   // ReleaseWizard
  void PaletteQuery() override;

  // ---- start-up and end ----
  void BuildWizard();
  void ShowWizard();
  void ReleaseWizard();

  // ---- building (Widgets.cpp) ----
  void BuildWidgets();
  void BuildButtonRow();
  void BuildPages();
  void BuildLicenceChoices(TWnd* cpyr);
  TWnd_ListBox* NewItemList(TWnd* parent, const TListLayout& layout, uint32_t style,
                            uint32_t exStyle);

  // ---- the pages' controls (Handlers.cpp) ----
  void GroupListClicked();
  void BrowseTarget();
  void ShortcutListClicked();
  void LinkBoxClicked();
  void RefreshSummary();
  void ProgramListChanged();

  // ---- item lists (ItemLists.cpp) ----
  int32_t ItemHeight(TWnd_ListBox* list, const TListLayout& l, int32_t index, HDC dc);
  void DrawListItem(TWnd_ListBox* list, const TListLayout& l, DRAWITEMSTRUCT* item);

  // ---- appearance (Appearance.cpp) ----
  void RefreshPageImage();
  void RefreshPageChrome();
  void ShowBackdrop();

  TWnd_Main* owner = nullptr;
  HICON icon = nullptr;
  TBmp_Masked marks;

  // Appearance state.
  std::string imageShown;
  COLORREF imageBG1 = 0, imageBG2 = 0, titleBG1 = 0, titleBG2 = 0;
  bool imageBGHor = false, titleBGHor = true;
  bool backdrop = false;
  COLORREF backUp = 0, backDown = 0;
  bool backHor = false;

  // Widgets.
  TWnd_Child* buttonRow = nullptr;
  TWnd_Button* backButton = nullptr;
  TWnd_Button* nextButton = nullptr;
  TWnd_Button* cancelButton = nullptr;
  TWnd_ImageBmp* image = nullptr;
  TWnd_Label_AutoSize* title = nullptr;
  TWnd_ChildPages* pages = nullptr;
  TWnd_ListBox* typeList = nullptr;
  TWnd_ListBox* groupList = nullptr;
  TWnd_ListBox* programList = nullptr;
  TWnd_ListBox* folderList = nullptr;
  TWnd_Label* intrLabel = nullptr;
  TWnd_Label* groupDescription = nullptr;
  TWnd_Label* custStatus = nullptr;
  TWnd_Label* fldrStatus = nullptr;
  TWnd_Edit* targetBox = nullptr;
  TWnd_Edit* shortcutBox = nullptr;
  TWnd_Button* linkBox = nullptr;
  TWnd_Button* licenceAccept = nullptr;   // the licence page's choices (when asked)
  TWnd_Button* licenceDecline = nullptr;
  TWnd_Edit* summaryBox = nullptr;

 protected:
  // ---- the flow's moves on the screen ----
  void ShowPageWindow(int32_t index) override;
  void SetButtonsEnabled(bool back, bool next) override;
  void PageShown(int32_t index) override;

  // ---- the session's state in the controls (Handlers.cpp) ----
  void BuildWindows() override;
  void ShowLooks() override;
  void ShowTypeLines() override;
  void ShowTypeSelected() override;
  void ShowGroupLines() override;
  void ShowGroupTicks() override;
  void ShowAmount() override;
  void ShowDiskSpace() override;
  bool ShowTargetText(std::string& text) override;
  bool ShowShortcutText(std::string& text) override;
  void ShowShortcutsOff() override;
  void ShowShortcutFolders() override;
  void ShowUserFields(const std::vector<std::pair<std::string, std::string>>& fields) override;
  void ShowPreviousGroups() override;
  void ShowIntroduction() override;
  void ShowProgramRows() override;
  void RunStarting() override;
  void RunEnded() override;
  void CloseAfterRun() override;
  uintptr_t LibraryWindow() override { return (uintptr_t)hwnd; }
  bool AskLanguage(const std::vector<std::string>& names, size_t& chosen) override;  // LanguageDlg.cpp

 private:
  // The group list's description line of its caret item.
  void ShowGroupDescription();
};

// The program entry: owner window, wizard (which takes the single-instance
// guard once its install mode is settled), modal run; or the unattended run
// without windows. Answers the exit code.
int SetupMain();

// Visual-property records.
void ApplyFontProps(TTxt_Font* font, const std::string& record);
void ApplyFrameProps(TWnd* window, const std::string& record);
// Where a label's visual-property record is and what the label keeps
// without one: VPS_<name> of section, its POS record combined with extraPos,
// defaultAlign as its text format when the record has no ALIGN.
struct TLabelProps {
  std::string section;        // "GLOBAL", "BACKCLOTH"
  std::string name;           // "Title": the key VPS_Title
  uint32_t extraPos = 0;      // alignment flags added to the record's POS
  uint32_t defaultAlign = 0;  // text format without ALIGN (tfNoWrap ...)
};
void ApplyLabelProps(const TSetupContext& ctx, TWnd_Label* label, const TLabelProps& props);
#endif
