// engine: the holders of the files a run replaces, and replacing a file that
// stays in use at the next restart.
#include "FilesInUse.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "PathRules.h"
#include "RestartOps.h"
#include "TextCodec.h"

namespace {

TFileHolderPort& Port(TInstallRun& run) { return run.holders ? *run.holders : SystemFileHolders(); }

// The last folder found missing: none of the files in a row that go into it
// is there, so it is asked once, not once per file (under Wine a name in a
// missing folder costs a read of each folder above it).
std::string g_missingFolder;

// Every selected file that the run would replace: the "Name" of the records
// whose file is there.
void NoteReplacedFile(TInstallRun& run) {
  std::string name = RecordText(run.item.record, "Name");
  if (name.empty()) return;
  const std::string folder = FsDirPart(name);
  if (!g_missingFolder.empty() && TxtSame(folder, g_missingFolder, 0)) return;
  if (FsAttrMatch(name, fsMaskPlainFile))
    run.farFiles.push_back(name);
  else if (!folder.empty() && !FsAttrMatch(folder, fsMaskFolder))
    g_missingFolder = folder;
}

std::vector<std::string> ReplacedFiles(TInstallRun& run) {
  g_missingFolder.clear();
  run.farFiles.clear();
  EachSelectedItem(run, "FILES", NoteReplacedFile);
  std::vector<std::string> files;
  files.swap(run.farFiles);
  return files;
}

}  // namespace

void FindFileHolders(TInstallRun& run) {
  run.closeChoice = closeNot;
  std::vector<std::string> files = ReplacedFiles(run);
  if (files.empty()) return;
  std::vector<TFileHolder> holders;
  if (uint32_t e = Port(run).Find(files, holders)) {
    DiagLogFailure("the Restart Manager could not list the files' holders", SysFailure(e));
    Port(run).End();
    return;
  }
  if (holders.empty()) {
    DiagLogLine("files to replace: " + std::to_string(files.size()) + ", none in use");
    Port(run).End();
    return;
  }
  for (const TFileHolder& h : holders) DiagLogLine(HolderLogLine(h));
  TCloseChoice choice = run.dialogs.AskCloseApplications(holders);
  DiagLogLine(std::string("applications holding files: ") + CloseChoiceName(choice));
  if (choice == closeNot) return;
  if (uint32_t e = Port(run).Close()) {
    DiagLogFailure("the applications were not all closed, a file still in use waits for the restart",
                   SysFailure(e));
  } else {
    for (const TFileHolder& h : holders) DiagLogLine("closed: " + h.name + " (process " + std::to_string(h.pid) + ")");
  }
  run.closeChoice = choice;
}

void EndFileHolders(TInstallRun& run) {
  if (run.closeChoice == closeAndRestart) {
    if (uint32_t e = Port(run).Restart())
      DiagLogFailure("the closed applications were not restarted", SysFailure(e));
    else
      DiagLogLine("the closed applications were restarted");
  }
  run.closeChoice = closeNot;
  Port(run).End();
}

bool TargetInUse(const TFileCopy& copy, uint32_t result) {
  const uint32_t inUse = VIF_FILEINUSE | VIF_SHARINGVIOLATION | VIF_ACCESSVIOLATION | VIF_CANNOTDELETE |
                         VIF_CANNOTRENAME;
  return (result & inUse) && !(result & (VIF_OUTOFSPACE | VIF_OUTOFMEMORY)) && FileHeldOpen(copy.target);
}

bool ReplaceAtRestart(TInstallRun& run, TFileCopy& copy) {
  if (CurrentInstallMode().scope == scopeCurrentUser) {
    DiagLogLine("file in use: a per-user run cannot replace it at the next restart: " + copy.target);
    return false;
  }
  if (copy.tempFile.empty()) {
    DiagLogLine("file in use: no new file to put in its place: " + copy.target);
    return false;
  }
  // The name the system gives holds the folder, which may be a long one.
  std::wstring wide(32768, L'\0');
  if (!GetTempFileNameW(FsWidePath(copy.destDir).c_str(), L"qvn", 0, &wide[0])) {
    DiagLogFailure("file in use: no new file could be made beside it: " + copy.target, SysLastError());
    return false;
  }
  std::string name = TxtUtf8(wide.c_str());
  if (name.rfind("\\\\?\\", 0) == 0) name = FsCanonicalPath(name);
  // The system's list names both in their long forms, as a person reads them.
  std::string beside = FsLongPath(name), target = FsLongPath(copy.target);
  if (beside.empty()) beside = name;
  if (target.empty()) target = copy.target;
  run.journal.Scheduled(beside, target);
  const std::wstring wideBeside = FsWidePath(beside);
  TSysResult done = SysCheck(CopyFileW(FsWidePath(copy.tempFile).c_str(), wideBeside.c_str(), FALSE));
  if (done) {
    if (copy.hasTime) FsSetTime(beside, copy.time, fsModeReadWrite);
    if (copy.attributes != 0) SetFileAttributesW(wideBeside.c_str(), (DWORD)copy.attributes);
    done = ScheduleReplace(beside, target);
  }
  if (!done) {
    FsDelete(beside);
    DiagLogFailure("file in use: its replacement at the next restart failed: " + target, done);
    return false;
  }
  DiagLogLine("scheduled for the next restart: " + beside + " replaces " + target);
  run.waitingFiles.push_back(target);
  run.item.why += std::string(run.item.why.empty() ? "" : ", ") + "in use: replaced at the next restart";
  return true;
}

void LogWaitingFiles(const TInstallRun& run) {
  for (const std::string& f : run.waitingFiles) DiagLogLine("waits for the restart: " + f);
  if (!run.waitingFiles.empty())
    DiagLogLine(std::to_string(run.waitingFiles.size()) + " file(s) wait for the next restart");
}

#endif
