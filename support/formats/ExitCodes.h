// ExitCodes: the process exit codes of unattended runs of both programs.
// They are the values that software-distribution tools read by default
// (the same numbers Windows Installer uses), so a deployment tool needs no
// per-product table. Runs in front of a person end with the same codes.
#pragma once
#include <cstdint>

enum TExitCode : int32_t {
  exitSuccess = 0,
  exitRestartNeeded = 3010,   // success; the machine must restart to finish
  exitRestartStarted = 1641,  // success; the program has started the restart
  exitRefused = 1602,         // cancelled, or stopped by a refusal (the setup library said no)
  exitFailed = 1603,          // failed; what the run did was rolled back
  exitAlreadyRunning = 1618,  // another setup is running
  exitDamaged = 1620,         // the package is damaged or of a wrong version
  exitOtherVersion = 1638,    // a newer version of the product is installed (no downgrade)
  exitBadCommandLine = 1639,  // unknown switch or malformed value
};
