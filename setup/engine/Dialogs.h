// engine: the setup dialogs: the message dialogs of the script's [DLG_...]
// sections with their button sets and result codes, and the progress window
// of the install run.
//
// The windows themselves sit behind TSetupWindows: the wizard gives them real
// windows, tests a scripted stand-in. Everything the setup program decides
// about dialogs (which texts, which buttons, which result code goes into
// @SETUPRESULT, when a cancel counts) is TSetupDialogs, on top of it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DialogResult.h"
#include "ExitCodes.h"
#include "FileHolders.h"

#include "Script.h"


enum TDlgButtonSet : int32_t {
  btnsAllYesNo,
  btnsSkipCancel,
  btnsOk,
  btnsYesNo,
};

struct TDlgButton {
  std::string caption;
  int32_t result;
};

// The system icon every table dialog shows (IDI_EXCLAMATION).
const uintptr_t dlgIconExclamation = 32515;
// The question icon (IDI_QUESTION) of the scope question.
const uintptr_t dlgIconQuestion = 32514;

enum TSetupDlg : int32_t {
  dlgExit,
  dlgConfirmSetupCancel,
  dlgFileNameError,
  dlgOwnedFolder,
  dlgPrgrmConflictAbort,
  dlgPrgrmNotExistAbort,
  dlgPrgrmExistUpdate,
  dlgPrgrmExistNoUpdate,
  dlgNotEnoughSpace,
  dlgDiskFull,
  dlgOutOfMemory,
  dlgFileUsedByWindows,
  dlgFileCorrupted,
  dlgFileWriteError,
  dlgFileOlder,
  dlgFileLanguageDiffers,
  dlgFileWriteProtected,
  dlgTableSize
};

// "Yes", "No", "All", "Cancel", "Skip" for the answers (Ok is Yes's 2), else "none".
const char* DialogAnswerName(int32_t answer);
// The caption of the button that gives answer, without its "&" (the log's
// name of an answer: "Ok" and "Yes" share a code); DialogAnswerName when no
// button gives it.
std::string AnswerCaption(const std::vector<TDlgButton>& buttons, int32_t answer);

// The message of a setup program that cannot run its package (unreadable,
// damaged, or a script of another version), and its caption.
extern const char kSetupErrorCaption[];
extern const char kDamagedPackageText[];
// The message of a target folder that cannot be made, with why (its drive
// is missing, a file stands in its way).
std::string TargetFolderText(const std::string& folder, const std::string& problem);

// The windows of the setup dialogs. Every operation is the window's own job:
// showing, painting and the modal loop; no decisions.
class TSetupWindows {
 public:
  virtual ~TSetupWindows() {}

  // A modal message dialog owned by the wizard: caption, text, a system icon
  // (resource id), the buttons in their order. Answers the result code of the
  // button pressed. Repaints the wizard and the progress window afterwards.
  virtual int32_t ShowMessage(const std::string& title, const std::string& text, uintptr_t icon,
                              const std::vector<TDlgButton>& buttons) = 0;
  // A dialog of the table, by its identity and the record of the item it is
  // about (empty when none): the message dialog of its texts. The unattended
  // windows answer it from its identity instead, without showing it.
  virtual int32_t AskTableDialog(TSetupDlg dlg, const std::string& record, const std::string& title,
                                 const std::string& text, uintptr_t icon,
                                 const std::vector<TDlgButton>& buttons) {
    (void)dlg;
    (void)record;
    return ShowMessage(title, text, icon, buttons);
  }
  // The programs that hold files the run will replace: a message listing
  // them, with the buttons of the two choices (close: dlgYes, do not close:
  // dlgNo). Answers what to do; closing from this dialog restarts them after.
  // The unattended windows answer from the command line and the script.
  virtual TCloseChoice AskCloseApplications(const std::string& title, const std::string& text,
                                            const std::vector<TDlgButton>& buttons) {
    return ShowMessage(title, text, dlgIconQuestion, buttons) == dlgYes ? closeAndRestart : closeNot;
  }
  // An error that ends the setup program before its wizard (a package of
  // another version): the system's message box; unattended: only its log line.
  virtual void ShowStartError(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
  }

