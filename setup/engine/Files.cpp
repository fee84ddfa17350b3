// engine: the FILES list: one payload file from the package to its target.
#include "FileCopy.h"
#include "EarlierFiles.h"
#include "FilesInUse.h"
#include "Owned.h"
#include "ProtectedFolder.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "PathRules.h"
#include "TimeUt.h"
#include "Package.h"
#include "Sha256.h"

namespace {

// The file's time stamp: "Time" as local wall-clock time, its text for the
// log; without "Time" (or with numbers that form no date) the current time's
// text and no stamp.
void ReadItemTime(TFileCopy& copy, const std::string& timeText, std::string& logText) {
  copy.hasTime = false;
  if (!timeText.empty()) {
    SYSTEMTIME fields = TimeParse(timeText);
    FILETIME local;
    if (SystemTimeToFileTime(&fields, &local)) {
      copy.hasTime = true;
      copy.time = local;
      logText = TimeFileText(local);
      return;
    }
  }
  logText = TimeNowText();
}

// Whether a file name has the 8.3 form (at most eight characters, a dot and
// at most three more, none of them blanks or characters the short form
// replaces), so that it is its own short form.
bool IsShortName(const std::string& name) {
  size_t dot = name.find('.');
  size_t base = dot == std::string::npos ? name.size() : dot;
  size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3 || (dot != std::string::npos && ext == 0)) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = (unsigned char)name[i];
    if (i == dot) continue;
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                 (c && std::string("!#$%&'()-@^_`{}~").find((char)c) != std::string::npos);
    if (!plain) return false;
  }
  return true;
}

// A failed write of the temporary file: the dialog its system error calls for.
// A full disk is reported by WriteFile as ERROR_DISK_FULL, so that code counts
// as a full disk too, and so does a run folder that could not be made.
void TempWriteFailed(TInstallRun& run, uint32_t error) {
  // Nothing reached the target: the item is no ADDED one.
  run.item.status = logSkipped;
  run.item.why = SysFailureText("its temporary copy could not be written", SysFailure(error));
  if (error == ERROR_OUTOFMEMORY) {
    run.Stop();
    run.dialogs.AskOutOfMemory();
  } else if (error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL ||
             error == ERROR_CANNOT_MAKE) {
    run.Stop();
    run.dialogs.AskDiskFull();
  } else {
    StopOnCancel(run, run.dialogs.AskFileWriteError());
  }
}

// Where the file would go and whether it is processed at all.
bool ChooseLookup(TInstallRun& run, TFileCopy& copy, const std::string& name) {
  int32_t instMode = RecordInt(run.item.record, "InstMode", 3);
  copy.namePart = FsNamePart(name);
  // (Asking the attributes first spares the far slower short-path lookup
  // for the files that are not there yet; in a folder the walk made, a name
  // it put nothing under is not asked at all.)
  const bool absent = !run.servicesOnly && KnownAbsent(run.folder, FsDirPart(name), copy.namePart);
  copy.existing = !absent && FsAttrMatch(name, 0xFFFFFFFF) ? FsShortPath(name) : std::string();
  if (!copy.existing.empty()) {
    run.item.status = logUpdated;
    copy.lookupName = FsNamePart(copy.existing);
    copy.lookupDir = FsDirPart(copy.existing);
    return (instMode & 1) != 0;
  }
  copy.lookupName = copy.namePart;
  copy.lookupDir = FsDirPart(name);
  return (instMode & 2) != 0;
}

// The target folder made and the folders for the locator.
void PrepareFolders(TInstallRun& run, TFileCopy& copy, const std::string& name) {
  copy.windowsDir = run.windowsDir;
  // One folder usually takes many files in a row: it is made (or found) once.
  std::string folder = FsDirPart(name);
  if (!TxtSame(folder, run.folder.path, 0)) run.journal.FoldersToMake(folder);
  EnterFolder(run.folder, folder);
  TxtStripRun(copy.lookupDir, -1, '\\', fndBackward);
}

// An entry of the package and the package, as the producer of a file's bytes:
// they stream from the package into the file (decoded block by block).
// The bytes are hashed on their way (the digest the log records).
// Files up to kDigestLimit carry their digest in the log; a larger one is
// told unchanged by its time, as the files of older logs are (hashing a
// 512 MB file nearly doubled its install, and the check reads it whole).
const uint64_t kDigestLimit = 16u << 20;

