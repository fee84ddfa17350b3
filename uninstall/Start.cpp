// Uuninst: the log path of the command line, the log's install mode, the
// root that vouches for the log and the elevated restart.
#include "Start.h"

#include "DiagLog.h"
#include "Elevation.h"
#include "ExitCodes.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "Owned.h"
#include "PathRules.h"
#include "TextCodec.h"
#include "SelfRemove.h"

#ifdef _WIN32

namespace {

// The arguments as given, quotes kept, without the markers of the program's
// own instances; elevated tells whether the elevated marker was there.
std::string OwnArgumentsWithoutMarkers(bool& elevated) {
  std::string arguments = FsOwnArguments();
  TakePrivateCopyMarker(arguments);
  elevated = TakeElevatedMarker(arguments);
  return arguments;
}

// The program's own path, as long as it is; empty when the system gives none.
std::string OwnProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, &path[0], (DWORD)path.size());
    if (n == 0) return std::string();
    // A path that fills the buffer may have been cut: a larger one is tried.
    if (n < path.size()) return TxtUtf8(path.data(), n);
    if (path.size() >= 32768) return std::string();
    path.resize(path.size() * 2);
  }
}

// The default log word for those arguments (UninstallDefaultLogWord).
std::string DefaultLogWordFor(const std::string& arguments) {
  TUninstallSwitches switches = ReadUninstallSwitches(arguments);
  if (!switches.error.empty() || !switches.installLog.empty()) return std::string();
  const std::string own = OwnProgramPath();
  if (own.empty()) return std::string();
  std::string folder = FsDirPart(own);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return " \"" + folder + "\\Instlog.lsl\"";
}

}  // namespace

std::string UninstallDefaultLogWord() {
  bool elevated = false;
  return DefaultLogWordFor(OwnArgumentsWithoutMarkers(elevated));
}

std::string UninstallArguments(bool& elevated) {
  // As given, quotes kept: the switches and the log path are read from it.
  std::string arguments = OwnArgumentsWithoutMarkers(elevated);
  return arguments + DefaultLogWordFor(arguments);
}

TUninstallSwitches UninstallCommandLine(bool& elevated) {
  TUninstallSwitches switches = ReadUninstallSwitches(UninstallArguments(elevated));
  if (!switches.installLog.empty()) switches.installLog = FsFullPathName(switches.installLog);
  return switches;
}

TSysResult UninstallReadLog(const std::string& path, std::string& bytes) {
  // The log's text: UTF-8 behind its mark, or an older log's Windows-1252.
  bytes = path.empty() ? std::string() : LogFileText(FsReadAll(path, fsModeRead));
  if (!bytes.empty()) return SysOk();
  if (path.empty()) return SysFailure(ERROR_FILE_NOT_FOUND);
  // Nothing read: an empty file, or the cause of the failure.
  uint32_t error = 0;
  TOwnedHandle file(FsOpen(path, fsModeRead, error));
  return file ? SysOk() : SysFailure(error);
}

bool UninstallRunsRaised() {
  bool elevated = false;
  UninstallArguments(elevated);
  return elevated || SysHoldsRaisedRights();
}

HKEY UninstallRegistrationRoot(const std::string& fullLog) {
  bool perUser = InstallModeFromLog(fullLog).scope == scopeCurrentUser;
  return perUser && !UninstallRunsRaised() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

bool UninstallHandOverIfElevationNeeded(TExitCode& exitCode) {
  bool elevated = false;
  const std::string logPath = UninstallCommandLine(elevated).installLog;
  std::string log;
  UninstallReadLog(logPath, log);
  const TInstallMode mode = InstallModeFromLog(log);
  ApplyInstallMode(mode);
  // Without a log the start-up error is shown by this instance.
  if (log.empty() || mode.scope == scopeCurrentUser || elevated || UninstallIsPrivateCopy() ||
      SysIsElevated())
    return false;
  DWORD code = 0, error = 0;
  if (SysRunElevated(ElevatedArguments(UninstallArguments(elevated)), code, error)) {
    exitCode = (TExitCode)code;
    return true;
  }
  // Declined or impossible: nothing was removed. The elevated instance never
  // ran, so the diagnostic log it would have written says why here.
  exitCode = exitRefused;
  const std::string diagLog = UninstallCommandLine(elevated).diagLog;
  if (!diagLog.empty() && DiagLogOpen(diagLog)) {
    DiagLogFailure("the removal needs administrator rights; the elevated removal did not start",
                   SysFailure(error));
    DiagLogLine("exit code " + std::to_string(exitCode));
    DiagLogClose();
  }
  return true;
}

#endif
