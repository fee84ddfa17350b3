// engine: the install engine: the install run over the script's lists
// FILES, REGISTER, MENU and EXECUTE and the install log it builds; a
// stopped run is rolled back through its journal (Journal.h).
//
//   Walk.cpp        the shared list walk and the item state
//   LogBuild.cpp    the log being built, its appends and its text
//   LogWrite.cpp    merge with a previous log, uninstaller texts, writing the log
//   UninstallTexts.cpp the uninstaller's built-in texts (UninstallTexts.h)
//   Files.cpp       file items
//   FileCopy.cpp    the copy attempt through the version services
//   LocatorFolders.cpp the locator's answer for new files, from listed folders
//   MadeFolder.cpp  the folder the walk made, whose files it knows
//   FilesInUse.cpp  the holders of files in use, and replacing at the next restart
//   SharedCounts.cpp shared-library counts
//   Registry.cpp    registry items
//   Links.cpp       shortcut items
//   Dropped.cpp     an update's removal of what the new version left out
//   EarlierFiles.cpp the earlier installation's files, unchanged or not
//   Run.cpp         the install run
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Dialogs.h"
#include "FileHolders.h"
#include "FuncRef.h"
#include "InstallLog.h"
#include "LocatorFolders.h"
#include "MadeFolder.h"
#include "Journal.h"
#include "Script.h"
#include "SysResult.h"
#include "Package.h"

// The log being built. Records are appended to their lists in place; the log
// text (a section/key text) is brought up to date from them whenever it is
// asked for, writing each list with the key store once. The text is the same
// as if every append had read the list, added the record and written the list
// back, in the order of the appends.
class TInstallLog {
 public:
  // The log := header; no lists.
  void Start(const std::string& header);
  // Adds CR LF 0x22 record to list (Files, Registers, Links) of the section.
  void Append(int32_t section, const std::string& list, const std::string& record);
  // The log text with every list written into it.
  std::string& Text();

 private:
  std::string text_;
  TLogLists lists_;  // appended since the last flush
};

// One item of a list while it is processed.
struct TInstallItem {
  std::string record;      // the record, expanded
  TLogSection status = logAdded;  // logAdded .. logOld
  TLogSection removal = logNone;  // logNone, logUninstall or logUninstallReg
  std::string statusRec;   // the two log records of the item
  std::string removalRec;
  std::string why;         // what decided the status, for the diagnostic log
};

// The update state (published once as @UPDATESTATE).
enum TUpdateState : int32_t {
  updNotInstalled = -1,  // earlier products named, none installed, no key of our own
  updNone = 0,           // no earlier installation found
  updNoUpdate = 1,       // found with NONE: this product goes into another folder
  updReplace = 2,        // found with REPLACE: update it, removing its shortcuts
  updAppend = 3,         // found with APPEND: update it
  updAbort = 4,          // found with ABORT: a conflicting product
};

// How an install run stands. A run goes on until something stops it (a
// cancel, a failure: what it did is rolled back) or it ends completed; a
// package that fails its check ends it damaged before it writes anything.
enum TRunOutcome : int32_t {
  runGoing,
  runStopped,
  runCompleted,
  runDamaged,  // the package failed its check: the run wrote nothing, the program ends
};

struct TInstallRun;
// What a list walk does with its current item: a function or a lambda with
// what it needs captured, referred to for the time of the walk.
using TInstallProc = TFuncRef<void(TInstallRun& run)>;
// A hook the run keeps (and owns) for as long as it is set.
using TInstallHook = std::function<void(TInstallRun& run)>;

// The three conflict kinds of a file whose answer is remembered.
enum : int32_t { conflictNewer, conflictLanguage, conflictWriteProtected, conflictKinds };

struct TInstallRun {
  explicit TInstallRun(TSetupDialogs& dialogs);

  TSetupContext& ctx;
  TSetupDialogs& dialogs;

  // ---- set before the run (wizard and previous-installation check) ----
  uint64_t totalSize = 0;      // bytes of the selected files
  uint64_t freeSpace = 0;      // free bytes on the target drive
  std::string previousLog;     // text of the log of an earlier installation, or empty
  std::string logPath;         // where the log goes; empty: «@T»\Instlog.lsl
  TUpdateState updateState = updNone;  // updReplace: the earlier shortcuts are removed first
  bool shortcutsOff = false;   // the shortcut page's opt-out box is checked
  // The programs to run: called with each selected EXECUTE item (also in a
  // test run), and once when a run starts to clear the program lists.
  TInstallHook executeItem;
  TInstallHook resetPrograms;
  // Who is asked which programs hold the files the run replaces (null: the
  // system's Restart Manager).
  TFileHolderPort* holders = nullptr;
  // Every file asked of the file system and through the locator and the
  // version services, with none of the shortcuts for new files (the reference
  // the shortcuts are tested by).
  bool servicesOnly = false;

