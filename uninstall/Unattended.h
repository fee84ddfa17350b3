// Uuninst: the unattended removal (qvuninst /S LOGFILE): everything the log
// lists is removed without a window; the shared-library question is answered
// No (the file and its count stay: nothing another product may need goes
// without a person), and every decision and what was left is written to the
// diagnostic log.
#pragma once
#include <cstdint>
#include <string>

#include "ExitCodes.h"
#include "Removal.h"
#include "UninstallSwitches.h"

#ifdef _WIN32
// The removal run's questions answered without a person.
class TUnattendedPrompts : public TUninstallPrompts {
 public:
  bool Ask(const std::string& question) override;
  void Inform(const std::string& message) override;
  // Closes them: nothing is left to wait for a person.
  bool CloseHolders(const TCloseHoldersTexts& texts) override;
  void CloseMain() override {}
};

// Writes one diagnostic-log line for each item of the working log's removal
// lists (removed, kept as a shared library still counted, or not removed);
// answers how many were not removed.
size_t ReportRemoval(const TUninstallState& state);

// The unattended removal of the install log the switches name, leaving its
// state in state; answers the exit code (0; 3010 when files are deleted at
// the next restart; 1603 when something listed was not removed or the log is
// missing, unreadable or damaged: the cause goes to the diagnostic log).
TExitCode RemoveUnattended(const TUninstallSwitches& switches, TUninstallState& state);
#endif
