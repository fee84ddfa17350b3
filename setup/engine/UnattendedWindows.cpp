// UnattendedWindows: see UnattendedWindows.h.
#include "UnattendedWindows.h"

#include "DiagLog.h"
#include "UnattendedAnswers.h"

// Answers dialogs without showing them and logs each one, while progress calls reach the wrapped
// windows only when showProgress_ is set. Table dialogs take their answer from UnattendedAnswer,
// and one that ends the run leaves its exit code in endCode_ for EndCode to report. A message
// outside the table leaves endCode_ alone and yields 0 when it has no buttons.
int32_t TUnattendedWindows::ShowMessage(const std::string& title, const std::string& text,
                                        uintptr_t, const std::vector<TDlgButton>& buttons) {
  // A message outside the table: its first button, as a person pressing
  // Enter would choose.
  DiagLogLine("message \"" + title + "\" not shown (unattended): " + text);
  return buttons.empty() ? 0 : buttons[0].result;
}

int32_t TUnattendedWindows::AskTableDialog(TSetupDlg dlg, const std::string& record,
                                           const std::string& title, const std::string&, uintptr_t,
                                           const std::vector<TDlgButton>& buttons) {
  TUnattendedAnswer a = UnattendedAnswer(dlg, record);
  DiagLogLine(std::string(DialogRow(dlg).section) + " \"" + title + "\" answered " +
              AnswerCaption(buttons, a.answer) + " (unattended): " + a.why);
  return a.answer;
}

TCloseChoice TUnattendedWindows::AskCloseApplications(const std::string& title, const std::string&,
                                                      const std::vector<TDlgButton>&) {
  DiagLogLine("\"" + title + "\" answered (unattended, /CLOSEAPPLICATIONS or CloseApplications): " +
              CloseChoiceName(closeChoice_));
  return closeChoice_;
}

void TUnattendedWindows::ProgressShow(bool visible) {
  if (showProgress_) real_.ProgressShow(visible);
}
void TUnattendedWindows::ProgressEnableCancel(bool enabled) {
  if (showProgress_) real_.ProgressEnableCancel(enabled);
}
void TUnattendedWindows::ProgressSetRange(int32_t max) {
  if (showProgress_) real_.ProgressSetRange(max);
}
void TUnattendedWindows::ProgressSetPos(int32_t pos) {
  if (showProgress_) real_.ProgressSetPos(pos);
}
void TUnattendedWindows::ProgressSetLabel(const std::string& text) {
  if (showProgress_) real_.ProgressSetLabel(text);
}
// The label's width decides how @INSTITEM is shortened for the label: without
// a label nothing is shortened.
int32_t TUnattendedWindows::ProgressLabelChars() {
  return showProgress_ ? real_.ProgressLabelChars() : 0;
}
// Passed on even when no progress is shown, so waiting window messages are still handled during a
// long run.
void TUnattendedWindows::HandleWaitingMessages() { real_.HandleWaitingMessages(); }
