// wizard: the setup program's windows: the wizard window TMainSetup with its
// button row, page image, title band and ten pages, the owner-drawn item
// lists, the message dialogs and the progress window TWnd_InstallDlg, and the
// program entry that runs them.
//
//   MainSetup.cpp            program entry, building and releasing the wizard, moves
//   Widgets.cpp              the wizard's windows and the pages' controls
//   Handlers.cpp             what the pages' controls do
//   ItemLists.cpp            the three owner-drawn lists
//   Appearance.cpp           visual-property records, page image, title, backdrop
//   InstallDlg.cpp           message dialogs, progress window, the dialogs' windows
//   CommandSwitches.cpp      the command line's choices put into the pages
//   UnattendedRun.cpp        the walk of an unattended run (/SILENT, /VERYSILENT)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Engine.h"
#include "ExitCodes.h"
#include "Execute.h"
#include "Library.h"
#include "Previous.h"
#include "Script.h"
#include "SetupSwitches.h"
#include "UnattendedWindows.h"
#include "Wizard.h"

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

// The dialogs' windows on the real screen.
class TWizardWindows : public TSetupWindows {
 public:
  explicit TWizardWindows(TMainSetup& w) : wizard_(w) {}
  int32_t ShowMessage(const std::string& title, const std::string& text, uintptr_t icon,
                      const std::vector<TDlgButton>& buttons) override;
  void ProgressShow(bool visible) override;
  void ProgressEnableCancel(bool enabled) override;
  void ProgressTakeInput(bool on) override;
  void ProgressSetRange(int32_t max) override;
  void ProgressSetPos(int32_t pos) override;
  void ProgressSetLabel(const std::string& text) override;
  int32_t ProgressLabelChars() override;
  void HandleWaitingMessages() override;
  void ShowStartError(const std::string& caption, const std::string& text) override;

 private:
  TMainSetup& wizard_;
  // Messages are looked at once every kPumpEveryMs during a run, not before
  // every item: each look is a call to the window server, and a click or a
  // repaint waits no longer than that.
  static const DWORD kPumpEveryMs = 10;
  bool pumped_ = false;
  DWORD pumpedAt_ = 0;
};

// What the wizard owns before its window exists: the command line, the
// context, the dialogs' windows and the dialogs on top of them. An
// unattended run puts its own windows under the dialogs: they answer every
// question from the dialog table and show at most the progress window.
struct TSetupCore {
  TSetupCore(TMainSetup& w, const TSetupSwitches& s)
      : switches(s), windows(w), unattended(windows, s.ui == uiSilent),
        dialogs(ctx, s.Unattended() ? (TSetupWindows&)unattended : (TSetupWindows&)windows) {}
  TSetupSwitches switches;
  TSetupContext ctx;
  TWizardWindows windows;
  TUnattendedWindows unattended;
  TSetupDialogs dialogs;
};

class TMainSetup : public TWnd_Main, public TSetupCore, public TWizardFlow {
 public:
  TMainSetup(TWnd_Main* owner, const TSetupSwitches& switches);
  void Initialize() override;  // BuildWizard
  void Destroyed() override;   // ReleaseWizard
  void PaletteQuery() override;

  // ---- start-up and end ----
  void BuildWizard();
  void ShowWizard();
  void ReleaseWizard();
  bool WizardCloseQuery();

  // ---- the command line's choices (CommandSwitches.cpp) ----
  // /SET values, before the first page.
  void ApplySetSwitches();
  // /TYPE, /COMPONENTS, /DIR, /GROUP, /NOSHORTCUTS put into the pages'
  // controls as a person would; answers why when a name is not the
  // script's (empty: all taken).
  std::string ApplyPageSwitches();
  // A refusal of ApplyPageSwitches (empty: none): logged, shown to a person,
  // and the start-up stops with exit code 1639.
  void RefuseSwitches(const std::string& why);

