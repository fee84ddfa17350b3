// Uuninst: the log path of the command line, the log's install mode and the
// elevated restart.
#include "Uuninst_Start.h"

#include "Elevation.h"
#include "ExitCodes.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "UninstallSwitches.h"

#ifdef _WIN32

std::string UninstallArguments(bool& elevated) {
  // As given, quotes kept: the switches and the log path are read from it.
  std::string arguments = FsOwnArguments();
  elevated = TakeElevatedMarker(arguments);
  return arguments;
}

bool UninstallHandOverIfElevationNeeded(int& exitCode) {
  bool elevated = false;
  const std::string arguments = UninstallArguments(elevated);
  const std::string logPath = ReadUninstallSwitches(arguments).installLog;
  const std::string log = logPath.empty() ? std::string() : FsReadAll(logPath, fsModeRead);
  const TInstallMode mode = InstallModeFromLog(log);
  ApplyInstallMode(mode);
  // Without a log the start-up error is shown by this instance.
  if (log.empty() || mode.scope == scopeCurrentUser || elevated || SysIsElevated()) return false;
  DWORD code = 0, error = 0;
  if (SysRunElevated(ElevatedArguments(arguments), code, error)) {
    exitCode = (int)code;
    return true;
  }
  // Declined or impossible: nothing was removed.
  exitCode = exitRefused;
  return true;
}

#endif