  // The progress window.
  virtual void ProgressShow(bool visible) = 0;
  virtual void ProgressEnableCancel(bool enabled) = 0;
  // Whether the progress window takes input at all (its Cancel button, its
  // close box); off while a question of the run is up. (A stand-in without
  // a window has nothing to do.)
  virtual void ProgressTakeInput(bool on) { (void)on; }
  // The bar's range (0 .. max) and position; both already fit the control.
  virtual void ProgressSetRange(int32_t max) = 0;
  virtual void ProgressSetPos(int32_t pos) = 0;
  // The item label: set and repaint.
  virtual void ProgressSetLabel(const std::string& text) = 0;
  // How many characters fit the item label: its width over the width of "."
  // in its font.
  virtual int32_t ProgressLabelChars() = 0;

  // Lets waiting window messages be handled (between the items of a run), so
  // that the progress window's Cancel button works.
  virtual void HandleWaitingMessages() = 0;
};

// The result code rule of a table dialog: @SETUPRESULT := code, always or only
// when the answer is not Yes.
struct TDlgRule {
  int32_t code;
  bool unlessYes;
};

// One row of the dialog table.
struct TDlgRow {
  const char* section;
  TDlgButtonSet buttons;
  TDlgRule rule;
};


const TDlgRow& DialogRow(TSetupDlg dlg);

// Milliseconds of a clock that only goes forward: the progress window's.
uint64_t SteadyClockMs();

class TSetupDialogs {
 public:
  TSetupDialogs(TSetupContext& ctx, TSetupWindows& windows);

  TSetupContext& Context() { return ctx_; }
  TSetupWindows& Windows() { return windows_; }

  // The button captions from the non-empty [DIALOGS] keys DlgBtnAll,
  // DlgBtnYes, DlgBtnNo, DlgBtnSkip, DlgBtnCancel, DlgBtnOk, DlgBtnBrowse
  // (read as script texts); the others keep their defaults.
  void ReadButtonCaptions();
  // The buttons of a set, in the set's order.
  std::vector<TDlgButton> Buttons(TDlgButtonSet set) const;
  // The Cancel caption also names the progress window's button, the Browse
  // caption the folder page's.
  const std::string& CancelCaption() const { return captions_[kCancel]; }
  const std::string& BrowseCaption() const { return captions_[kBrowse]; }

  int32_t ShowSetupMessage(const std::string& title, const std::string& text, uintptr_t icon,
                           TDlgButtonSet set);
  // Title and text of the section, both expanded; sets @SETUPRESULT by the
  // rule; answers the result code.
  int32_t AskDialog(const std::string& section, TDlgButtonSet set, TDlgRule rule);
  // The same for a row of the table, through the windows' AskTableDialog;
  // record: the item the dialog is about, for the unattended answer.
  int32_t AskDialog(TSetupDlg dlg, const std::string& record = std::string());

  int32_t AskExit() { return AskDialog(dlgExit); }
  int32_t AskConfirmSetupCancel() { return AskDialog(dlgConfirmSetupCancel); }
  int32_t AskFileNameError() { return AskDialog(dlgFileNameError); }
  int32_t AskOwnedFolder() { return AskDialog(dlgOwnedFolder); }
  int32_t AskPrgrmConflictAbort() { return AskDialog(dlgPrgrmConflictAbort); }
  int32_t AskPrgrmNotExistAbort() { return AskDialog(dlgPrgrmNotExistAbort); }
  int32_t AskPrgrmExistUpdate() { return AskDialog(dlgPrgrmExistUpdate); }
  int32_t AskPrgrmExistNoUpdate() { return AskDialog(dlgPrgrmExistNoUpdate); }
  int32_t AskNotEnoughSpace() { return AskDialog(dlgNotEnoughSpace); }
  int32_t AskDiskFull() { return AskDialog(dlgDiskFull); }
  int32_t AskOutOfMemory() { return AskDialog(dlgOutOfMemory); }
  int32_t AskFileUsedByWindows() { return AskDialog(dlgFileUsedByWindows); }
  int32_t AskFileCorrupted() { return AskDialog(dlgFileCorrupted); }
  int32_t AskFileWriteError() { return AskDialog(dlgFileWriteError); }
  int32_t AskFileOlder() { return AskDialog(dlgFileOlder); }
  int32_t AskFileLanguageDiffers() { return AskDialog(dlgFileLanguageDiffers); }
  int32_t AskFileWriteProtected(const std::string& record = std::string()) {
    return AskDialog(dlgFileWriteProtected, record);
  }
  // The message that an earlier run which never ended was undone: the Title
  // and Text of [DLG_RUNRESTORED] (their defaults without them), Ok only; it
  // sets no result code.
  void InformRunRestored();
  // The exit code of the first answer since ClearEndCode that ends the run
  // (the answer the dialog table's unattended column gives and marks as
  // ending, answered by a person or not); exitSuccess when none did.
  TExitCode EndCode() const { return endCode_; }
  void ClearEndCode() { endCode_ = exitSuccess; }
  // A failure outside the table's dialogs ends the run with code (unless an
  // answer ended it before).
  void EndRun(TExitCode code) {
    if (endCode_ == exitSuccess) endCode_ = code;
  }