  // ---- the unattended run (UnattendedRun.cpp) ----
  // Walks the pages after start-up as Next would, closes as the end page
  // would, and answers the exit code.
  TExitCode RunUnattended();

  // ---- building (Widgets.cpp) ----
  void BuildWidgets();
  void BuildButtonRow();
  void BuildPages();
  void BuildUserFields();
  TWnd_ListBox* NewItemList(TWnd* parent, const TListLayout& layout, uint32_t style,
                            uint32_t exStyle);

  // ---- the pages' handlers (Handlers.cpp) ----
  void FillTypeList();
  void SelectSetupType();
  void GroupListChanged();
  void UpdateAmount();
  void SetTargetFolder();
  void BrowseTarget();
  void SetShortcutFolder();
  void ShortcutListClicked();
  void LinkBoxClicked();
  void FillShortcutFolders();
  void RefreshSummary();
  void ProgramListChanged();
  void UsePreviousFolders();

  // ---- item lists (ItemLists.cpp) ----
  int32_t ItemHeight(TWnd_ListBox* list, const TListLayout& l, int32_t index, HDC dc);
  void DrawListItem(TWnd_ListBox* list, const TListLayout& l, DRAWITEMSTRUCT* item);

  // ---- appearance (Appearance.cpp) ----
  void RefreshPageImage();
  void RefreshPageChrome();
  void ShowBackdrop();

  TWnd_Main* owner = nullptr;
  bool pageTitle = true;
  bool hasSummary = false;
  std::string linkText;
  bool anyDescription = false;
  std::string userFields;
  TGroupState groups;
  TGroupLines groupLines;
  uint64_t diskSize = 0, diskFree = 0;
  TSetupPrograms programs;
  TSetupLibrary library;
  TPreviousInstall previous;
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
  TWnd_InstallDlg* progress = nullptr;  // made when a run first uses it (ProgressWindow)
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
  TWnd_Edit* summaryBox = nullptr;
  bool running = false;  // the install run is on (the wizard is disabled meanwhile)
  int exitCode = 0;      // the process's exit code when the wizard is gone
  TExitCode startCode = exitSuccess;  // start-up stopped: a package or command-line error
  bool pageRefused = false;  // the setup library refused a page change

 protected:
  void ShowPageWindow(int32_t index) override;
  void SetButtonsEnabled(bool back, bool next) override;
  void PageShown(int32_t index) override;
  bool PageHook(int32_t from, int32_t to) override;
  bool CheckTargetOwner() override;
  bool RunInstallRun() override;
  void ShowProgramRows();
};

// The progress window of the install run, made with its caption, label,
// icon, Cancel button, size and place when first asked for: a run that never
// shows it (unattended, or never started) does not pay for a second window.
TWnd_InstallDlg* ProgressWindow(TMainSetup& w);
// The one wizard of the run (null before and after it).
TMainSetup* SetupWizard();
// The program entry: owner window, wizard (which takes the single-instance
// guard once its install mode is settled), modal run; answers the wizard's
// exit code.
int SetupMain();
// The install mode of the run (StartMode.cpp), once the script is loaded:
// refuses a script whose Architecture or Privileges cannot hold here, asks
// the scope of Privileges=choose (or takes its switch), and hands a run that
// needs administrator rights to an elevated instance of the program. True
// when this instance goes on in the mode now in force; false with the exit
// code when it ends here (refused, or the elevated instance ran).
bool SetupEnterInstallMode(TSetupCore& core, int& exitCode);
// Takes the named mutex of the setup program; false with exit code 1618
// (after telling the person, or only the log when unattended) when another
// setup program holds it.
bool SetupTakeSingleInstance(TSetupCore& core, int& exitCode);

// Visual-property records.
void ApplyFontProps(TTxt_Font* font, const std::string& record);
void ApplyFrameProps(TWnd* window, const std::string& record);
void ApplyLabelProps(const TSetupContext& ctx, TWnd_Label* label, const std::string& section,
                     const std::string& name, uint32_t extraPos, uint32_t defaultAlign);
#endif
