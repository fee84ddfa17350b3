// Journal: undoing the steps of a journal, and the files it leaves.
#include "Journal.h"

#ifdef _WIN32

#include <cstdlib>

#include "DiagLog.h"
#include "FilesUt.h"
#include "RegUt.h"
#include "RestartOps.h"
#include "SharedCounts.h"

namespace {


FILETIME TimeOf(const std::string& text) {
  uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
  FILETIME t;
  t.dwLowDateTime = (DWORD)value;
  t.dwHighDateTime = (DWORD)(value >> 32);
  return t;
}

// The original's times and attributes on the file put back.
void GiveTimesAndAttributes(const std::string& path, const TJournalStep& step) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    FILETIME created = TimeOf(step.fields[3]), accessed = TimeOf(step.fields[4]), written = TimeOf(step.fields[5]);
    SetFileTime(h, &created, &accessed, &written);
    CloseHandle(h);
  }
  DWORD attributes = (DWORD)std::strtoul(step.fields[2].c_str(), nullptr, 10);
  SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
}

// Moves a backup back over what stands at its place (the new file). A backup
// that is not there was never taken or is back already.
void UndoBackup(const TJournalStep& step) {
  const std::string& original = step.fields[0];
  const std::string& backup = step.fields[1];
  if (!FsAttrMatch(backup, fsMaskPlainFile)) return;
  FsDelete(original);
  FsForceDirs(FsDirPart(original));
  if (!MoveFileA(backup.c_str(), original.c_str())) {
    if (!CopyFileA(backup.c_str(), original.c_str(), FALSE)) return;
    FsDelete(backup);
  }
  GiveTimesAndAttributes(original, step);
}

void UndoCreated(const TJournalStep& step) { FsDelete(step.fields[0]); }

void UndoMadeFolder(const TJournalStep& step) {
  if (FsPathFits(step.fields[0])) RemoveDirectoryA(step.fields[0].c_str());
}

void UndoValue(const TJournalStep& step) {
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(step.fields[0], root, subkey)) return;
  if (step.fields[2] == "1" && step.fields.size() >= 5) {
    RegValueWriteText(root, subkey, step.fields[1], true, step.fields[4], step.fields[3]);
    return;
  }
  RegValueDelete(root, subkey, step.fields[1]);
  RegDeleteEmptyKeys(step.fields[0]);
}

void UndoCount(const TJournalStep& step) {
  int32_t before = (int32_t)std::strtol(step.fields[1].c_str(), nullptr, 10);
  SharedCountStore(step.fields[0], before, true);
}

// The replacement handed to the system is taken back, and the new file
// beside the target goes.
void UndoScheduled(const TJournalStep& step) {
  bool dropped = false;
  TSysResult taken = UnscheduleRestartOps(step.fields[0], dropped);
  if (!taken) DiagLogFailure("the replacement at the next restart was not taken back: " + step.fields[1], taken);
  FsDelete(step.fields[0]);
}

// The roll-back's line for the step in the diagnostic log (registry values
// have theirs from the install log's records).
void LogUndo(const TJournalStep& step) {
  const std::string& what = step.fields[0];
  switch (step.kind) {
    case jrnBackup:
      if (FsAttrMatch(step.fields[1], fsMaskPlainFile)) DiagLogLine("roll-back: file put back: " + what);
      break;
    case jrnCreated:
      if (FsAttrMatch(what, 0xFFFFFFFF)) DiagLogLine("roll-back: file deleted: " + what);
      break;
    case jrnCount:
      DiagLogLine("roll-back: shared count back to " + step.fields[1] + ": " + what);
      break;
    default:
      break;
  }
}

void UndoStep(const TJournalStep& step) {
  LogUndo(step);
  switch (step.kind) {
    case jrnBackup:
      UndoBackup(step);
      break;
    case jrnCreated:
      UndoCreated(step);
      break;
    case jrnMadeFolder:
      UndoMadeFolder(step);
      break;
    case jrnValue:
      UndoValue(step);
      break;
    case jrnCount:
      UndoCount(step);
      break;
    case jrnScheduled:
      UndoScheduled(step);
      break;
    case jrnFolder:
      break;
  }
}

}  // namespace

void UndoJournalSteps(const std::vector<TJournalStep>& steps) {
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if ((int)step->fields.size() >= JournalFieldCount(step->kind)) UndoStep(*step);
}

void RemoveJournalFiles(const std::vector<TJournalStep>& steps, const std::string& journalPath) {
  FsDelete(journalPath);
  for (const TJournalStep& step : steps) {
    if (step.kind != jrnBackup || (int)step.fields.size() < JournalFieldCount(jrnBackup)) continue;
    FsDelete(step.fields[1]);
    FsDelete(step.fields[1] + ".part");
    RemoveDirectoryA(FsDirPart(step.fields[1]).c_str());
  }
  for (const TJournalStep& step : steps) {
    if (step.kind != jrnFolder || step.fields.empty()) continue;
    RemoveDirectoryA((step.fields[0] + "Backup").c_str());
  }
}

#endif
