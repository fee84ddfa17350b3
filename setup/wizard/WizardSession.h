// wizard: one run of the wizard, with or without its windows: the start-up
// in its fixed order, what the pages hold (the setup type, the optional
// groups, the target and start-menu folders, the shortcut box, the user
// fields) and what a change of them does, the moves that reach the setup
// library, the folder check and the install run, and the closing.
//
// The session decides; its Show... operations tell the windows what to show
// and do nothing without them. The wizard window (TMainSetup) gives them
// meaning and feeds its controls' changes back through the Take...
// operations; an unattended run is the session alone and makes no window
// (RunUnattendedSetup).
//
//   WizardSession.cpp    start-up, release, the library's calls, the folder check, the run
//   WizardChoices.cpp    setup types and groups, folders, shortcut box, user fields
//   CommandSwitches.cpp  the command line's choices put into the pages
//   UnattendedRun.cpp    the walk of an unattended run (/SILENT, /VERYSILENT)
//   LanguageDlg.cpp      the language dialog's question (ChooseLanguage)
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
#include <windows.h>

class TWizardSession;
class TWnd;
class TWnd_InstallDlg;

// The dialogs' windows on the real screen: message dialogs owned by the
// wizard window (when there is one) and the progress window, made when a run
// first uses it.
class TWizardWindows : public TSetupWindows {
 public:
  explicit TWizardWindows(TWizardSession& s) : session_(s) {}
  ~TWizardWindows() override;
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

  // The wizard window that owns the dialogs (none: they have no owner).
  void SetOwner(TWnd* owner) { owner_ = owner; }
  // The progress window, made on the first call with its caption, label,
  // icon, Cancel button, size and place: a run that never shows it does not
  // pay for a window.
  TWnd_InstallDlg* Progress();

 private:
  TWizardSession& session_;
  TWnd* owner_ = nullptr;
  TWnd_InstallDlg* progress_ = nullptr;
  // Messages are looked at once every kPumpEveryMs during a run, not before
  // every item: each look is a call to the window server, and a click or a
  // repaint waits no longer than that.
  static const DWORD kPumpEveryMs = 10;
  bool pumped_ = false;
  DWORD pumpedAt_ = 0;
};

// What the wizard owns before any window: the command line, the context, the
// dialogs' windows and the dialogs on top of them. An unattended run puts its
// own windows under the dialogs: they answer every question from the dialog
// table and show at most the progress window.
struct TSetupCore {
  TSetupCore(TWizardSession& w, const TSetupSwitches& s)
      : switches(s), windows(w), unattended(windows, s.ui == uiSilent),
        dialogs(ctx, s.Unattended() ? (TSetupWindows&)unattended : (TSetupWindows&)windows) {}
  TSetupSwitches switches;
  TSetupContext ctx;
  TWizardWindows windows;
  TUnattendedWindows unattended;
  TSetupDialogs dialogs;
};

class TWizardSession : public TSetupCore, public TWizardFlow {
 public:
  explicit TWizardSession(const TSetupSwitches& switches);
  ~TWizardSession() override {}

  // ---- start-up and end (WizardSession.cpp) ----
  // The start-up in its fixed order up to the first page (or the stop).
  void Start();
  // Frees the setup library and the package.
  void Release();
  // The close request: asks DLG_EXIT unless nothing is left, and the library.
  bool CloseQuery();
  // The run's language, once the script is read: the language dialog when
  // the script offers two or more languages (LanguageChoice.h) and a person
  // answers (no /LANG=, no LNG=, not unattended). False when the person left
  // it.
  bool ChooseLanguage();
  // A refusal of ApplyPageSwitches (empty: none): logged, shown to a person,
  // and the start-up stops with exit code 1639.
  void RefuseSwitches(const std::string& why);

  // ---- the command line's choices (CommandSwitches.cpp) ----
  // /SET values, before the first page.
  void ApplySetSwitches();
  // /TYPE, /COMPONENTS, /DIR, /GROUP, /NOSHORTCUTS put into the pages as a
  // person would set them; answers why when a name is not the script's
  // (empty: all taken).
  std::string ApplyPageSwitches();

  // How the run went, before its closing: 0 only for a completed install
  // run (3010 when files of it wait for the next restart); the start mode's code (a refusal, an elevated instance's), the
  // start-up's (a damaged package, a refused command line), 1620 for a
  // package found damaged when the run started, 1602 for a refused page
  // change, else the code of the answer that ended the run (DLG_...), else
  // 1602 for a person who left and 1603 for an unattended run that did not
  // get through.
  TExitCode Outcome() const;

  // ---- the unattended run (UnattendedRun.cpp) ----
  // Walks the pages after start-up as Next would, closes as the end page
  // would, and answers the exit code.
  TExitCode RunUnattended();

