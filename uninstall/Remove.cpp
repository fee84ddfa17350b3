// Uuninst: the removal run.
//
// A removal can be killed at any moment and run again to its end: what it
// still has to remove stays listed in the log, which stays (with its
// fingerprint and the registration that starts the removal) until every
// item it lists is gone. Then the registration goes at once (its key with
// all its values in one deletion), then the log; the uninstaller's own file
// goes last (SelfRemove.h). A run again after a kill finds the items
// already gone and removes the rest; what a kill after the registration's
// deletion leaves goes at the next restart (or the user's next logon).
//
// An item that is still there after its removal (a file in use, access
// denied) stays listed: the log is written back with it (and with the items
// the user kept), the registration stays, and the closing message of an
// automatic removal names what was not removed instead of saying that
// everything went. Each list walk remembers the registry keys or folders its items lived in;
// the pass after the walk takes them in descending order, so that subkeys and
// subfolders come before their parents, and removes those left empty.
#include "Removal.h"

#ifdef _WIN32

#include "FaultSeam.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "LinkSafe.h"
#include "PathRules.h"
#include "RegUt.h"
#include "SelfRemove.h"
#include "Start.h"

namespace {

// The context of one run.
struct TRun {
  TUninstallState& state;
  TUninstallPrompts& prompts;
  std::string installFolder;
  std::string remembered;  // names, each once, separated by kLineList
  // The records whose items are still there after their removal, by list.
  std::vector<std::pair<const char*, std::string>> failed;
  const char* list = nullptr;  // the list being walked
  // The registration's values a log its fingerprint does not vouch for may
  // not remove (key\name): with them the registration, the log and the
  // uninstaller stay.
  std::vector<std::string> keptRegistration;
};

// An item that its removal left where it was stays listed.
void NoteIfLeft(TRun& run, const std::string& record, bool left) {
  if (left) run.failed.emplace_back(run.list, record);
}

// An item a log its fingerprint does not vouch for may not remove stays, as
// one left behind does: it stays listed, keeps the registration and is named
// in the closing message. Answers true (the walk goes on).
bool Refused(TRun& run, const std::string& record) {
  NoteIfLeft(run, record, true);
  return true;
}

// Nothing the run was to remove is left: the log and registration may go.
bool RemovedEverything(const TRun& run) {
  return run.state.everythingSelected && run.failed.empty() && run.keptRegistration.empty();
}

void Remember(TRun& run, const std::string& name) {
  TxtAddTkn(run.remembered, name, kLineList, tknAppend);
}

// Calls pass with each remembered name, last in sort order first, and forgets them.
void UseRemembered(TRun& run, void (*pass)(const std::string& name, TRun& run)) {
  std::string names;
  names.swap(run.remembered);
  TxtSortTkns(names, kLineList, tknDescending);
  TxtEnumTkns(names, kLineList, 0, [&](const std::string& name, int32_t) {
    pass(name, run);
    return true;
  });
}

// Walks a list of a log with the run as the handler's context.
void Walk(TRun& run, const std::string& log, const char* section, const char* list,
          bool (*handler)(const std::string& record, TRun& run)) {
  run.remembered.clear();
  run.list = list;
  WalkLogList(log, section, list, [&](const std::string& record) { return handler(record, run); });
}

// The folder of a path: without its last component and trailing backslashes.
std::string FolderOf(const std::string& path) {
  size_t sep = path.rfind('\\');
  return sep == std::string::npos ? std::string() : FsNoTrailingBackslashes(path.substr(0, sep));
}

// ---- registry ----

bool RemoveRegistryValue(const std::string& record, TRun& run) {
  std::string key = RecordText(record, "Key");
  // No registry value lies inside a folder.
  if (!RemovalAllowed(run.state, "registry value", key + "\\" + RecordText(record, "Name")))
    return Refused(run, record);
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(key, root, subkey) || subkey.empty()) return true;
  std::string name = RecordText(record, "Name"), data, type;
  RegValueDelete(root, subkey, name);
  NoteIfLeft(run, record, RegValueReadText(root, subkey, name, data, type));
  Remember(run, key);
  FaultStep("removal");
  return true;
}

bool KeepRegistrationValue(const std::string& record, TRun& run) {
  std::string what = RecordText(record, "Key") + "\\" + RecordText(record, "Name");
  if (!RemovalAllowed(run.state, "registry value", what)) run.keptRegistration.push_back(what);
  return true;
}

void DeleteEmptyKey(const std::string& key, TRun&) { RegDeleteEmptyKeys(key); }

void RemoveRegistryList(TRun& run, const std::string& log, const char* section) {
  Walk(run, log, section, kListRegisters, RemoveRegistryValue);
  UseRemembered(run, DeleteEmptyKey);
}

// ---- files and folders ----

