// Uuninst: the unattended removal and its report.
#include "Uuninst_Unattended.h"

#ifdef _WIN32
#include "DiagLog.h"
#include "ExitCodes.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "RegUt.h"
#include "SharedCounts.h"

namespace {

struct TReport {
  const TUninstallState& state;
  int32_t notRemoved = 0;
};

bool Waits(const TReport& report, const std::string& path) {
  for (const std::string& w : report.state.waiting)
    if (TxtSame(w, path, 0)) return true;
  return false;
}

bool Exists(const std::string& path) { return FsAttrMatch(path, 0xFFFFFFFF); }

// Existence is tested first, so mayStay matters only for a path that is still there. A kept item
// is logged but not counted, and so does not fail the run.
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

bool ReportFile(const std::string& record, void* context) {
  std::string path = RecordText(record, "Name");
  if (path.empty()) return true;
  if (Waits(*(TReport*)context, path)) {
    DiagLogLine("file deleted at the next restart: " + path);
    return true;
  }
  int32_t count = 0;
  bool counted = SharedCountRead(path, count);
  ReportPath(*(TReport*)context, "file", path, counted);
  return true;
}

bool ReportLink(const std::string& record, void* context) {
  std::string path = RecordText(record, "Name");
  if (!path.empty()) ReportPath(*(TReport*)context, "shortcut", path, false);
  return true;
}

bool ReportRegister(const std::string& record, void* context) {
  TReport& report = *(TReport*)context;
  std::string key = RecordText(record, "Key"), name = RecordText(record, "Name");
  // A key without a subkey part names no value the run could have removed.
  HKEY root;
  std::string subkey;
  if (key.find('\\') == std::string::npos || !RegSplitKey(key, root, subkey)) return true;
  std::string text, type;
  std::string what = key + (name.empty() ? "" : "\\" + name);
  if (!RegValueReadText(root, subkey, name, text, type)) {
    DiagLogLine("removed registry value: " + what);
  } else {
    DiagLogLine("NOT removed registry value: " + what);
    ++report.notRemoved;
  }
  return true;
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

int32_t ReportRemoval(const TUninstallState& state) {
  TReport report{state};
  WalkLogList(state.workingLog, kLogUninstall, kListFiles, ReportFile, &report);
  WalkLogList(state.workingLog, kLogUninstall, kListLinks, ReportLink, &report);
  WalkLogList(state.workingLog, kLogUninstall, kListRegisters, ReportRegister, &report);
  // With items left behind the registration stays on purpose, for them.
  if (state.everythingSelected && report.notRemoved == 0)
    WalkLogList(state.fullLog, kLogUninstallReg, kListRegisters, ReportRegister, &report);
  else if (state.everythingSelected)
    DiagLogLine("registration kept for the items left behind");
  std::string folder = FsNoTrailingBackslashes(UninstallFolder(state.fullLog));
  if (!folder.empty() && Exists(folder)) DiagLogLine("install folder kept (not empty): " + folder);
  return report.notRemoved;
}

int32_t RemoveUnattended(const TUninstallSwitches& switches, TUninstallState& state) {
  DiagLogLine("unattended removal of " + switches.installLog);
  std::string fullLog =
      switches.installLog.empty() ? std::string() : FsReadAll(switches.installLog, fsModeRead);
  if (fullLog.empty()) {
    DiagLogLine("install log not found or empty: " + switches.installLog);
    return exitFailed;
  }
  // A damaged log removes nothing, as in front of a person.
  if (!UninstallLogIntact(fullLog)) {
    DiagLogLine("install log damaged: nothing removed: " + switches.installLog);
    return exitFailed;
  }
  UninstallBegin(state, switches.installLog, fullLog);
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
  int32_t left = ReportRemoval(state);
  DiagLogLine("items not removed: " + std::to_string(left));
  if (left) return exitFailed;
  return state.waiting.empty() ? exitSuccess : exitRestartNeeded;
}

#endif