  // ---- what the pages hold and what a change does (WizardChoices.cpp) ----
  // The setup types as "type;caption" lines, the first one selected.
  void FillTypeList();
  // The setup type of line index (-1: none): its groups, all ticked.
  void SelectType(int32_t index);
  // The ticks of the optional-group lines (one per line).
  void TickGroups(const std::vector<bool>& ticked);
  // The amount to install of the current groups, and the status texts.
  void UpdateAmount();
  // The target box's text: @T, the drive's size and free space.
  void TakeTarget(const std::string& text);
  // Puts text into the target box (as the box keeps it) and takes it.
  void PutTarget(const std::string& text);
  // The start-menu box's text: @SMFOLDERSUB and @SMFOLDER.
  void TakeShortcutFolder(const std::string& text);
  void PutShortcutFolder(const std::string& text);
  // The shortcut page's box "no shortcuts" (only when the page has it).
  void TakeShortcutsOff(bool off) { shortcutsOff = off; }
  // The user fields' first values: each field's variable := its INIT_ text.
  void FillUserFields();
  // An earlier installation's groups, and its folders when they are kept.
  void UsePreviousFolders();

  // What the start-up read from the script.
  bool pageTitle = true;
  bool hasSummary = false;
  std::string linkText;
  bool anyDescription = false;
  std::string userFields;

  // What the pages hold.
  TGroupState groups;
  std::vector<std::string> typeLines;
  int32_t typeIndex = -1;
  TGroupLines groupLines;
  std::vector<bool> groupTicks;
  bool shortcutsOff = false;
  uint64_t diskSize = 0, diskFree = 0;

  TSetupPrograms programs;
  TSetupLibrary library;
  TPreviousInstall previous;

  bool running = false;  // the install run is on (the wizard is disabled meanwhile)
  TExitCode exitCode = exitSuccess;  // the process's exit code when the wizard is gone
  TExitCode startCode = exitSuccess;  // start-up stopped: a package or command-line error
  bool pageRefused = false;  // the setup library refused a page change
  bool restartNeeded = false;  // files of the completed run wait for the next restart
  bool packageDamaged = false;  // the run found a block of the package damaged

 protected:
  // ---- what the windows show: nothing without them ----
  // The wizard's windows, once the script is read (before the variables).
  virtual void BuildWindows() {}
  // The page image and the backdrop's colours, once the variables exist.
  virtual void ShowLooks() {}
  virtual void ShowTypeLines() {}
  virtual void ShowTypeSelected() {}
  // The group lines of the setup type, all ticked.
  virtual void ShowGroupLines() {}
  virtual void ShowGroupTicks() {}
  virtual void ShowAmount() {}
  virtual void ShowDiskSpace() {}
  // Puts text into the box and reads back what the box keeps; false when
  // there is no box to take it.
  virtual bool ShowTargetText(std::string& text) {
    (void)text;
    return true;
  }
  virtual bool ShowShortcutText(std::string& text) {
    (void)text;
    return true;
  }
  virtual void ShowShortcutsOff() {}
  virtual void ShowShortcutFolders() {}
  // The user fields' rows with their first values (name, value).
  virtual void ShowUserFields(const std::vector<std::pair<std::string, std::string>>& fields) {
    (void)fields;
  }
  virtual void ShowPreviousGroups() {}
  virtual void ShowIntroduction() {}
  virtual void ShowProgramRows() {}
  // Before and after the install run (the wizard takes no clicks meanwhile).
  virtual void RunStarting() {}
  virtual void RunEnded() {}
  // A damaged package ends the program once the run has returned.
  virtual void CloseAfterRun() {}
  // The window the setup library is given (0: none).
  virtual uintptr_t LibraryWindow() { return 0; }
  // The language dialog: the offered languages' names, chosen preselected;
  // answers false when the person leaves (nothing is installed). Without
  // windows it takes the preselected one.
  virtual bool AskLanguage(const std::vector<std::string>& names, size_t& chosen) {
    (void)names;
    (void)chosen;
    return true;
  }

  bool PageHook(int32_t from, int32_t to) override;
  bool CheckTargetOwner() override;
  bool MakesMenuShortcuts() override;
  bool RunInstallRun() override;
};

// The unattended run of the setup program (/SILENT, /VERYSILENT) without the
// wizard's windows: answers its exit code.
TExitCode RunUnattendedSetup(const TSetupSwitches& switches);

// The install mode of the run (StartMode.cpp), once the script is loaded:
// refuses a script whose Architecture or Privileges cannot hold here, asks
// the scope of Privileges=choose (or takes its switch), and hands a run that
// needs administrator rights to an elevated instance of the program. True
// when this instance goes on in the mode now in force; false with the exit
// code when it ends here (refused, or the elevated instance ran).
bool SetupEnterInstallMode(TSetupCore& core, TExitCode& exitCode);
// Takes the named mutex of the setup program; false with exit code 1618
// (after telling the person, or only the log when unattended) when another
// setup program holds it.
bool SetupTakeSingleInstance(TSetupCore& core, TExitCode& exitCode);
#endif
