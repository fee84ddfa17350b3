// Uuninst: the unattended removal and its report.
#include "Unattended.h"
#include "SelfRemove.h"

#ifdef _WIN32
#include "DiagLog.h"
#include "ExitCodes.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "RegUt.h"
#include "SharedCounts.h"
#include "Start.h"

namespace {

// Counts the items that were to go and are still there.
struct TReport {
  const TUninstallState& state;
  size_t notRemoved = 0;
};

bool Waits(const TReport& report, const std::string& path) {
  for (const std::string& w : report.state.waiting)
    if (TxtSame(w, path, 0)) return true;
  return false;
}

bool Exists(const std::string& path) { return FsAttrMatch(path, 0xFFFFFFFF); }

void ReportPath(TReport& report, const char* kind, const std::string& path, bool mayStay) {
  if (!Exists(path)) {
    DiagLogLine(std::string("removed ") + kind + ": " + path);
  } else if (mayStay) {
    DiagLogLine(std::string("kept ") + kind + " (shared library still counted or answered No): " + path);
  } else {
    DiagLogLine(std::string("NOT removed ") + kind + ": " + path);
    ++report.notRemoved;
  }
}

void ReportFiles(TReport& report, const std::string& log) {
  for (const std::string& record : LogListRecords(log, kLogUninstall, kListFiles)) {
    std::string path = RecordText(record, "Name");
    if (path.empty()) continue;
    if (Waits(report, path)) {
      DiagLogLine("file deleted at the next restart: " + path);
      continue;
    }
    // The uninstaller's own file goes after the removal, through its copy.
    if (UninstallIsOriginalFile(path)) {
      DiagLogLine("file removed when this removal ends: " + path);
      continue;
    }
    int32_t count = 0;
    bool counted = SharedCountRead(path, count);
    ReportPath(report, "file", path, counted);
  }
}

void ReportLinks(TReport& report, const std::string& log) {
  for (const std::string& record : LogListRecords(log, kLogUninstall, kListLinks)) {
    std::string path = RecordText(record, "Name");
    if (!path.empty()) ReportPath(report, "shortcut", path, false);
  }
}

void ReportRegisters(TReport& report, const std::string& log, const char* section) {
  for (const std::string& record : LogListRecords(log, section, kListRegisters)) {
    std::string key = RecordText(record, "Key"), name = RecordText(record, "Name");
    // A key without a subkey part names no value the run could have removed.
    HKEY root;
    std::string subkey;
    if (key.find('\\') == std::string::npos || !RegSplitKey(key, root, subkey)) continue;
    std::string text, type;
    std::string what = key + (name.empty() ? "" : "\\" + name);
    if (!RegValueReadText(root, subkey, name, text, type)) {
      DiagLogLine("removed registry value: " + what);
    } else {
      DiagLogLine("NOT removed registry value: " + what);
      ++report.notRemoved;
    }
  }
}

}  // namespace

bool TUnattendedPrompts::Ask(const std::string& question) {
  DiagLogLine("question answered No (unattended): " + question);
  return false;
}

bool TUnattendedPrompts::CloseHolders(const TCloseHoldersTexts&) {
  DiagLogLine("applications holding files: closed (unattended)");
  return true;
}

void TUnattendedPrompts::Inform(const std::string& message) {
  DiagLogLine("closing message (not shown): " + message);
}

size_t ReportRemoval(const TUninstallState& state) {
  TReport report{state};
  ReportFiles(report, state.workingLog);
  ReportLinks(report, state.workingLog);
  ReportRegisters(report, state.workingLog, kLogUninstall);
  // With items left behind the registration stays on purpose, for them.
  if (state.everythingSelected && report.notRemoved == 0)
    ReportRegisters(report, state.fullLog, kLogUninstallReg);
  else if (state.everythingSelected)
    DiagLogLine("registration kept for the items left behind");
  std::string folder = FsNoTrailingBackslashes(UninstallFolder(state.fullLog));
  if (!folder.empty() && Exists(folder)) DiagLogLine("install folder kept (not empty): " + folder);
  return report.notRemoved;
}

TExitCode RemoveUnattended(const TUninstallSwitches& switches, TUninstallState& state) {
  DiagLogLine("unattended removal of " + switches.installLog);
  std::string bytes;
  TSysResult read = UninstallReadLog(switches.installLog, bytes);
  if (!read) {
    DiagLogFailure("install log not found or empty: " + switches.installLog, read);
    return exitFailed;
  }
  if (bytes.empty()) {
    DiagLogLine("install log not found or empty: " + switches.installLog);
    return exitFailed;
  }
  UninstallBegin(state, switches.installLog, bytes);
  const std::string& fullLog = state.fullLog;
  // A damaged log removes nothing, as in front of a person.
  if (!UninstallLogIntact(fullLog)) {
    DiagLogLine("install log damaged: nothing removed: " + switches.installLog);
    return exitFailed;
  }
  // A log its fingerprint does not vouch for (changed since the installation,
  // or written without one) removes only what lies in its own folder: the
  // restricted removal a person may agree to, which no changed log can lead
  // elsewhere.
  CheckLogTrust(state);
  TUnattendedPrompts prompts;
  PerformUninstall(state, prompts);
  if (UninstallTestFlag(fullLog)) {
    DiagLogLine("test log (OnTest): nothing was to be removed");
    return exitSuccess;
  }
  size_t left = ReportRemoval(state);
  DiagLogLine("items not removed: " + std::to_string(left));
  if (left) return exitFailed;
  return state.waiting.empty() ? exitSuccess : exitRestartNeeded;
}

#endif
