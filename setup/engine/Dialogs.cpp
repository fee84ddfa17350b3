// engine: the message dialogs: button sets and captions, the dialog table,
// AskDialog and its result codes.
#include "Dialogs.h"

#include "DiagLog.h"
#include "UnattendedAnswers.h"

namespace {

// DialogRow indexes this table by TSetupDlg, so the rows must keep the order of that enumeration,
// and a new dialog needs its value and its row at the same place. The braces at the end of a row
// are its rule: {1, true} sets code 1 unless the answer is Yes, {9, false} sets code 9 on any
// answer.
const TDlgRow kDialogTable[dlgTableSize] = {
    {"DLG_EXIT", btnsYesNo, {1, false}},
    {"DLG_CONFIRMSETUPCANCEL", btnsYesNo, {1, false}},
    {"DLG_FILENAMEERROR", btnsOk, {3, false}},
    {"DLG_OWNEDFOLDER", btnsOk, {2, false}},
    {"DLG_PRGRMCONFLICT_ABORT", btnsOk, {2, false}},
    {"DLG_PRGRMNOTEXIST_ABORT", btnsOk, {2, false}},
    {"DLG_PRGRMEXIST_UPDATE", btnsYesNo, {1, true}},
    {"DLG_PRGRMEXIST_NOUPDATE", btnsYesNo, {1, true}},
    {"DLG_NOTENOUGHSPACE", btnsYesNo, {6, false}},
    {"DLG_DISKFULL", btnsOk, {6, false}},
    {"DLG_OUTOFMEMORY", btnsOk, {7, false}},
    {"DLG_FILEUSEDBYWINDOWS", btnsSkipCancel, {4, false}},
    {"DLG_FILECORRUPTED", btnsSkipCancel, {5, false}},
    {"DLG_FILEWRITEERROR", btnsSkipCancel, {8, false}},
    {"DLG_FILEOLDER", btnsAllYesNo, {9, false}},
    {"DLG_FILELANGUAGEDIFFERS", btnsAllYesNo, {10, false}},
    {"DLG_FILEWRITEPROTECTED", btnsAllYesNo, {11, false}},
};

// Default caption and [DIALOGS] key of each caption slot, in slot order.
const char* const kCaptionDefaults[][2] = {
    {"&All", "DlgBtnAll"},       {"&Yes", "DlgBtnYes"}, {"&No", "DlgBtnNo"},
    {"&Skip", "DlgBtnSkip"},     {"&Cancel", "DlgBtnCancel"}, {"&Ok", "DlgBtnOk"},
    {"&Browse", "DlgBtnBrowse"},
};

}  // namespace

const char* DialogAnswerName(int32_t answer) {
  // dlgOk has no case because it shares its value with dlgYes, and two equal case labels do not
  // compile.
  switch (answer) {
    case dlgNo: return "No";
    case dlgYes: return "Yes";
    case dlgAll: return "All";
    case dlgCancel: return "Cancel";
    case dlgSkip: return "Skip";
  }
  return "none";
}

std::string AnswerCaption(const std::vector<TDlgButton>& buttons, int32_t answer) {
  for (const TDlgButton& b : buttons) {
    // The first button with the answer's code decides, so in a set with only an Ok button the
    // shared code 2 gives the Ok caption.
    if (b.result != answer) continue;
    std::string caption;
    for (char c : b.caption)
      if (c != '&') caption += c;
    return caption;
  }
  return DialogAnswerName(answer);
}

const char kSetupErrorCaption[] = "Error!";
const char kDamagedPackageText[] = "Installer Version Error!";

std::string TargetFolderText(const std::string& folder, const std::string& problem) {
  return "The folder " + folder + " cannot be made: " + problem + ".";
}

const TDlgRow& DialogRow(TSetupDlg dlg) {
  // A value outside the table falls back to the exit dialog's row, so the reference returned
  // always names a real row.
  return kDialogTable[(dlg >= 0 && dlg < dlgTableSize) ? dlg : dlgExit];
}

TSetupDialogs::TSetupDialogs(TSetupContext& ctx, TSetupWindows& windows)
    : ctx_(ctx), windows_(windows) {
  // The caption slots and the rows of kCaptionDefaults share one order; a new slot needs its row
  // at the same index. Filling them here gives every button a caption even before
  // ReadButtonCaptions runs.
  for (int i = 0; i < kCaptionCount; ++i) captions_[i] = kCaptionDefaults[i][0];
}

void TSetupDialogs::ReadButtonCaptions() {
  for (int i = 0; i < kCaptionCount; ++i) {
    std::string caption = ScriptText(ctx_, "DIALOGS", kCaptionDefaults[i][1]);
    if (!caption.empty()) captions_[i] = caption;
  }
}

