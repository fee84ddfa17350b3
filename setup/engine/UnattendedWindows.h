// UnattendedWindows: the setup dialogs' windows of an unattended run. No
// question is shown: each dialog of the table gets its fixed unattended
// answer (UnattendedAnswers.h), written to the diagnostic log with why; the
// dialogs keep the exit code of the first answer that ends the run. The
// progress window is the wizard's own with /SILENT and none with /VERYSILENT.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ExitCodes.h"
#include "Dialogs.h"

class TUnattendedWindows : public TSetupWindows {
 public:
  // real: the wizard's windows, which carry the progress window (and handle
  // the waiting messages); showProgress: /SILENT.
  TUnattendedWindows(TSetupWindows& real, bool showProgress)
      : real_(real), showProgress_(showProgress) {}

  int32_t ShowMessage(const std::string& title, const std::string& text, uintptr_t icon,
                      const std::vector<TDlgButton>& buttons) override;
  int32_t AskTableDialog(TSetupDlg dlg, const std::string& record, const std::string& title,
                         const std::string& text, uintptr_t icon,
                         const std::vector<TDlgButton>& buttons) override;
  // The holders of files in use: closed (and restarted) or not, as the
  // command line and the script said (SetCloseChoice).
  TCloseChoice AskCloseApplications(const std::string& title, const std::string& text,
                                    const std::vector<TDlgButton>& buttons) override;
  void SetCloseChoice(TCloseChoice choice) { closeChoice_ = choice; }

  void ProgressShow(bool visible) override;
  void ProgressEnableCancel(bool enabled) override;
  void ProgressSetRange(int32_t max) override;
  void ProgressSetPos(int32_t pos) override;
  void ProgressSetLabel(const std::string& text) override;
  int32_t ProgressLabelChars() override;
  void HandleWaitingMessages() override;

 private:
  TSetupWindows& real_;
  bool showProgress_;
  TCloseChoice closeChoice_ = closeAndRestart;
};
