// engine: the install run: its journal begun, the four lists in order, then
// the log or the roll-back.
#include "Engine.h"
#include "Dropped.h"
#include "EarlierFiles.h"
#include "Registration.h"
#include "FilesInUse.h"

#ifdef _WIN32
#include <algorithm>

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "Journal.h"
#include "LogFingerprint.h"
#include "PathRules.h"
#include "ProtectedFolder.h"
#include "RegUt.h"

namespace {

// What each header key of the log holds (kLogHeaderKeys' order), expanded.
const char* const kLogHeaderValues[logHeaderKeyCount] = {
    "\xC2\xAB@INSTSIGN\xC2\xBB",  "^\xC2\xAB@LANGCODE\xC2\xBB",    "\xC2\xAB@PRODUCT\xC2\xBB",
    "\xC2\xAB@PRODUCTID\xC2\xBB", "\xC2\xAB@DATE\xC2\xBB",         "\xC2\xAB@TIME\xC2\xBB",
    "\xC2\xAB@T\xC2\xBB",         "\xC2\xAB@SMFOLDERSUB\xC2\xBB",  "\xC2\xAB@GROUPS\xC2\xBB",
    "\xC2\xAB@UNINSTKEY\xC2\xBB",
};

// The package check shows its progress from this many bytes on.
const uint64_t kShownCheckBytes = 16u << 20;

}  // namespace

std::string RunTempBase(const TSetupContext& ctx) {
  if (ProcessRunsForMachine()) return ProcessJournalScope().runRoot;
  return ctx.tempDir.empty() ? TxtTempDir() + "\\" : ctx.tempDir;
}

std::string MakeRunTempDir(const TSetupContext& ctx) {
  std::string base = RunTempBase(ctx);
  if (base.empty()) return base;
  if (!ProcessRunsForMachine()) {
    DWORD error = 0;
    std::string dir = PlainFolderMakeNew(base, kRunFolderPrefix, error);
    if (dir.empty()) DiagLogFailure("no run folder in " + base, SysFailure(error));
    return dir;
  }
  TFolderCheck check;
  std::string dir = ProtectedFolderMakeNew(base, kRunFolderPrefix, check);
  if (dir.empty()) DiagLogFailure("no protected run folder in " + base + ": " + check.why, SysFailure(check.error));
  return dir;
}

