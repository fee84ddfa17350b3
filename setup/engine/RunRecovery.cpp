// The start-up undo of install runs that never ended, and its message.
#include "Engine.h"

#ifdef _WIN32

#include "DiagLog.h"

void RecoverInterruptedSetup(TSetupDialogs& dialogs) {
  std::vector<std::string> undone = RecoverInterruptedRuns(ProcessJournalScope());
  if (undone.empty()) return;
  DiagLogLine("An earlier setup run that never ended was undone before this one started");
  dialogs.InformRunRestored();
}

#endif