struct TEntrySource {
  TPackage& package;
  TPackItem item;
  TSha256 hash;
  uint64_t hashed = 0;
  TFsPut put = nullptr;  // the file being written, for the producer's time
  bool Digested() const { return hashed <= kDigestLimit; }
};

bool PutHashed(TEntrySource& source, const void* data, size_t size) {
  if (source.Digested()) {
    source.hashed += size;
    if (source.Digested()) source.hash.Add(data, size);
  }
  return source.put(data, size);
}

bool ProduceEntry(TEntrySource& source, TFsPut put) {
  source.hash = TSha256();
  source.hashed = 0;
  source.put = put;
  auto hashed = [&](const void* data, size_t size) { return PutHashed(source, data, size); };
  return PackageStream(source.package, source.item, hashed) == readOk;
}

// Writes the temporary copy; answers the system error of the failure (0 when
// written).
uint32_t TempCopyError(const TInstallRun& run, const TFileCopy& copy, TEntrySource& entry) {
  if (run.runTempDir.empty()) return ERROR_CANNOT_MAKE;  // the run's folder could not be made
  if (copy.namePart.empty()) return ERROR_INVALID_NAME;
  return FsWriteAllFromError(copy.tempFile, [&](TFsPut put) { return ProduceEntry(entry, put); },
                             fsModeReadWrite);
}

bool WriteTempCopy(TInstallRun& run, TFileCopy& copy, TEntrySource& entry) {
  copy.tempFile = run.runTempDir + copy.namePart;
  if (uint32_t error = TempCopyError(run, copy, entry)) {
    // What a failed write left (a part of the data on a full disk) goes too.
    FsDelete(copy.tempFile);
    TempWriteFailed(run, error);
    return false;
  }
  // The short form: the run folder's, taken once, and the name's, which for
  // a name of the 8.3 form is the name itself.
  copy.tempShortDir = run.runTempDirShort;
  copy.tempShortName = IsShortName(copy.namePart) ? copy.namePart
                                                  : FsNamePart(FsShortPath(copy.tempFile));
  // The temporary copy's time counts only against a file already there (the
  // installed file gets the time itself).
  if (copy.hasTime && !copy.existing.empty()) FsSetTime(copy.tempFile, copy.time, fsModeReadWrite);
  return true;
}

int32_t AskConflict(TSetupDialogs& dialogs, int32_t kind, const std::string& record) {
  switch (kind) {
    case conflictNewer:
      return dialogs.AskFileOlder();
    case conflictLanguage:
      return dialogs.AskFileLanguageDiffers();
    default:
      return dialogs.AskFileWriteProtected(record);
  }
}

const char* const kConflictNames[conflictKinds] = {
    "the installed file is newer", "the installed file has another language",
    "the installed file is read-only"};

int32_t ConflictKind(uint32_t result) {
  if (result & VIF_SRCOLD) return conflictNewer;
  if (result & (VIF_DIFFLANG | VIF_DIFFCODEPG)) return conflictLanguage;
  if (result & VIF_WRITEPROT) return conflictWriteProtected;
  return -1;
}

// A file the version services could not write (no conflict that a rule
// decides on purpose): the file-write question; Skip keeps the item out of
// the run, Cancel stops it.
void WriteFailed(TInstallRun& run, const std::string& why) {
  run.item.status = logSkipped;
  if (!run.item.why.empty()) run.item.why += ", ";
  run.item.why += why;
  int32_t answer = run.dialogs.AskFileWriteError();
  StopOnCancel(run, answer);
  run.item.why += answer == dlgCancel ? ": the run stops" : ": skipped";
}

// The services answer flags; those that stand for a Windows error are told
// with its code and text.
std::string ServicesFailure(uint32_t result) {
  const std::string what = "it could not be written (version services result " + std::to_string(result) + ")";
  const uint32_t error = (result & VIF_ACCESSVIOLATION)    ? ERROR_ACCESS_DENIED
                         : (result & VIF_SHARINGVIOLATION) ? ERROR_SHARING_VIOLATION
                         : (result & VIF_OUTOFSPACE)       ? ERROR_DISK_FULL
                         : (result & VIF_OUTOFMEMORY)      ? ERROR_OUTOFMEMORY
                                                           : 0;
  return error ? SysFailureText(what, SysFailure(error)) : what;
}

