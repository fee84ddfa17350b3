// Uuninst: files in use: the programs that hold the files to remove, closed
// when the person (or the unattended removal) agrees, and a file that stays
// in use deleted at the next restart, its emptied folders after it.
#include "Removal.h"

#ifdef _WIN32

#include <algorithm>

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "PathRules.h"
#include "RestartOps.h"

namespace {

// Resolved anew on each call, so state.holders has to stay the same from Find to End: Close and
// End act on what Find set up.
TFileHolderPort& Port(const TUninstallState& state) {
  return state.holders ? *state.holders : SystemFileHolders();
}

// A text of the log's uninstaller texts, or its default.
std::string InUseText(const TUninstallState& state, const std::string& key, const std::string& fallback) {
  // fallback is a name that FilesInUseDefault looks up, not the text itself.
  std::string text = UninstallText(state.fullLog, key);
  return text.empty() ? FilesInUseDefault(fallback) : text;
}

}  // namespace

void CloseFileHolders(TUninstallState& state, TUninstallPrompts& prompts) {
  std::vector<std::string> files;
  // The working log, not the full one: programs that hold only items the person kept are left
  // alone.
  for (const std::string& record : LogListRecords(state.workingLog, kLogUninstall, kListFiles)) {
    std::string path = RecordText(record, "Name");
    if (!path.empty() && IsRemovableFile(path)) files.push_back(path);
  }
  std::vector<TFileHolder> holders;
  // With no removable file Find is skipped and holders stays empty, so no question appears. A
  // failed Find is only logged, and the removal goes on.
  uint32_t e = files.empty() ? 0 : Port(state).Find(files, holders);
  if (e) DiagLogFailure("the Restart Manager could not list the files' holders", SysFailure(e));
  for (const TFileHolder& h : holders) DiagLogLine(HolderLogLine(h));
  if (!holders.empty()) {
    TCloseHoldersTexts texts;
    texts.text = HolderListText(InUseText(state, "DLGINUSE", "Text"), holders);
    texts.close = InUseText(state, "DLGINUSECLOSE", "CloseOnly");
    texts.dontClose = InUseText(state, "DLGINUSEDONTCLOSE", "DontClose");
    bool close = prompts.CloseHolders(texts);
    DiagLogLine(std::string("applications holding files: ") + CloseChoiceName(close ? closeOnly : closeNot));
    if (close && (e = Port(state).Close()) != 0)
      DiagLogFailure("the applications were not all closed, a file still in use is deleted at the next restart",
                     SysFailure(e));
  }
  // Reached on every path, also after a skipped or failed Find.
  Port(state).End();
}

// True only once the deletion is scheduled and path is in state.waiting, which the folder step,
// the closing note and the exit code read.
bool DeleteAtRestart(TUninstallState& state, const std::string& path) {
  // A file that could not be deleted for another reason than being open is not put off to the
  // restart.
  if (!FileHeldOpen(path)) return false;
  if (InstallModeFromLog(state.fullLog).scope == scopeCurrentUser) {
    DiagLogLine("file in use: a per-user removal cannot delete it at the next restart: " + path);
    return false;
  }
  TSysResult scheduled = ScheduleDelete(path);
  if (!scheduled) {
    DiagLogFailure("file in use: its deletion at the next restart failed: " + path, scheduled);
    return false;
  }
  DiagLogLine("scheduled for the next restart: delete " + path);
  state.waiting.push_back(path);
  return true;
}

void DeleteFoldersAtRestart(TUninstallState& state, const std::string& installFolder) {
  if (state.waiting.empty() || installFolder.empty()) return;
  std::vector<std::string> folders;
  // Climbs from each file to the install folder: with C:\Prog\App, the file C:\Prog\App\bin\x.dll
  // gives C:\Prog\App\bin, then C:\Prog\App, and stops. A file outside the install folder gives
  // none.
  for (const std::string& file : state.waiting)
    for (std::string f = FsNoTrailingBackslashes(FsDirPart(file));
         f.size() >= installFolder.size() && FsPathInside(f, installFolder);
         f = FsNoTrailingBackslashes(FsDirPart(f))) {
      if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
      if (TxtSame(f, installFolder, 0)) break;
    }
  // Inner folders first: the system deletes a folder only when it is empty.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
  // In descending order a longer path precedes its own prefix, so C:\App\bin comes before C:\App.
  // The files were scheduled earlier, when they entered state.waiting.
  for (const std::string& f : folders) {
    if (!IsRemovableFolder(f)) continue;
    TSysResult scheduled = ScheduleDelete(f);
    if (!scheduled) {
      DiagLogFailure("the folder's deletion at the next restart failed: " + f, scheduled);
      continue;
    }
    DiagLogLine("scheduled for the next restart: delete the folder " + f);
    // Safe for the loop above, which has finished walking state.waiting; folders collects the
    // names apart for that reason.
    state.waiting.push_back(f);
  }
}

// Empty when nothing waits, so it can be appended to a message unconditionally.
std::string RestartNote(const TUninstallState& state) {
  if (state.waiting.empty()) return std::string();
  return "\r\n\r\n" + InUseText(state, "DLGRESTART", "RemovedAtRestart");
}

#endif
