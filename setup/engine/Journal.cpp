// Journal: the journal of a running install: its file, its steps and the
// backups it keeps.
#include "Journal.h"

#ifndef _WIN32
TRunJournal::~TRunJournal() {}
bool TRunJournal::Active() const { return false; }
#else

#include "DiagLog.h"
#include "FaultSeam.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "Strut.h"
#include "SysResult.h"
#include "TextCodec.h"

namespace {

const char kBackupDir[] = "Backup\\";

uint64_t TimeValue(const FILETIME& t) { return ((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime; }

// A copy beside the backup's name first, renamed when whole: a backup that
// exists is always complete.
bool CopyAside(const std::string& path, const std::string& backup) {
  std::string part = backup + ".part";
  if (!CopyFileW(FsWidePath(path).c_str(), FsWidePath(part).c_str(), FALSE)) return false;
  if (MoveFileW(FsWidePath(part).c_str(), FsWidePath(backup).c_str())) return true;
  FsDelete(part);
  return false;
}

// The kinds whose line reaches the disk itself before the change it
// announces: those that protect what the machine had, and the commit.
bool Flushed(TJournalKind kind) {
  return kind == jrnBackup || kind == jrnValue || kind == jrnCount || kind == jrnScheduled || kind == jrnOutdatedKey ||
         kind == jrnCommitted;
}

}  // namespace

// A run that ends without Commit or RollBack leaves its journal, as a killed
// process does: its file is only closed.
TRunJournal::~TRunJournal() {}

bool TRunJournal::Active() const { return file_.Valid(); }

TSysResult TRunJournal::Begin(const std::string& runFolder) {
  if (Active()) End();
  steps_.clear();
  tempFolders_.clear();
  backups_ = 0;
  if (runFolder.empty()) return SysFailure(ERROR_PATH_NOT_FOUND);
  folder_ = runFolder;
  path_ = runFolder + kJournalFileName;
  backupDir_ = runFolder + kBackupDir;
  file_.Reset(CreateFileW(FsWidePath(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) {
    TSysResult opened = SysLastError();
    DiagLogFailure("run journal not begun: " + path_, opened);
    return opened;
  }
  DWORD written = 0;
  TJournalPointer pointer;
  TSysResult begun = SysCheck(WriteFile(file_.Get(), kJournalHeader, (DWORD)std::string(kJournalHeader).size(),
                                        &written, nullptr) &&
                              FlushFileBuffers(file_.Get()) &&
                              CreateDirectoryW(FsWidePath(FsNoTrailingBackslashes(backupDir_)).c_str(), nullptr));
  if (!begun) {
    DiagLogFailure("run journal not begun: " + path_, begun);
  } else {
    begun = JournalPointerSet(FsNamePart(FsNoTrailingBackslashes(runFolder)), path_, pointer);
    if (!begun) DiagLogFailure("run journal not begun: its registry value not written: " + path_, begun);
  }
  if (!begun) {
    file_.Reset();
    RemoveDirectoryW(FsWidePath(FsNoTrailingBackslashes(backupDir_)).c_str());
    FsDelete(path_);
    return begun;
  }
  Add(TJournalFolder{folder_});
  return begun;
}

void TRunJournal::Add(const TJournalStep& step) {
  if (!Active()) return;
  steps_.push_back(step);
  std::string line = JournalLine(step);
  DWORD written = 0;
  WriteFile(file_.Get(), line.data(), (DWORD)line.size(), &written, nullptr);
  // Every line reaches the system at once, so a killed process leaves it. A
  // step that changes what the machine had (a backup, a value, a count) is on
  // the disk itself before the change, with every line before it; a file or
  // folder the run is about to create is not waited for (a flush per new file
  // would cost more than the file): after a power loss a few new files may
  // stay behind, while nothing the machine had is lost. The commit is on the
  // disk before anything the end of the run does after it.
  if (Flushed(JournalKind(step))) FlushFileBuffers(file_.Get());
  FaultStep("install");
}

// The long form of a path whose file may not exist yet (its folder does): a
// journal read at the next start must not meet short names, which another
// folder may have taken by then. Every short form of a long name holds a
// "~"; the folder's long form is looked up once for the files in a row that
// go into it (under Wine a look-up reads each folder on the way).
std::string TRunJournal::LongForm(const std::string& path) {
  if (path.find('~') == std::string::npos) return path;
  std::string folder = FsDirPart(path);
  if (folder != shortDir_) {
    std::string full = FsLongPath(FsNoTrailingBackslashes(folder));
    shortDir_ = folder;
    longDir_ = full.empty() ? folder : full + "\\";
  }
  return longDir_ + FsNamePart(path);
}

void TRunJournal::Created(const std::string& path) { Add(TJournalCreated{LongForm(path)}); }

void TRunJournal::FoldersToMake(const std::string& folder) {
  if (!Active()) return;
  std::vector<std::string> missing;
  std::string root = FsRootPart(folder);
  for (std::string f = FsNoTrailingBackslashes(folder); f.size() > root.size() && !FsAttrMatch(f, 0xFFFFFFFF);
       f = FsNoTrailingBackslashes(FsDirPart(f)))
    missing.push_back(f);
  for (auto f = missing.rbegin(); f != missing.rend(); ++f) Add(TJournalMadeFolder{*f});
}

bool TRunJournal::MakeFolders(const std::string& folder) {
  FoldersToMake(folder);
  return FsForceDirs(folder).Ok();
}

std::string TRunJournal::BackUp(const std::string& path, bool inPlace) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!Active() || !GetFileAttributesExW(FsWidePath(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::string();
  std::string dir = backupDir_ + std::to_string(++backups_);
  if (!CreateDirectoryW(FsWidePath(dir).c_str(), nullptr)) return std::string();
  std::string backup = dir + "\\" + FsNamePart(path);
  // The step goes first: a run killed after the move finds its backup named.
  Add(TJournalBackup{LongForm(path), backup, data.dwFileAttributes, TimeValue(data.ftCreationTime),
                     TimeValue(data.ftLastAccessTime), TimeValue(data.ftLastWriteTime)});
  bool kept = inPlace ? CreateHardLinkW(FsWidePath(backup).c_str(), FsWidePath(path).c_str(), nullptr) != 0
                     : MoveFileW(FsWidePath(path).c_str(), FsWidePath(backup).c_str()) != 0;
  if (kept) return backup;
  if ((inPlace || GetLastError() == ERROR_NOT_SAME_DEVICE) && CopyAside(path, backup)) return backup;
  DiagLogFailure("no backup could be kept of " + path, SysLastError());
  RemoveDirectoryW(FsWidePath(dir).c_str());
  return std::string();
}

void TRunJournal::PutBack(const std::string& backup) {
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    const TJournalBackup* kept = std::get_if<TJournalBackup>(&*step);
    if (kept && kept->backup == backup) {
      UndoBackup(*kept);
      return;
    }
  }
}

void TRunJournal::Value(const std::string& fullKey, const std::string& name, bool existed,
                        const std::string& type, const std::string& data) {
  if (existed)
    Add(TJournalValue{fullKey, name, true, type, data});
  else
    Add(TJournalValue{fullKey, name, false, std::string(), std::string()});
}

void TRunJournal::Scheduled(const std::string& source, const std::string& target) {
  Add(TJournalScheduled{LongForm(source), LongForm(target)});
}

void TRunJournal::Count(const std::string& path, int32_t before) {
  Add(TJournalCount{path, before});
}

void TRunJournal::ServicesTemps(const std::string& folder) {
  if (!Active()) return;
  std::string dir = FsNoTrailingBackslashes(folder);
  if (dir.find('~') != std::string::npos) {
    std::string full = FsLongPath(dir);
    if (!full.empty()) dir = full;
  }
  for (const std::string& f : tempFolders_)
    if (TxtSame(f, dir, 0)) return;
  tempFolders_.push_back(dir);
  std::string existing;
  for (const std::string& name : ServicesTempNames(dir)) existing += (existing.empty() ? "" : "|") + name;
  Add(TJournalServicesTemps{dir, existing});
}

void TRunJournal::OutdatedKey(const std::string& fullKey) { Add(TJournalOutdatedKey{fullKey}); }

void TRunJournal::End() {
  if (!Active()) return;
  file_.Reset();
  // The machine's value goes first: from here on no start undoes this run.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const TJournalPointer& p : JournalPointers(root))
      if (TxtSame(p.path, path_, 0)) JournalPointerDelete(p);
  FaultStep("install");
  RemoveJournalFiles(steps_, path_);
  steps_.clear();
}

void TRunJournal::Commit() {
  if (!Active()) return;
  Add(TJournalCommitted{});
  FinishJournalSteps(steps_);
  End();
}

void TRunJournal::RollBack() {
  if (!Active()) return;
  UndoJournalSteps(steps_);
  End();
}

uint64_t BackupCopyBytes(const std::vector<std::string>& paths, const std::string& folder) {
  uint64_t bytes = 0;
  std::string root = FsRootPart(folder);
  for (const std::string& path : paths) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (TxtSame(FsRootPart(path), root, 0) ||
        !GetFileAttributesExW(FsWidePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    bytes += ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  }
  return bytes;
}

#endif