// A conflict is asked (unless answered All before) and forced on All
// or Yes. Answers the last attempt's result.
uint32_t ResolveConflict(TInstallRun& run, TFileCopy& copy, uint32_t result) {
  int32_t kind = ConflictKind(result);
  if (kind < 0) {
    WriteFailed(run, ServicesFailure(result));
    return result;
  }
  int32_t answer = run.answers[kind];
  bool remembered = answer == dlgAll;
  if (!remembered) answer = run.answers[kind] = AskConflict(run.dialogs, kind, run.item.record);
  run.item.why = std::string(kConflictNames[kind]) + ", answered " + DialogAnswerName(answer) +
                 (remembered ? " before for all" : "");
  if (answer != dlgAll && answer != dlgYes) {
    run.item.status = logSkipped;
    run.item.why += ": kept";
    return result;
  }
  run.item.status = logUpdated;
  run.item.why += ": replaced";
  // The services refuse a read-only target even when forced: a write-protected
  // file the user chose to replace loses its read-only attribute first (and
  // gets it back when it could not be replaced).
  const std::wstring target = FsWidePath(copy.target);
  DWORD attr = GetFileAttributesW(target.c_str());
  bool unprotect = kind == conflictWriteProtected && attr != INVALID_FILE_ATTRIBUTES &&
                   (attr & FILE_ATTRIBUTE_READONLY);
  if (unprotect) SetFileAttributesW(target.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
  uint32_t forced = TryInstallFile(copy, VIFF_FORCEINSTALL | VIFF_DONTDELETEOLD);
  if (unprotect && forced != 0) SetFileAttributesW(target.c_str(), attr);
  // A file the user chose to replace that stays in use waits for the restart;
  // any other failure of the forced attempt is a file that cannot be written.
  if (forced != 0 && !(TargetInUse(copy, forced) && ReplaceAtRestart(run, copy)))
    WriteFailed(run, ServicesFailure(forced));
  return forced;
}

// The locator's refusals: a file in use (unless it can wait for the
// restart: the copy then goes on and meets it), or a folder too long for its
// buffers. Nothing is copied then.
bool LocatorRefused(TInstallRun& run, uint32_t found) {
  if ((found & VFF_FILEINUSE) && CurrentInstallMode().scope == scopeCurrentUser) {
    DiagLogLine("file in use: a per-user run cannot replace it at the next restart");
    StopOnCancel(run, run.dialogs.AskFileUsedByWindows());
    return true;
  }
  if (found & VFF_BUFFTOOSMALL) {
    StopOnCancel(run, run.dialogs.AskFileWriteError());
    return true;
  }
  return false;
}

// The file at the target is kept aside before the services replace it: it
// stays at its place under a second name, since they compare the new file
// with it there and then delete it.
void KeepTargetAside(TInstallRun& run, TFileCopy& copy) { copy.backup = run.journal.BackUp(copy.target, true); }

// The services' temporary file beside the target, left while a conflict is
// asked, goes with a roll-back too.
void NoteServicesTemp(TInstallRun& run, const TFileCopy& copy, uint32_t result) {
  std::string path = ServicesTempPath(copy);
  if ((result & VIF_TEMPFILE) && !path.empty()) run.journal.Created(path);
}

// A file the earlier version installed that nobody changed since gives way
// whatever the dates say; a run the script allows to go back to an older
// version puts the older versioned files in too. A file the user changed
// keeps the usual rules.
uint32_t RetryEarlierFile(TInstallRun& run, TFileCopy& copy, uint32_t r) {
  if (!(r & VIF_SRCOLD) || !copy.targetExisted) return r;
  if (copy.olderByDate) {
    if (!EarlierFileUnchanged(run, RecordText(run.item.record, "Name"), copy.target)) return r;
    run.item.why = "unchanged since the earlier version installed it: replaced whatever the dates say";
    copy.dateRuleOff = true;
    r = TryInstallFile(copy, VIFF_DONTDELETEOLD);
    NoteServicesTemp(run, copy, r);
    if (!(r & VIF_SRCOLD)) return r;
  }
  if (!run.downgrade) return r;
  run.item.why = "the installed version is newer, AllowDowngrade: replaced";
  r = TryInstallFile(copy, VIFF_FORCEINSTALL | VIFF_DONTDELETEOLD);
  NoteServicesTemp(run, copy, r);
  return r;
}

// A failed first attempt (not one that waits for the restart): a conflict a
// rule decides (asked, after the write question for a file another program
// holds), or a file that cannot be written.
void ResolveFailure(TInstallRun& run, TFileCopy& copy, uint32_t& r) {
  if (ConflictKind(r) < 0) return WriteFailed(run, ServicesFailure(r));
  if (r & (VIF_ACCESSVIOLATION | VIF_SHARINGVIOLATION)) {
    int32_t answer = run.dialogs.AskFileWriteError();
    StopOnCancel(run, answer);
    if (answer == dlgCancel) return;
  }
  r = ResolveConflict(run, copy, r);
}

// The first attempt through the version services and its failures.
void InstallThroughServices(TInstallRun& run, TFileCopy& copy) {
  // A file that goes to the folder it was looked for in is the file found
  // there (or none); elsewhere the target itself is asked.
  copy.targetExisted = TxtSame(copy.destDir, copy.lookupDir, 0)
                           ? !copy.existing.empty()
                           : FsAttrMatch(copy.target, fsMaskPlainFile);
  if (copy.targetExisted)
    KeepTargetAside(run, copy);
  else
    run.journal.Created(copy.target);
  // The services' temporary copy in the target folder is known before it is made.
  run.journal.ServicesTemps(copy.destDir);
  uint32_t r = TryInstallFile(copy, VIFF_DONTDELETEOLD);
  NoteServicesTemp(run, copy, r);
  r = RetryEarlierFile(run, copy, r);
  if (r & (VIF_OUTOFSPACE | VIF_OUTOFMEMORY)) {
    run.Stop();
    if (r & VIF_OUTOFSPACE)
      run.dialogs.AskDiskFull();
    else
      run.dialogs.AskOutOfMemory();
  } else if (r != 0 && !(TargetInUse(copy, r) && ReplaceAtRestart(run, copy))) {
    ResolveFailure(run, copy, r);
  }
  copy.created = r == 0 && !copy.targetExisted;
  copy.installed = r == 0;
  DeleteServicesTemp(copy, r);
  // Not replaced: the file kept aside is the one at its place again.
  if (r != 0 && !copy.backup.empty()) run.journal.PutBack(copy.backup);
}

// A file that is not shared, of which no copy was found, and that the locator
// sends to its own folder has nothing to be compared with: the version
// services would only copy it twice more (into a temporary name beside the
// target and over to the target). It is written straight to its target name
// with its time. Answers false when it was not: a file has appeared there
// meanwhile, or the write failed (the services then meet the same problem
// and report it as they do for every other file).
bool WriteNewFile(TInstallRun& run, TFileCopy& copy, bool shared, TEntrySource& entry) {
  if (run.servicesOnly || shared || !copy.existing.empty() || copy.namePart.empty() ||
      !TxtSame(copy.destDir, copy.lookupDir, 0))
    return false;
  run.journal.Created(copy.target);
  auto produce = [&](TFsPut put) { return ProduceEntry(entry, put); };
  if (!FsWriteNewFrom(copy.target, produce, copy.hasTime ? &copy.time : nullptr)) return false;
  if (copy.attributes != 0) SetFileAttributesW(FsWidePath(copy.target).c_str(), (DWORD)copy.attributes);
  copy.created = true;
  copy.installed = true;
  copy.straight = true;
  return true;
}

// The locator's answer: known for a new file that is not shared and whose
// name the Windows and system folders (listed at the walk's first such file)
// do not hold; else asked.
uint32_t Locate(TInstallRun& run, TFileCopy& copy, bool shared) {
  if (run.servicesOnly || shared || !copy.existing.empty()) return LocateFile(copy, shared);
  if (!run.locator.tried) ListLocatorFolders(run.locator, run.windowsDir);
  if (!LocatorAnswerKnown(run.locator, copy.namePart, copy.lookupDir.size()))
    return LocateFile(copy, shared);
  return LocatedInOwnFolder(copy);
}

// Why a file went the way it went, when no conflict said it.
void NoteCopyResult(TInstallRun& run, const TFileCopy& copy) {
  if (!run.item.why.empty()) return;
  run.item.why = copy.created ? "new file" : copy.targetExisted ? "the installed file is not newer: replaced"
                                                                : "installed";
}

// The located file's way to its target: written straight when it is new, or
// through a temporary copy and the version services. Answers whether a
// target was reached (a failed temporary write reaches none).
bool InstallLocated(TInstallRun& run, TFileCopy& copy, bool shared, TEntrySource& entry) {
  if (LocatorRefused(run, Locate(run, copy, shared)) || WriteNewFile(run, copy, shared, entry)) return true;
  if (!WriteTempCopy(run, copy, entry)) return false;
  {
    // Held, shared for reading only, until the services have copied it.
    TOwnedHandle held(FsHoldFile(copy.tempFile));
    InstallThroughServices(run, copy);
  }
  FsDelete(copy.tempFile);
  return true;
}

// A shared library is logged under its real path and counted.
void CountShared(TInstallRun& run, const TFileCopy& copy) {
  std::string longTarget = FsLongPath(copy.target);
  if (longTarget.empty()) longTarget = copy.target;
  run.item.status = logAdded;
  PutRecordField(run.item.statusRec, "Name", longTarget);
  PutRecordField(run.item.removalRec, "Name", longTarget);
  CountSharedFile(run, longTarget, +1);
}

}  // namespace