bool RemoveFile(const std::string& record, TRun& run) {
  std::string path = RecordText(record, "Name");
  if (path.empty()) return true;
  if (!RemovalAllowed(run.state, "file", path)) return Refused(run, record);
  // The uninstaller's own file (installed with the product and listed) goes
  // last, after the original program has ended, as an unlisted one does.
  if (UninstallIsOriginalFile(path)) return true;
  // A file that is not there (removed by an earlier run, or never a plain
  // file) releases no shared count and asks nothing.
  if (IsRemovableFile(path) && ReleaseSharedFile(run.state, run.prompts, path)) {
    // A file the system deleted is gone; only one that stayed is looked for
    // again (under Wine, asking for a name a folder no longer holds reads
    // the whole folder).
    const bool deleted = DeleteWithHelpFiles(path);
    // One that stays in use goes at the next restart.
    NoteIfLeft(run, record, !deleted && IsRemovableFile(path) && !DeleteAtRestart(run.state, path));
  }
  Remember(run, FolderOf(path));
  FaultStep("removal");
  return true;
}

// Removes folder and its parents while empty, up to and including the install
// folder; FsRemoveEmptyDirs leaves folders outside it alone. Without an
// install folder it would go on up to the drive: nothing is removed then.
void RemoveFolderChain(const std::string& folder, TRun& run) {
  if (!run.installFolder.empty() && IsRemovableFolder(folder))
    FsRemoveEmptyDirs(folder, run.installFolder);
}

void RemoveInstallFolder(TRun& run) {
  if (IsRemovableFolder(run.installFolder)) FsRemoveEmptyDirs(run.installFolder, run.installFolder);
}

// Writes the full log back with only the kept items and those left behind in
// "UNINSTALL", as the setup program writes it (a new file is read-only).
// A trusted log's fingerprint follows it; a log changed since the
// installation keeps being one (its registration is not touched).
void RewriteLog(const TRun& run) {
  const TUninstallState& state = run.state;
  std::string rest = state.keptLog;
  TLogLists left;
  for (const auto& item : run.failed) left.Add(rest, kLogUninstall, item.first, item.second);
  left.WriteInto(rest);
  std::string log = state.fullLog;
  TxtWriteKey(log, kLogUninstall, "", TxtReadKey(rest, kLogUninstall, "", fmtRaw), fmtRaw);
  if (FsWriteAll(state.logPath, LogFileBytes(log), fsModeReadWriteRO) && state.trust == logTrusted)
    LogFingerprintStore(UninstallRegistrationRoot(state.fullLog), UninstallKeyName(state.fullLog), log);
}

// ---- shortcuts ----

bool RemoveShortcut(const std::string& record, TRun& run) {
  std::string path = RecordText(record, "Name");
  if (path.empty()) return true;
  if (!RemovalAllowed(run.state, "shortcut", path)) return Refused(run, record);
  bool there = IsRemovableFile(path);
  RemoveListedFile(path);
  NoteIfLeft(run, record, there && IsRemovableFile(path));
  Remember(run, FolderOf(path));
  FaultStep("removal");
  return true;
}

// The outermost folder of the program group that holds folder: the group
// ("Start" of the log, below the programs folder) may be nested
// ("Publisher\Product"), and the install made each of its levels; empty
// when folder is not the group's.
std::string GroupTop(const std::string& folder, const std::string& fullLog) {
  std::string group = FsNoTrailingBackslashes(LogHeaderValue(fullLog, kLogStart));
  const std::string dir = FsNoTrailingBackslashes(folder);
  if (group.empty() || dir.size() <= group.size() + 1 || dir[dir.size() - group.size() - 1] != '\\' ||
      !TxtSame(dir.substr(dir.size() - group.size()), group, 0))
    return std::string();
  return dir.substr(0, dir.size() - group.size()) + group.substr(0, group.find('\\'));
}

// The shortcut's own folder, and the levels of a nested program group above
// it while they are empty; the programs folder and anything above the
// group stay.
void RemoveShortcutFolder(const std::string& folder, TRun& run) {
  const std::string top = GroupTop(folder, run.state.fullLog);
  if (top.empty()) {
    if (IsRemovableFolder(folder)) FsRemoveFolderAt(folder);
    return;
  }
  // A removal run again after a kill may find the group's inner levels gone
  // already: it goes on from the nearest one that is there.
  std::string at = FsNoTrailingBackslashes(folder);
  while (at.size() > top.size() && !FsAttrMatch(at, fsMaskFolder)) at = FsNoTrailingBackslashes(FsDirPart(at));
  if (IsRemovableFolder(at)) FsRemoveEmptyDirs(at, top);
}

