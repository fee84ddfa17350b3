// Journal: undoing the steps of a journal, and the files it leaves.
#include "Journal.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "RegUt.h"
#include "RestartOps.h"
#include "SharedCounts.h"

namespace {

FILETIME TimeOf(uint64_t value) {
  FILETIME t;
  t.dwLowDateTime = (DWORD)value;
  t.dwHighDateTime = (DWORD)(value >> 32);
  return t;
}

// The original's times and attributes on the file put back.
void GiveTimesAndAttributes(const TJournalBackup& step) {
  const std::string& path = step.original;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    FILETIME created = TimeOf(step.created), accessed = TimeOf(step.accessed), written = TimeOf(step.written);
    SetFileTime(h, &created, &accessed, &written);
    CloseHandle(h);
  }
  SetFileAttributesA(path.c_str(), step.attributes ? step.attributes : FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

bool UndoBackup(const TJournalBackup& step) {
  if (!FsAttrMatch(step.backup, fsMaskPlainFile)) return false;
  FsDelete(step.original);
  FsForceDirs(FsDirPart(step.original));
  if (!MoveFileA(step.backup.c_str(), step.original.c_str())) {
    if (!CopyFileA(step.backup.c_str(), step.original.c_str(), FALSE)) return false;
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
    if (FsPathFits(step.path) && RemoveDirectoryA(step.path.c_str()))
      DiagLogLine("roll-back: folder removed: " + step.path);
  }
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

void RemoveJournalFiles(const std::vector<TJournalStep>& steps, const std::string& journalPath) {
  FsDelete(journalPath);
  for (const TJournalStep& step : steps) {
    const TJournalBackup* kept = std::get_if<TJournalBackup>(&step);
    if (!kept) continue;
    FsDelete(kept->backup);
    FsDelete(kept->backup + ".part");
    RemoveDirectoryA(FsDirPart(kept->backup).c_str());
  }
  for (const TJournalStep& step : steps)
    if (const TJournalFolder* folder = std::get_if<TJournalFolder>(&step))
      RemoveDirectoryA((folder->path + "Backup").c_str());
}

#endif