  // ---- the run ----
  TRunOutcome outcome = runGoing;
  // A stopped run walks no further item; Stop() stops it, Resume() clears it.
  bool Stopped() const { return outcome == runStopped; }
  void Stop() { outcome = runStopped; }
  void Resume() { outcome = runGoing; }
  TInstallLog log;
  TInstallItem item;
  int32_t answers[conflictKinds] = {0, 0, 0};
  std::string runTempDir;  // this run's own temporary folder, with a trailing backslash
  std::string runTempDirShort;  // its short form, with a trailing backslash
  std::string windowsDir;  // the FILES walk's Windows folder for the file locator
  TMadeFolder folder;      // the folder of the previous file, made by the walk or not
  TLocatorFolders locator;  // the names of the locator's folders, listed once per FILES walk
  // The registration's fingerprint vouches for the previous log (as read).
  bool previousTrusted = false;
  // The previous log's status records of files by name (EarlierFiles.h).
  std::unordered_map<std::string, std::string> earlierFiles;
  // The script allows this run to install an older version over a newer one.
  bool downgrade = false;
  // "Name=" + path of every file of the previous removal list, ASCII upper case.
  std::unordered_set<std::string> previousFiles;
  int32_t itemCounts[logSectionCount] = {};  // items logged per status, for the totals
  // The run's journal and the backups of what it replaced or removed: the
  // one record of what a roll-back undoes.
  TRunJournal journal;
  // What was done with the holders of the files (closeNot: nothing to
  // restart), and the targets that wait for the next restart.
  TCloseChoice closeChoice = closeNot;
  std::vector<std::string> waitingFiles;
  // FILES names that lie on another volume than the temporary folder, for
  // the free-space check (filled by it).
  std::vector<std::string> farFiles;
};

// ---- the list walk ----
// Calls handler for each selected item of the section's "List" (its
// "Groups" share a name with @GROUPS), expanded and made the current record,
// while the stop flag is clear; waiting window messages are handled before
// each item.
void WalkInstallList(TInstallRun& run, const std::string& section, TInstallProc handler);
// Whether one of the item's "Groups" (";"-separated) is among the selected ones.
bool ItemSelected(const std::string& item, const std::string& selected);
// Where the completed run writes its log: the run's log path, else «@T»\Instlog.lsl.
std::string InstallLogPath(const TInstallRun& run);
// The same walk without handling window messages, for a look at the list
// before the run.
void EachSelectedItem(TInstallRun& run, const std::string& section, TInstallProc handler);
// Status 0, no removal, empty records (the current record stays).
void ResetItem(TInstallRun& run);
// Sets a field of a log record (fields stay in the order first set).
void PutRecordField(std::string& record, const std::string& field, const std::string& value);
// The item's line in the diagnostic log: kind, what it names (never the
// values it writes: they may be what the user typed), its package entry, its
// status and why; counted for the run's totals.
void LogItemDecision(TInstallRun& run, const char* kind, const std::string& what);
// Appends the item's status record under list in its status section.
void AppendStatusRecord(TInstallRun& run, const std::string& list);
// Appends the item's removal record under list in its removal section.
void AppendRemovalRecord(TInstallRun& run, const std::string& list);
// A Skip leaves the stop flag as it is (a confirmed cancel stays in force);
// Cancel sets it.
void StopOnCancel(TInstallRun& run, int32_t answer);
// The ASCII upper-case form of a text, the key of the run's path sets.
std::string UpperKey(const std::string& text);
// A record field read as a boolean ("True"/"False"/"1"/"0").
bool RecordBool(const std::string& record, const std::string& field, bool def);

// ---- the lists ----
void InstallFiles(TInstallRun& run);
void InstallFileItem(TInstallRun& run);
void CountSharedFile(TInstallRun& run, const std::string& path, int32_t delta);
// The system's shared count of path (0: none).
int32_t SharedFileCount(const std::string& path);
// Lowers the count (count, its value now) by one, journaled; at 0 the value goes.
void LowerSharedCount(TInstallRun& run, const std::string& path, int32_t count);
void InstallRegisters(TInstallRun& run);
void InstallRegisterItem(TInstallRun& run);
void InstallLinks(TInstallRun& run);
// Shortcuts are made unless the shortcut page offers its opt-out box and the
// user ticked it.
bool ShortcutsWanted(const TInstallRun& run);
// Whether the run makes a shortcut inside the start-menu folder (@SMFOLDER):
// shortcuts wanted and a selected MENU record there. Only then need that
// folder be a valid one.
bool RunMakesMenuFolderLinks(TInstallRun& run);
void InstallLinkItem(TInstallRun& run);
// The EXECUTE list through the run's executeItem hook.
void RunExecuteList(TInstallRun& run);

// ---- the run and its log ----
// Answers whether the run completed (run.outcome runCompleted).
bool RunInstall(TInstallRun& run);
// A per-user run (the process's scope) only when no selected FILES record
// targets a machine folder and no REGISTER record writes under
// HKEY_LOCAL_MACHINE; otherwise the first such record is named in a message
// and the answer is false. Writes nothing. Any other run: true.
bool PerUserRecordsAllowed(TInstallRun& run);
void MergePreviousList(TInstallRun& run, const std::string& list);
void CopyUninstallTexts(TInstallRun& run);
// Replaces every occurrence of from (not empty) by to, left to right; the
// replacements are not searched again.
void ReplaceAllText(std::string& text, const std::string& from, const std::string& to);
// At start-up: undoes the runs that never ended (their journals) and then
// says so in DLG_RUNRESTORED.
void RecoverInterruptedSetup(TSetupDialogs& dialogs);
// The folder below which MakeRunTempDir makes a run's folder.
std::string RunTempBase(const TSetupContext& ctx);
// The name the new install log is written under beside logPath (its name
// and ".new") until it takes logPath's place.
std::string InstallLogFreshPath(const std::string& logPath);
// Writes the log text at fresh (InstallLogFreshPath; a new file being
// read-only), on the disk before it answers; the cause of a failure.
TSysResult WriteInstallLogBeside(const std::string& fresh, const std::string& text);
// Puts the log written at fresh in place of the one at logPath (replaced in
// one rename); the cause of a failure (the old log is then as it was).
TSysResult PutInstallLogInPlace(const std::string& fresh, const std::string& logPath);
// A new folder of the system temporary folder under a name no other folder
// has, with a trailing backslash (empty when none could be made): only this
// run uses it, so nobody can have put a file where it writes one.
std::string MakeRunTempDir(const TSetupContext& ctx);
