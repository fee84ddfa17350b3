// Uuninst: the uninstaller's wizard window (TMainUninstall) and the rules it
// follows: the start-up error text, the page moves and the button states.
//
//   Pages.cpp    page moves, button states, resource texts (portable)
//   RemovalWizard.cpp   TMainUninstall: start-up, windows, buttons, closing
//   Boxes.cpp    the message boxes of the removal run
#pragma once
#include <cstdint>
#include <string>

#include "ExitCodes.h"
#include "Removal.h"

// The wizard's pages.
enum TUninstallPage : int32_t {
  pgUnChoice = 0,  // the first page (Automatic/Custom choice when offered)
  pgUnSelect = 1,  // the selection rows
  pgUnReady = 2,   // ready to remove
};

// A resource text for the user: its escapes decoded ("|n" and "|r" give CR
// LF) and every "%s" replaced by value, as text (value itself is not searched).
std::string UninstallResourceText(const std::string& text, const std::string& value);

// The page Next leads to from page (not the ready page, where Next starts the
// removal); custom: the choice is offered and Custom is checked.
TUninstallPage UninstallNextPage(TUninstallPage page, bool custom);
// The page Back leads to; automatic: no choice offered, or Automatic checked.
TUninstallPage UninstallBackPage(TUninstallPage page, bool automatic);
// Back is shown above the first page, and only when the choice is offered.
bool UninstallBackShown(TUninstallPage page, bool offer);

#ifdef _WIN32
#include <vector>

#include "Wndut_Classes.h"

class TMainUninstall;

// The system's message box (MessageBoxW) with the texts given in UTF-8;
// answers the pressed button's id.
int UninstallMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// The removal run's questions and messages as the system's message boxes,
// owned by the main window, with the log's "Title" as caption.
class TUninstallBoxes : public TUninstallPrompts {
 public:
  explicit TUninstallBoxes(TMainUninstall& main) : main_(main) {}
  bool Ask(const std::string& question) override;
  void Inform(const std::string& message) override;
  // The list with a button of each choice (a message box of the toolkit:
  // the system's has no captions of its own).
  bool CloseHolders(const TCloseHoldersTexts& texts) override;
  void CloseMain() override;

 private:
  TMainUninstall& main_;
};

// The uninstaller's main window: three pages over a row of buttons.
class TMainUninstall : public TWnd_Main {
 public:
  explicit TMainUninstall(const std::string& installLog);
  void Initialize() override;
  void Destroyed() override;

  // False when the start-up failed (no log, or a damaged one): the window is
  // not to be shown.
  bool Started() const { return started; }
  // The exit code of the start-up: exitFailed when it failed (what an
  // unattended run exits with; an interactive one exits with 0).
  TExitCode StartCode() const { return startCode; }
  const std::string& Title() const { return title; }
  // A Yes/No question box; true for Yes.
  bool AskQuestion(const std::string& question);
  // An information box with an OK button.
  void ShowMessage(const std::string& message);
  // A question box with a button per caption: the pressed one's index.
  int32_t AskChoice(const std::string& text, const std::vector<std::string>& captions);

  void NextClicked();
  void BackClicked();
  void SelectAllClicked();
  // The rows' selection changed: the working and kept logs follow it.
  void SelectionChanged();
  void ShowPage(TUninstallPage page);
  // The page shown.
  TUninstallPage CurrentPage() const;

  TUninstallState state;
  TUninstallBoxes boxes;
  bool offer = false;  // the Automatic/Custom choice is offered
  bool started = false;
  TExitCode startCode = exitSuccess;
  std::string title, nextText, startText;
  HICON icon = nullptr;
  TWnd_ChildPages* pages = nullptr;
  TWnd_Button* backButton = nullptr;
  TWnd_Button* nextButton = nullptr;
  TWnd_Button* exitButton = nullptr;
  TWnd_Button* autoButton = nullptr;
  TWnd_Button* customButton = nullptr;
  TWnd_Button* selectAllButton = nullptr;
  TWnd_ListBox* rows = nullptr;

 private:
  std::string logPath_;  // the install log named by the command line
  bool ReadLog();
  bool TrustLog();
  void BuildWindow();
  void BuildButtonRow();
  void BuildPages();
  void FillRows();
  bool CloseQuery();
  bool CustomChosen();
  std::string Text(const char* key) const;
};

// The program: reads the command line; the main window's modal run or the
// unattended removal (Unattended.h); answers the exit code.
TExitCode UninstallMain();
#endif
