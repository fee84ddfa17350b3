// Journal: the checks a journal found at start-up passes before any of its
// steps is undone.
#include "Journal.h"

#ifdef _WIN32

#include "FilesUt.h"
#include "InstallMode.h"
#include "PathRules.h"
#include "ProtectedFolder.h"
#include "RegUt.h"
#include "Strut.h"

namespace {

// Why the journal file does not lie as a run of the scope leaves it: named
// "Journal.qvj" in a folder right below the run root, whose name is the
// value's; a folder that is a link, or (for the machine's runs) not a
// protected one, is refused.
std::string PlaceRefusal(const TJournalScope& scope, const std::string& journalPath, const std::string& valueName) {
  const std::string path = FsCanonicalPath(journalPath);
  if (scope.runRoot.empty()) return "this start has no run root";
  if (path.empty()) return "its path is not a full path";
  const std::string folder = FsDirPart(path).substr(0, FsDirPart(path).size() - 1);
  if (!TxtSame(FsNamePart(path), kJournalFileName, 0)) return "it is not a run's journal file";
  if (!FsPathInside(folder, scope.runRoot, strictlyInside) ||
      !TxtSame(FsCanonicalPath(FsDirPart(folder)), FsCanonicalPath(scope.runRoot), 0))
    return "it does not lie in a run folder of " + scope.runRoot;
  if (!TxtSame(FsNamePart(folder), valueName, 0)) return "its folder is not the one its value names";
  if (scope.machine) {
    TFolderCheck check = ProtectedFolderCheck(folder);
    if (!check.Ok()) return "its folder is not protected: " + check.why;
  } else {
    DWORD attributes = GetFileAttributesW(FsWidePath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return "its folder is a link or gone";
  }
  return std::string();
}

// Why a path a step names is not one its run may have changed: it must be a
// full path, and a per-user run writes nothing in the machine's folders.
std::string TargetRefusal(const TJournalScope& scope, const std::string& path,
                          const std::vector<std::string>& machineFolders) {
  if (FsCanonicalPath(path).empty()) return "it names no full path: " + path;
  std::string folder = scope.machine ? std::string() : FolderHolding(path, machineFolders);
  if (!folder.empty()) return "a per-user run names " + path + " in the machine's folder " + folder;
  return std::string();
}

// Why a step reaches outside its run (runFolder: without its trailing
// backslash); empty when it does not.
struct TStepRefusal {
  const TJournalScope& scope;
  const std::string& runFolder;
  const std::vector<std::string>& machineFolders;

  std::string Target(const std::string& path) const { return TargetRefusal(scope, path, machineFolders); }
  std::string operator()(const TJournalFolder& step) const {
    if (!TxtSame(FsCanonicalPath(step.path), runFolder, 0)) return "its run folder step names " + step.path;
    return std::string();
  }
  std::string operator()(const TJournalBackup& step) const {
    if (!FsPathInside(step.backup, runFolder + "\\Backup", strictlyInside))
      return "a backup lies outside the run's Backup folder: " + step.backup;
    return Target(step.original);
  }
  std::string operator()(const TJournalCreated& step) const { return Target(step.path); }
  std::string operator()(const TJournalMadeFolder& step) const { return Target(step.path); }
  std::string operator()(const TJournalValue& step) const {
    HKEY root;
    std::string subkey;
    if (!RegSplitKey(step.key, root, subkey) || subkey.empty()) return "it names no registry key: " + step.key;
    if (!scope.machine && root != HKEY_CURRENT_USER) return "a per-user run names the key " + step.key;
    return std::string();
  }
  std::string operator()(const TJournalCount& step) const {
    if (!scope.machine) return "a per-user run names a shared count: " + step.path;
    return Target(step.path);
  }
  std::string operator()(const TJournalScheduled& step) const {
    // The list of replacements at the next restart is the machine's.
    if (!scope.machine) return "a per-user run names a replacement at the next restart: " + step.source;
    std::string why = Target(step.source);
    return why.empty() ? Target(step.target) : why;
  }
  std::string operator()(const TJournalServicesTemps& step) const { return Target(step.folder); }
  // The only key a run deletes whole is a registration below the uninstall
  // key of its scope's root.
  std::string operator()(const TJournalOutdatedKey& step) const {
    HKEY root;
    std::string subkey;
    if (!RegSplitKey(step.key, root, subkey) || !RegBelowUninstallKeys(subkey))
      return "it names a key to delete that is no registration: " + step.key;
    if (!scope.machine && root != HKEY_CURRENT_USER) return "a per-user run names the key " + step.key;
    return std::string();
  }
  std::string operator()(const TJournalCommitted&) const { return std::string(); }
};

}  // namespace

std::string JournalRefusal(const TJournalScope& scope, const std::string& journalPath, const std::string& valueName,
                           const TJournal& journal) {
  std::string why = PlaceRefusal(scope, journalPath, valueName);
  if (!why.empty()) return why;
  const std::string runFolder = FsDirPart(FsCanonicalPath(journalPath));
  const std::string folder = runFolder.substr(0, runFolder.size() - 1);
  std::vector<std::string> machineFolders;
  if (!scope.machine) machineFolders = MachineFolders();
  const TStepRefusal refusal{scope, folder, machineFolders};
  for (const TJournalStep& step : journal.steps) {
    why = std::visit(refusal, step);
    if (!why.empty()) return why;
  }
  return std::string();
}

#endif