  // The holders of files the run will replace: the texts of [DLG_FILESINUSE]
  // (Title, Text, Close, DontClose; English defaults for those not set) with
  // the holders' names, asked through the windows.
  TCloseChoice AskCloseApplications(const std::vector<TFileHolder>& holders);
  // A text of [DLG_FILESINUSE], expanded, or its default.
  std::string FilesInUseText(const std::string& key);

  // ---- progress window ----
  // The bar's range 0 .. max in bytes. Ranges beyond the control's 31 bits
  // are scaled down by a power of two; positions follow the same scale.
  void SetProgressRange(uint64_t max);
  // Cancel flag := false, bar := 0, label := empty.
  void ResetProgress();
  void SetProgress(uint64_t position);
  void StepProgress(uint64_t amount);
  uint64_t ProgressPosition() const { return position_; }
  // Which key of [DLG_INSTALL] describes the current item ("TextFile",
  // "TextLink", "TextReg"). Its text is read here, once per list: looking it
  // up for every item would search the whole script (behind a long FILES
  // list) as often as there are files.
  void SetProgressTextKey(const std::string& key);
  // Called after @INSTITEM is set: with a cancel requested, answers true and
  // changes nothing; else shortens @INSTITEM to fit the label, shows the text
  // key's text (expanded) and answers false.
  bool ShowProgressItem();
  // The bar and the label show the current state at most every
  // kProgressShowMs: each update is a repaint and calls to the window server,
  // which cost more than a small file. A range, a reset and the first item of
  // a list show at once; FlushProgress shows what is still pending, and is
  // called before every message dialog and at the end of every list (so the
  // last item is shown and the bar ends where the run got).
  static const uint64_t kProgressShowMs = 40;
  void FlushProgress();
  // The clock of those updates, in milliseconds (tests set their own).
  typedef uint64_t (*TClock)();
  void SetClock(TClock clock) { clock_ = clock; }
  // The Cancel button: a cancel is requested when DLG_CONFIRMSETUPCANCEL is
  // answered Yes. While a question is up it does nothing: no question is
  // stacked over another.
  void CancelClicked();
  bool CancelRequested() const { return cancel_; }

 private:
  void ApplyRule(TDlgRule rule, int32_t answer);
  enum { kAll, kYes, kNo, kSkip, kCancel, kOk, kBrowse, kCaptionCount };
  void ShowPosition();
  void ShowLabel();
  void ShowWhenDue();

  TSetupContext& ctx_;
  TSetupWindows& windows_;
  std::string captions_[kCaptionCount];
  std::string itemKey_;   // the [DLG_INSTALL] key of the label's text
  bool cancel_ = false;
  TExitCode endCode_ = exitSuccess;
  bool asking_ = false;  // a question is up
  // A question as the windows ask it, with the progress window brought up to
  // date before and kept from input while it is up.
  int32_t Framed(const std::function<int32_t()>& ask);
  uint64_t range_ = 0;
  uint64_t position_ = 0;
  int32_t scale_ = 0;  // the control shows range_ and position_ shifted right by this
  TClock clock_ = SteadyClockMs;
  bool shownOnce_ = false;      // something was shown since the list began
  uint64_t shownAt_ = 0;        // when the bar or label were last shown
  bool positionPending_ = false;
  bool labelPending_ = false;
  int32_t labelChars_ = -1;     // what fits the label, asked once per list (-1: not yet)
};