namespace {

void RemoveRunTempDir(TInstallRun& run) {
  if (run.runTempDir.empty()) return;
  std::string dir = run.runTempDir;
  TxtStripRun(dir, -1, '\\', fndBackward);
  RemoveDirectoryW(FsWidePath(dir).c_str());
  run.runTempDir.clear();
}

// The "Files" records of the previous log's removal section, for the
// shared-library counts.
void ReadPreviousFiles(TInstallRun& run) {
  run.previousFiles.clear();
  for (const std::string& record : LogListRecords(run.previousLog, kLogUninstall, kListFiles))
    run.previousFiles.insert(UpperKey(record));
}

const char kNoJournalText[] =
    "Setup cannot keep the record of its changes that would undo them should the\r\n"
    "installation stop, so it does not start. Nothing was installed.\r\n";

// The run's folder and its journal, before anything changes: the journal is
// all a roll-back undoes, so a run that cannot keep one does not start. Its
// message names the cause; the diagnostic log has the Windows error.
bool JournalBegun(TInstallRun& run) {
  run.runTempDir = MakeRunTempDir(run.ctx);
  std::string folder = run.runTempDir;
  TxtStripRun(folder, -1, '\\', fndBackward);
  std::string shortFolder = FsShortPath(folder);
  run.runTempDirShort = shortFolder.empty() ? run.runTempDir : shortFolder + "\\";
  // (A folder that could not be made has said why in the diagnostic log.)
  const std::string base = RunTempBase(run.ctx);
  std::string cause = "no folder could be made for the run's files" + (base.empty() ? "" : " in " + base);
  if (!run.runTempDir.empty()) {
    TSysResult begun = run.journal.Begin(run.runTempDir);
    if (begun) return true;
    // (Begin has written the failure into the diagnostic log.)
    cause = SysFailureText("the journal was not started in " + run.runTempDir, begun);
    RemoveRunTempDir(run);
  }
  DiagLogLine("install run refused: it could not be undone");
  run.dialogs.ShowSetupMessage(kSetupErrorCaption, kNoJournalText + ("Cause: " + cause), dlgIconExclamation,
                               btnsOk);
  return false;
}

void StartRun(TInstallRun& run) {
  if (run.resetPrograms) run.resetPrograms(run);
  run.waitingFiles.clear();
  ReadPreviousFiles(run);
  ReadEarlierFiles(run);
  run.previousTrusted =
      !run.previousLog.empty() &&
      LogFingerprintCheck(TxtReadKey(run.previousLog, "", kLogUninstallKey, fmtText), run.previousLog) == logTrusted;
  TSetupDialogs& d = run.dialogs;
  d.Windows().ProgressShow(true);
  d.SetProgressRange(run.totalSize);
  d.Windows().ProgressEnableCancel(true);
  d.ResetProgress();
  std::string header;
  for (int32_t i = 0; i < logHeaderKeyCount; ++i)
    header += std::string(kLogHeaderKeys[i]) + "=" + kLogHeaderValues[i] + "\r\n";
  // The mode's lines close the header (none for a 32-bit legacy run), then
  // the product's version where the script names one (a later setup compares
  // its own with it when the registration holds none).
  std::string version = ScriptTextExpanded(run.ctx, "GLOBAL", "Version");
  version = version.substr(0, version.find_first_of("\r\n"));
  run.log.Start(ExpandText(run.ctx, header) + InstallModeLogLines(CurrentInstallMode()) +
                (version.empty() ? std::string() : std::string(kLogVersion) + "=" + version + "\r\n"));
}

struct TPreviousLinks {
  TInstallRun& run;
  std::string folders;
};

// An earlier shortcut is kept aside for a roll-back (deleted when it cannot be).
bool AddLinkRecordFolder(TPreviousLinks& links, const std::string& record) {
  std::string name = RecordText(record, "Name");
  if (name.empty()) return true;
  if (links.run.journal.BackUp(name).empty()) FsDelete(name);
  TxtAddTkn(links.folders, FsDirPart(name), kLineList, tknAppend | TknCmp(0));
  return true;
}

// An update that replaces the earlier installation first removes its shortcuts.
void RemovePreviousLinks(TInstallRun& run) {
  TPreviousLinks links{run, std::string()};
  WalkLogList(run.previousLog, kLogUninstall, kListLinks,
              [&](const std::string& record) { return AddLinkRecordFolder(links, record); });
  TxtSortTkns(links.folders, kLineList, tknDescending | TknCmp(0));
  std::string stop = GetVariable(run.ctx, "@SMFOLDER");
  TxtEnumTkns(links.folders, kLineList, 0, [&](const std::string& folder, int32_t) {
    FsRemoveEmptyDirs(folder, stop);
    return true;
  });
  TxtWriteKey(run.previousLog, kLogUninstall, kListLinks, std::string(), fmtRaw);
}

void InstallLists(TInstallRun& run) {
  {
    // A 64-bit product's files in the system folder are the 64-bit ones.
    TNativeFileSystem native;
    InstallFiles(run);
  }
  // A cancel confirmed while the last file was done stops the run too.
  if (run.dialogs.CancelRequested()) run.Stop();
  run.dialogs.Windows().ProgressEnableCancel(false);
  if (run.Stopped()) return;
  InstallRegisters(run);
  InstallRegistration(run);
  if (run.Stopped() || !ShortcutsWanted(run)) return;
  if (run.updateState == updReplace) RemovePreviousLinks(run);
  InstallLinks(run);
}

// A stopped run is undone through its journal, last step first.
void RollBackRun(TInstallRun& run) {
  DiagLogLine("roll-back of the stopped run");
  run.journal.RollBack();
}

// The registration an update under another key name replaces: journaled
// before the commit, deleted after it (by the run, or by the next start).
void NoteOutdatedRegistration(TInstallRun& run) {
  std::string oldKey = TxtReadKey(run.previousLog, "", kLogUninstallKey, fmtText);
  TxtTrimSpaces(oldKey);
  if (oldKey.empty() || TxtSame(oldKey, GetVariable(run.ctx, "@UNINSTKEY"), 0)) return;
  // The earlier registration lies in the root of the earlier install's scope.
  HKEY root = InstallModeFromLog(run.previousLog).scope == scopeCurrentUser ? HKEY_CURRENT_USER
                                                                            : HKEY_LOCAL_MACHINE;
  run.journal.OutdatedKey(RegRootName(root) + "\\" + kUninstallKeyPrefix + oldKey);
}

// The fingerprint of the new log, journaled with what the registration held
// before (a run undone gets it back). Answers the step that undoes it; the
// run gives the earlier value back through it when the log cannot take its
// place.
TJournalValue StoreFingerprint(TInstallRun& run, const std::string& logText) {
  const std::string uninstKey = GetVariable(run.ctx, "@UNINSTKEY");
  const std::string subkey = LogFingerprintKey(uninstKey);
  TJournalValue before;
  if (subkey.empty()) return before;
  before.key = RegRootName(RegAutoRoot()) + "\\" + subkey;
  before.name = kLogFingerprintValue;
  before.existed = RegValueReadText(RegAutoRoot(), subkey, kLogFingerprintValue, before.data, before.type);
  run.journal.Value(before.key, before.name, before.existed, before.type, before.data);
  if (!LogFingerprintStore(uninstKey, logText)) DiagLogLine("the install log's fingerprint not stored: " + before.key);
  return before;
}

// The new log in place of the old one, with its fingerprint, in an order in
// which no moment leaves a log and a fingerprint that disagree once the next
// start has done its work: the new log written beside the old one (on the
// disk), the old one kept as a backup, the fingerprint stored, the log
// renamed into place, then the commit. Before the commit a stopped or killed
// run gets the old log and fingerprint back; after it the run is complete.
TSysResult PlaceInstallLog(TInstallRun& run, const std::string& path) {
  const std::string& text = run.log.Text();
  const std::string fresh = InstallLogFreshPath(path);
  run.journal.Created(fresh);
  TSysResult placed = WriteInstallLogBeside(fresh, text);
  if (!placed) {
    FsDelete(fresh);
    return placed;
  }
  // The earlier log stays at its place (linked into the backups) until the
  // new one replaces it.
  std::string oldLog = run.journal.BackUp(path, true);
  if (oldLog.empty()) run.journal.Created(path);
  const TJournalValue fingerprint = StoreFingerprint(run, text);
  placed = PutInstallLogInPlace(fresh, path);
  if (placed) return placed;
  if (!fingerprint.key.empty()) UndoJournalSteps({fingerprint});
  if (!oldLog.empty()) run.journal.PutBack(oldLog);
  FsDelete(fresh);
  return placed;
}

// The completed run's log. Answers false when it could not be written (the dialog
// has then set the result code; a Cancel there stopped the run).
bool CompleteRun(TInstallRun& run, const std::string& runLog) {
  // What the earlier version had and this one left out goes first, through
  // the journal: a run stopped from here on brings it back.
  RemoveDroppedItems(run, runLog);
  MergePreviousList(run, kListFiles);
  MergePreviousList(run, kListRegisters);
  MergePreviousList(run, kListLinks);
  CopyUninstallTexts(run);
  std::string path = InstallLogPath(run);
  TSysResult placed = PlaceInstallLog(run, path);
  if (placed) {
    DiagLogLine("install log written: " + path);
    NoteOutdatedRegistration(run);
    // The run is complete: from here on nothing of it is undone.
    run.journal.Commit();
    return true;
  }
  DiagLogFailure("install log not written: " + path, placed);
  SetVariable(run.ctx, "@INSTITEM", path);
  StopOnCancel(run, run.dialogs.AskFileWriteError());
  if (run.Stopped()) RollBackRun(run);
  return false;
}

void LogRunTotals(const TInstallRun& run) {
  std::string totals = run.Stopped() ? "install run stopped" : "install run completed";
  totals += " (" + std::to_string(run.totalSize) + " bytes selected):";
  for (int32_t i = logAdded; i <= logOld; ++i)
    totals += " " + std::to_string(run.itemCounts[i]) + " " + LogSectionName(i);
  DiagLogLine(totals);
}

// Progress of the package check: the bar moves with the bytes checked, and
// the window keeps answering.
void CheckStep(uint64_t bytes, TSetupDialogs& dialogs) {
  dialogs.StepProgress(bytes);
  dialogs.Windows().HandleWaitingMessages();
}

// Every block's checksum, before the run writes anything; a package large
// enough for the check to take a moment shows it in the progress bar. A
// damaged package ends with the damage message, and the program with it.
bool PackageChecked(TInstallRun& run) {
  TSetupDialogs& d = run.dialogs;
  uint64_t bytes = PackageVerifyBytes(run.ctx.package);
  bool shown = bytes >= kShownCheckBytes;
  if (shown) {
    d.Windows().ProgressShow(true);
    d.Windows().ProgressEnableCancel(false);
    d.SetProgressRange(bytes);
    d.ResetProgress();
  }
  auto step = [&](uint64_t checked) { CheckStep(checked, d); };
  bool intact = PackageVerify(run.ctx.package, shown ? TPackStep(step) : TPackStep());
  if (shown) {
    d.ResetProgress();
    d.Windows().ProgressShow(false);
  }
  if (intact) return true;
  run.outcome = runDamaged;
  d.ShowSetupMessage(kSetupErrorCaption, kDamagedPackageText, dlgIconExclamation, btnsOk);
  return false;
}

void NoteSelectedFile(TInstallRun& run) { run.farFiles.push_back(RecordText(run.item.record, "Name")); }

// The target drive holds the selected files; the backups that must be copies
// (files on another volume than the temporary folder) fit where they go.
// (The run folder's base is asked once: each asking checks the process's
// rights and the run root, which cost as much as a file's copy.)
bool SpaceEnough(TInstallRun& run) {
  run.farFiles.clear();
  EachSelectedItem(run, "FILES", NoteSelectedFile);
  std::string base = RunTempBase(run.ctx);
  const std::string baseRoot = FsRootPart(base);
  run.farFiles.erase(std::remove_if(run.farFiles.begin(), run.farFiles.end(),
                                    [&](const std::string& name) { return TxtSame(FsRootPart(name), baseRoot, 0); }),
                     run.farFiles.end());
  uint64_t copies = BackupCopyBytes(run.farFiles, base);
  run.farFiles.clear();
  bool sameDrive = TxtSame(FsRootPart(base), FsRootPart(GetVariable(run.ctx, "@T")), 0);
  if (run.freeSpace < run.totalSize + (sameDrive ? copies : 0)) return false;
  uint64_t total = 0, free = 0;
  return sameDrive || copies == 0 || !FsDiskSpace(base, total, free) || free >= copies;
}

// Why the target folder cannot be made (empty: it can, as far as can be told
// without making it): its drive is missing, or a file stands where it or a
// folder on the way to it goes. The nearest part that is there decides.
std::string TargetFolderProblem(const std::string& target) {
  std::string root = FsRootPart(target);
  if (root.empty() || !FsAttrMatch(root.back() == '\\' ? root : root + "\\", fsMaskFolder))
    return "the drive " + root + " does not exist";
  for (std::string part = target; part.size() > root.size(); part = FsDirPart(part)) {
    TxtStripRun(part, -1, '\\', fndBackward);
    if (part.size() <= root.size()) break;
    DWORD attr = GetFileAttributesW(FsWidePath(part).c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) continue;
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return std::string();
    return part + " is a file, not a folder";
  }
  return std::string();
}

// A target folder that cannot be made has its own message (not the free
// space's question), logged, and ends the run with 1603.
bool TargetFolderMakeable(TInstallRun& run) {
  std::string target = GetVariable(run.ctx, "@T");
  std::string problem = TargetFolderProblem(target);
  if (problem.empty()) return true;
  DiagLogLine("the target folder cannot be made: " + target + ": " + problem);
  run.dialogs.ShowSetupMessage(kSetupErrorCaption, TargetFolderText(target, problem), dlgIconExclamation, btnsOk);
  run.dialogs.EndRun(exitFailed);
  return false;
}

}  // namespace