// The registration's values: those outside the registration's own key one
// by one, then the key with the rest (the fingerprint among them) in one
// deletion, so that no moment leaves a registration without its removal's
// command or its fingerprint. A key that holds subkeys goes value by value,
// the fingerprint last.
void RemoveRegistration(TRun& run) {
  const TUninstallState& state = run.state;
  const HKEY root = UninstallRegistrationRoot(state.fullLog);
  const std::string own = RegUninstallKey(UninstallKeyName(state.fullLog));
  const std::string ownFull = RegRootName(root) + "\\" + own;
  run.remembered.clear();
  run.list = kListRegisters;
  WalkLogList(state.fullLog, kLogUninstallReg, kListRegisters, [&](const std::string& record) {
    if (TxtSame(RecordText(record, "Key"), ownFull, 0)) return true;
    return RemoveRegistryValue(record, run);
  });
  UseRemembered(run, DeleteEmptyKey);
  if (!RegKeyDelete(root, own) && !RegKeyIsEmpty(root, own)) {
    RemoveRegistryList(run, state.fullLog, kLogUninstallReg);
    ForgetSharedReleases(state);
    LogFingerprintRemove(root, UninstallKeyName(state.fullLog));
  }
}

void RemoveEverything(TRun& run) {
  TUninstallState& state = run.state;
  RemoveRegistryList(run, state.workingLog, kLogUninstall);

  {
    // A 64-bit product's files in the system folder are the 64-bit ones.
    TNativeFileSystem native;
    Walk(run, state.workingLog, kLogUninstall, kListFiles, RemoveFile);
  }
  std::string fileFolders;
  fileFolders.swap(run.remembered);
  // The shortcuts go before the log is settled, so that one left behind is
  // listed in it too.
  Walk(run, state.workingLog, kLogUninstall, kListLinks, RemoveShortcut);
  UseRemembered(run, RemoveShortcutFolder);
  // The registration a restricted removal may not touch is known before the
  // log is settled: the log stays for it.
  if (state.trust != logTrusted) Walk(run, state.fullLog, kLogUninstallReg, kListRegisters, KeepRegistrationValue);
  {
    TNativeFileSystem native;
    // The emptied folders go while the log still keeps the install folder.
    run.remembered.swap(fileFolders);
    UseRemembered(run, RemoveFolderChain);
    if (!RemovedEverything(run)) {
      RewriteLog(run);
      DeleteFoldersAtRestart(state, run.installFolder);
      return;
    }
  }
  FaultStep("removal");
  // Everything the log lists is gone: the registration, then the log. What
  // is left then waits for the next restart, so that a removal ended from
  // here on leaves nothing with no way to remove it.
  UninstallHandOverLastItems(state);
  if (state.trust == logTrusted)
    RemoveRegistration(run);
  else
    Walk(run, state.fullLog, kLogUninstallReg, kListRegisters, RemoveRegistryValue);
  FaultStep("removal");
  {
    TNativeFileSystem native;
    FsDeleteFileAt(state.logPath);
    RemoveInstallFolder(run);
    DeleteFoldersAtRestart(state, run.installFolder);
  }
  UninstallTakeBackLastItems(state);
}

// The closing message: DLGENDOK when everything went, else DLGENDOKNC; after
// an automatic removal that left items behind, followed by their names.
std::string ClosingMessage(const TRun& run) {
  const TUninstallState& state = run.state;
  if (RemovedEverything(run)) return UninstallText(state.fullLog, "DLGENDOK") + RestartNote(state);
  std::string text = UninstallText(state.fullLog, "DLGENDOKNC");
  if (!state.everythingSelected) return text;
  const size_t kShown = 20;
  text += "\r\n";
  for (size_t i = 0; i < run.failed.size() && i < kShown; ++i) {
    const std::string& record = run.failed[i].second;
    std::string key = RecordText(record, "Key");
    text += "\r\n" + (key.empty() ? RecordText(record, "Name") : key + "\\" + RecordText(record, "Name"));
  }
  for (size_t i = 0; i < run.keptRegistration.size() && run.failed.size() + i < kShown; ++i)
    text += "\r\n" + run.keptRegistration[i];
  if (run.failed.size() + run.keptRegistration.size() > kShown) text += "\r\n...";
  return text;
}

}  // namespace

void PerformUninstall(TUninstallState& state, TUninstallPrompts& prompts) {
  // A log changed since the installation names its folder as it likes: only
  // the folder it lies in counts then.
  TRun run = {state, prompts, RemovalFolder(state), std::string(), {}, nullptr, {}};
  state.waiting.clear();
  bool test = UninstallTestFlag(state.fullLog);
  if (!test) {
    CloseFileHolders(state, prompts);
    RemoveEverything(run);
  }
  state.complete = !test && RemovedEverything(run);
  state.leftBehind = run.failed.size() + run.keptRegistration.size();
  prompts.Inform(ClosingMessage(run));
  state.done = true;
  prompts.CloseMain();
}

#endif