void InstallFiles(TInstallRun& run) {
  for (int32_t& answer : run.answers) answer = 0;
  // The Windows folder for the locator: @W in its short form, without
  // trailing backslashes; the same for every file.
  run.windowsDir = FsShortPath(GetVariable(run.ctx, "@W"));
  TxtStripRun(run.windowsDir, -1, '\\', fndBackward);
  run.folder = TMadeFolder();
  run.locator = TLocatorFolders();
  run.dialogs.SetProgressTextKey("TextFile");
  WalkInstallList(run, "FILES", InstallFileItem);
}

void InstallFileItem(TInstallRun& run) {
  ResetItem(run);
  const std::string& rec = run.item.record;
  const std::string name = RecordText(rec, "Name");
  // A per-user install uses no shared counts: its shared files are private
  // files of the product.
  const bool shared = RecordBool(rec, "Shared", false) && CurrentInstallMode().scope != scopeCurrentUser;
  TFileCopy copy;
  copy.attributes = RecordInt(rec, "Attributes", 0);
  PutRecordField(run.item.statusRec, "Name", name);
  PutRecordField(run.item.removalRec, "Name", name);
  std::string timeText;
  ReadItemTime(copy, RecordText(rec, "Time"), timeText);
  PutRecordField(run.item.statusRec, "Time", timeText);

  SetVariable(run.ctx, "@INSTITEM", name);
  if (run.dialogs.ShowProgressItem()) run.Stop();
  run.dialogs.StepProgress(RecordSize(rec, "Size"));

  TEntrySource entry{run.ctx.package, PackageFind(run.ctx.package, RecordText(rec, "Pack id"))};
  bool located = false;
  if (FsCanonicalPath(name).empty()) {
    // A name that is no full path once expanded has no place to go.
    WriteFailed(run, "the name is no full path");
  } else if (!entry.item.Found()) {
    run.item.status = logCorrupted;
    run.item.why = "no such entry in the package";
    StopOnCancel(run, run.dialogs.AskFileCorrupted());
  } else if (ChooseLookup(run, copy, name)) {
    PrepareFolders(run, copy, name);
    located = InstallLocated(run, copy, shared, entry);
    // A later file of this name asks the locator (this one may be in one of
    // its folders now) and the file system.
    if (located) NoteInstalledName(run.locator, copy.namePart);
    NotePut(run.folder, FsDirPart(name), copy.namePart, copy.straight);
    if (located) NoteCopyResult(run, copy);
  } else {
    run.item.why = "not copied: InstMode leaves it";
  }

  if (!run.Stopped() && shared && located && !copy.target.empty() &&
      (run.item.status == logAdded || run.item.status == logUpdated))
    CountShared(run, copy);
  // The digest tells a later update whether the file is still as installed.
  if (copy.installed && !run.Stopped() && entry.Digested())
    PutRecordField(run.item.statusRec, "Digest", entry.hash.FinishHex());
  if (run.item.status == logAdded) run.item.removal = logUninstall;
  if (RecordBool(rec, "LogWritten", true)) {
    AppendStatusRecord(run, "Files");
    AppendRemovalRecord(run, "Files");
  }
  // The target as the log shows it: its long form (the locator answers
  // short ones). Every short form holds a "~"; only such a path is looked up
  // (under Wine a look-up reads each folder on the way, once per file).
  std::string longTarget =
      copy.target.find('~') == std::string::npos ? copy.target : FsLongPath(copy.target);
  LogItemDecision(run, "file", copy.target.empty() ? name : longTarget.empty() ? copy.target : longTarget);
}

#endif