std::string InstallLogPath(const TInstallRun& run) {
  if (!run.logPath.empty()) return run.logPath;
  return GetVariable(run.ctx, "@T") + "\\Instlog.lsl";
}

void RunExecuteList(TInstallRun& run) {
  WalkInstallList(run, "EXECUTE", [&](TInstallRun& r) {
    if (run.executeItem) run.executeItem(r);
  });
}

bool RunInstall(TInstallRun& run) {
  run.Resume();
  bool logWritten = true;
  if (!run.ctx.testFlag) {
    if (!PerUserRecordsAllowed(run)) return false;
    if (!TargetFolderMakeable(run)) return false;
    if (!SpaceEnough(run) && run.dialogs.AskNotEnoughSpace() != dlgYes) return false;
    if (!PackageChecked(run)) return false;
    if (!JournalBegun(run)) return false;
    // The programs that hold files to replace, before anything changes.
    FindFileHolders(run);
    StartRun(run);
    InstallLists(run);
  }
  if (run.ctx.testFlag || !run.Stopped()) RunExecuteList(run);
  if (!run.ctx.testFlag) {
    // The records as this run made them, before the previous run's are merged in.
    std::string runLog = run.log.Text();
    if (run.Stopped())
      RollBackRun(run);
    else
      logWritten = CompleteRun(run, runLog);
    // A run kept without its log (Skip) is complete too.
    run.journal.Commit();
    // An undone run took its operations for the restart back.
    if (run.Stopped()) run.waitingFiles.clear();
    LogWaitingFiles(run);
    EndFileHolders(run);
    run.dialogs.ResetProgress();
    run.dialogs.Windows().ProgressShow(false);
    RemoveRunTempDir(run);
  }
  if (!run.Stopped()) run.outcome = runCompleted;
  if (run.outcome == runCompleted && logWritten) SetVariable(run.ctx, "@SETUPRESULT", "0");
  LogRunTotals(run);
  return run.outcome == runCompleted;
}

#endif