// The captions are copied as they are at this moment, so ReadButtonCaptions has to run before the
// dialogs that should show the script's captions.
std::vector<TDlgButton> TSetupDialogs::Buttons(TDlgButtonSet set) const {
  switch (set) {
    case btnsAllYesNo:
      return {{captions_[kAll], dlgAll}, {captions_[kYes], dlgYes}, {captions_[kNo], dlgNo}};
    case btnsSkipCancel:
      return {{captions_[kSkip], dlgSkip}, {captions_[kCancel], dlgCancel}};
    case btnsOk:
      return {{captions_[kOk], dlgOk}};
    case btnsYesNo:
      return {{captions_[kYes], dlgYes}, {captions_[kNo], dlgNo}};
  }
  return {};
}

// While the question is up, the progress window takes no input: its Cancel
// would put the cancel question over this one.
int32_t TSetupDialogs::ShowSetupMessage(const std::string& title, const std::string& text,
                                        uintptr_t icon, TDlgButtonSet set) {
  // No result code is set on this path; a caller that wants one applies its rule to the answer, as
  // AskDialog does.
  return Framed([&] { return windows_.ShowMessage(title, text, icon, Buttons(set)); });
}

int32_t TSetupDialogs::Framed(const std::function<int32_t()>& ask) {
  // The progress window behind the message shows the item it is about.
  FlushProgress();
  // Questions can nest. An inner one finds asking_ already set and leaves the progress window
  // alone; if it gave the input back on its return, Cancel would work again while the outer
  // question is still up.
  const bool outermost = !asking_;
  asking_ = true;
  if (outermost) windows_.ProgressTakeInput(false);
  int32_t answer = ask();
  if (outermost) {
    windows_.ProgressTakeInput(true);
    asking_ = false;
  }
  return answer;
}

// This form takes its buttons and rule from the caller and goes straight to ShowMessage, so it
// passes by AskTableDialog and writes no line to the diagnostic log.
int32_t TSetupDialogs::AskDialog(const std::string& section, TDlgButtonSet set, TDlgRule rule) {
  std::string title = ScriptTextExpanded(ctx_, section, "Title");
  std::string text = ScriptTextExpanded(ctx_, section, "Text");
  int32_t answer = ShowSetupMessage(title, text, dlgIconExclamation, set);
  ApplyRule(rule, answer);
  return answer;
}

void TSetupDialogs::InformRunRestored() {
  const uintptr_t kIconInformation = 32516;  // IDI_INFORMATION
  // The script's texts, else the built-in ones (ScriptText).
  std::string title = ScriptTextExpanded(ctx_, "DLG_RUNRESTORED", "Title");
  std::string text = ScriptTextExpanded(ctx_, "DLG_RUNRESTORED", "Text");
  ShowSetupMessage(title, text, kIconInformation, btnsOk);
}

std::string TSetupDialogs::FilesInUseText(const std::string& key) {
  std::string text = ScriptTextExpanded(ctx_, "DLG_FILESINUSE", key);
  return text.empty() ? FilesInUseDefault(key) : text;
}

TCloseChoice TSetupDialogs::AskCloseApplications(const std::vector<TFileHolder>& holders) {
  std::string title = FilesInUseText("Title");
  std::string text = HolderListText(FilesInUseText("Text"), holders);
  std::vector<TDlgButton> buttons = {{FilesInUseText("Close"), dlgYes}, {FilesInUseText("DontClose"), dlgNo}};
  TCloseChoice choice = closeNot;
  Framed([&] {
    choice = windows_.AskCloseApplications(title, text, buttons);
    return (int32_t)choice;
  });
  return choice;
}

int32_t TSetupDialogs::AskDialog(TSetupDlg dlg, const std::string& record) {
  const TDlgRow& row = DialogRow(dlg);
  std::string title = ScriptTextExpanded(ctx_, row.section, "Title");
  std::string text = ScriptTextExpanded(ctx_, row.section, "Text");
  std::vector<TDlgButton> buttons = Buttons(row.buttons);
  int32_t answer = Framed(
      [&] { return windows_.AskTableDialog(dlg, record, title, text, dlgIconExclamation, buttons); });
  ApplyRule(row.rule, answer);
  TUnattendedAnswer ending = UnattendedAnswer(dlg, record);
  if (answer == ending.answer && ending.endsRun != exitSuccess && endCode_ == exitSuccess)
    endCode_ = ending.endsRun;
  DiagLogLine(std::string("dialog ") + row.section + ": " + AnswerCaption(buttons, answer));
  return answer;
}

void TSetupDialogs::ApplyRule(TDlgRule rule, int32_t answer) {
  // Ok counts as Yes here because of the shared code, so a rule with unlessYes on a dialog with
  // only Ok would not set its code when Ok is pressed. When the rule does not apply, @SETUPRESULT
  // keeps its earlier value.
  if (!rule.unlessYes || answer != dlgYes) SetVariableInt(ctx_, "@SETUPRESULT", rule.code);
}
