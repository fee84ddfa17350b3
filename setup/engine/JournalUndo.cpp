// Journal: undoing the steps of a journal, and the files it leaves.
#include "Journal.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "LinkSafe.h"
#include "PathRules.h"
#include "RegUt.h"
#include "RestartOps.h"
#include "SharedCounts.h"
#include "Strut.h"
#include "TextCodec.h"

namespace {

FILETIME TimeOf(uint64_t value) {
  FILETIME t;
  t.dwLowDateTime = (DWORD)value;
  t.dwHighDateTime = (DWORD)(value >> 32);
  return t;
}

// The original's times and attributes on the file put back.
void GiveTimesAndAttributes(const TJournalBackup& step) {
  const std::wstring path = FsWidePath(step.original);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    FILETIME created = TimeOf(step.created), accessed = TimeOf(step.accessed), written = TimeOf(step.written);
    SetFileTime(h, &created, &accessed, &written);
    CloseHandle(h);
  }
  SetFileAttributesW(path.c_str(), step.attributes ? step.attributes : FILE_ATTRIBUTE_NORMAL);
}

// The entries of a folder (not "." and ".."), with their attributes.
std::vector<std::pair<std::string, DWORD>> Entries(const std::string& pattern) {
  std::vector<std::pair<std::string, DWORD>> entries;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(FsWidePath(pattern).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = TxtUtf8(found.cFileName);
    if (name != "." && name != "..") entries.emplace_back(name, found.dwFileAttributes);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return entries;
}

// Whether the '|'-separated names hold name (letter case ignored).
bool Named(const std::string& names, const std::string& name) {
  for (size_t at = 0; at <= names.size();) {
    size_t bar = names.find('|', at);
    if (bar == std::string::npos) bar = names.size();
    if (TxtSame(names.substr(at, bar - at), name, 0)) return true;
    at = bar + 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> ServicesTempNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : Entries(FsNoTrailingBackslashes(folder) + "\\ver*.tmp"))
    if (!(entry.second & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.first);
  return names;
}

void DeleteServicesTemps(const TJournalServicesTemps& step) {
  for (const std::string& name : ServicesTempNames(step.folder)) {
    if (Named(step.existing, name)) continue;
    std::string path = FsNoTrailingBackslashes(step.folder) + "\\" + name;
    TSysResult deleted = FsDeleteFileAt(path);
    if (deleted)
      DiagLogLine("the version services' temporary copy deleted: " + path);
    else
      DiagLogFailure("the version services' temporary copy not deleted: " + path, deleted);
  }
}

void RemoveRunFolder(const std::string& folder) {
  const std::string dir = FsNoTrailingBackslashes(folder);
  DWORD attributes = GetFileAttributesW(FsWidePath(dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return;
  for (const auto& entry : Entries(dir + "\\*")) {
    const std::string path = dir + "\\" + entry.first;
    const DWORD a = entry.second;
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
      RemoveRunFolder(path);
    else if (a & FILE_ATTRIBUTE_REPARSE_POINT)
      // A link goes itself; what it leads to stays.
      (a & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(FsWidePath(path).c_str()) : DeleteFileW(FsWidePath(path).c_str());
    else
      FsDeleteFileAt(path);
  }
  FsRemoveFolderAt(dir);
}

bool UndoBackup(const TJournalBackup& step) {
  if (!FsAttrMatch(step.backup, fsMaskPlainFile)) return false;
  FsDelete(step.original);
  FsForceDirs(FsDirPart(step.original));
  const std::wstring backup = FsWidePath(step.backup), original = FsWidePath(step.original);
  if (!MoveFileW(backup.c_str(), original.c_str())) {
    if (!CopyFileW(backup.c_str(), original.c_str(), FALSE)) {
      DiagLogFailure("roll-back: file not put back: " + step.original, SysLastError());
      return false;
    }
    FsDelete(step.backup);
  }
  GiveTimesAndAttributes(step);
  return true;
}

namespace {

// Each kind's undo, each change it makes in the diagnostic log.
struct TUndo {
  void operator()(const TJournalFolder&) const {}
  void operator()(const TJournalBackup& step) const {
    if (UndoBackup(step)) DiagLogLine("roll-back: file put back: " + step.original);
  }
  void operator()(const TJournalCreated& step) const {
    if (FsDelete(step.path)) DiagLogLine("roll-back: file deleted: " + step.path);
  }
  void operator()(const TJournalMadeFolder& step) const {
    if (RemoveDirectoryW(FsWidePath(step.path).c_str())) DiagLogLine("roll-back: folder removed: " + step.path);
  }
  void operator()(const TJournalServicesTemps& step) const { DeleteServicesTemps(step); }
  void operator()(const TJournalOutdatedKey&) const {}
  void operator()(const TJournalCommitted&) const {}
  void operator()(const TJournalValue& step) const {
    HKEY root;
    std::string subkey;
    if (!RegSplitKey(step.key, root, subkey)) return;
    if (step.existed) {
      RegValueWriteText(root, subkey, step.name, true, step.data, step.type);
      DiagLogLine("roll-back: registry value restored: " + step.key + "\\" + step.name);
      return;
    }
    if (RegValueDelete(root, subkey, step.name))
      DiagLogLine("roll-back: registry value deleted: " + step.key + "\\" + step.name);
    RegDeleteEmptyKeys(step.key);
  }
  void operator()(const TJournalCount& step) const {
    SharedCountStore(step.path, step.before, true);
    DiagLogLine("roll-back: shared count back to " + std::to_string(step.before) + ": " + step.path);
  }
  // The replacement handed to the system is taken back, and the new file
  // beside the target goes.
  void operator()(const TJournalScheduled& step) const {
    bool dropped = false;
    TSysResult taken = UnscheduleRestartOps(step.source, dropped);
    if (!taken) DiagLogFailure("the replacement at the next restart was not taken back: " + step.target, taken);
    FsDelete(step.source);
  }
};

}  // namespace

void UndoJournalSteps(const std::vector<TJournalStep>& steps) {
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) std::visit(TUndo(), *step);
}

namespace {

// Each kind's part of the end after the commit.
struct TFinish {
  void operator()(const TJournalServicesTemps& step) const { DeleteServicesTemps(step); }
  void operator()(const TJournalOutdatedKey& step) const {
    HKEY root;
    std::string subkey;
    if (!RegSplitKey(step.key, root, subkey) || subkey.empty()) return;
    if (RegKeyDelete(root, subkey)) DiagLogLine("outdated registration deleted: " + step.key);
  }
  template <typename T>
  void operator()(const T&) const {}
};

}  // namespace

void FinishJournalSteps(const std::vector<TJournalStep>& steps) {
  for (const TJournalStep& step : steps) std::visit(TFinish(), step);
}

void RemoveJournalFiles(const std::vector<TJournalStep>& steps, const std::string& journalPath) {
  FsDelete(journalPath);
  for (const TJournalStep& step : steps) {
    const TJournalBackup* kept = std::get_if<TJournalBackup>(&step);
    if (!kept) continue;
    FsDelete(kept->backup);
    FsDelete(kept->backup + ".part");
  }
  // The journal's own folder is its run folder (checked so at start-up):
  // its temporary copies and backup folders go with it.
  RemoveRunFolder(FsDirPart(journalPath));
}

#endif
