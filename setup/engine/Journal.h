// Journal: what an install run has changed so far, kept on the disk, so that
// the run can be undone even when its process dies or the machine goes off.
//
// The run writes one step (support/formats/RunJournal.h) before each change it
// makes (flushed to the disk before each change to what the machine had): a
// file it is about to create, a file it moves
// aside before replacing or removing it (its backup), a registry value or a
// shared-library count it is about to write. The journal file lies in the
// run's private folder; the machine knows it through a value under
// 'HKEY_LOCAL_MACHINE\Software\Quav Setup\Run journals' for an elevated or
// all-users run (whose private folder is a protected one, support/
// ProtectedFolder.h, below the machine's run root "<Windows>\Temp\Quav
// Setup"), or the same key of HKEY_CURRENT_USER for a per-user run (whose
// folder is in the user's %TEMP%), named after the folder, holding the
// journal's path. The value lies in the process's own registry view whatever
// the product's architecture, and is deleted in the view it was read from.
//
// Backups go into the folder "Backup" of the run's private folder, each in a
// numbered folder of its own under its own name: moved there (a rename: the
// file keeps its bytes, times and attributes), or a second name of the file
// (a hard link) where it must stay in place until it is replaced, or copied
// where neither can work (another volume). The
// journal notes the original's attributes and times, and a roll-back gives
// them back.
//
// A completed run writes its commit line (on the disk before anything
// after it): from then on nothing is undone. What the end does after the
// commit (the registration an update replaces, the version services'
// temporary copies, the backups, the run folder with everything in it) is
// done by the run, or by the next start that finds the commit. A stopped run
// undoes the journal's steps, last first, then ends it: its value goes, then
// its files and its run folder. A run folder that no value names any more
// (a run or a clean-up killed after its value went) is removed by the next
// start of its scope. At start-up, the journals of runs that never ended
// are undone the same way before anything else happens, each once: its
// machine value goes when it has been undone, and an undo broken off is
// started again from the start (every step sets things to what they were).
//
// A start trusts only the journals of its own kind of run: an elevated or
// all-users start reads only the machine's values, and only those naming a
// journal of a protected folder right below the machine's run root; a
// per-user start reads only the user's values naming a journal of a folder
// right below the user's %TEMP%. Each step is checked before anything is
// undone: the run's folder step names the journal's own folder, a backup lies
// in that folder's "Backup", and a per-user journal names no machine folder,
// no machine key and no shared count. A journal that fails is not undone at
// all; its value goes, and the diagnostic log says why.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Owned.h"
#include "RunJournal.h"
#include "SysResult.h"

// The journal file's name in its run folder ("Journal.qvj"), and the prefix
// of a run folder's name ("QVS", then eight hexadecimal digits and ".tmp").
extern const char kJournalFileName[];
extern const char kRunFolderPrefix[];

// The journal of a running install (on Windows; elsewhere an empty shell, so
// that the run's state builds everywhere).
class TRunJournal {
 public:
  TRunJournal() = default;
  TRunJournal(const TRunJournal&) = delete;
  TRunJournal& operator=(const TRunJournal&) = delete;
  ~TRunJournal();

  // Starts the journal in the run's private folder (with a trailing
  // backslash); a failure keeps the Windows error of the step that failed
  // (and leaves no journal: a run must not start without one).
  TSysResult Begin(const std::string& runFolder);
  bool Active() const;

  // A file about to be created where none is.
  void Created(const std::string& path);
  // Notes the missing folders of the chain up to folder, outermost first,
  // before the caller makes them; a roll-back removes them again when empty.
  void FoldersToMake(const std::string& folder);
  // FoldersToMake, then makes them (FsForceDirs).
  bool MakeFolders(const std::string& folder);
  // Keeps the plain file at path aside: moved (a copy where it cannot be
  // moved), or, with inPlace, linked under the backup's name while the file
  // stays where it is (a copy where no link can be made): for a replacement
  // that must still find the file at its place, such as the version
  // services', which compare the new file with it and then delete it. Answers
  // the backup's path; empty when there is no such file or nothing could be
  // kept (the file is then where it was).
  std::string BackUp(const std::string& path, bool inPlace = false);
  // Puts a backup taken by BackUp back at once: its file was not replaced.
  void PutBack(const std::string& backup);
  // A registry value about to be written; existed: a value was there, with
  // that type and data text.
  void Value(const std::string& fullKey, const std::string& name, bool existed,
             const std::string& type, const std::string& data);
  // A new file about to be written beside target and handed to the system
  // to replace it at the next restart.
  void Scheduled(const std::string& source, const std::string& target);
  // A shared-library count about to change from before (0: no value).
  void Count(const std::string& path, int32_t before);
  // The version services are about to make their temporary copies
  // ("ver*.tmp") in folder: the first time for the folder in the run, the
  // copies already there are noted; the undo and the end of the run delete
  // the others.
  void ServicesTemps(const std::string& folder);
  // A registry key (the full key text) that goes when the run has committed.
  void OutdatedKey(const std::string& fullKey);

  // The run completed: its commit line reaches the disk, then the end's work
  // (FinishJournalSteps), then the journal ends.
  void Commit();
  // The run stopped: every step is undone, last first; then the journal ends.
  void RollBack();

 private:
  void Add(const TJournalStep& step);
  void End();
  std::string LongForm(const std::string& path);

#ifdef _WIN32
  TOwnedHandle file_;      // the journal file while it is written
#endif
  std::string folder_;     // the run's private folder
  std::string path_;       // the journal file
  std::string backupDir_;  // folder_ + "Backup\"
  std::vector<TJournalStep> steps_;
  std::vector<std::string> tempFolders_;  // the folders of ServicesTemps so far
  uint32_t backups_ = 0;
  std::string shortDir_, longDir_;  // the last folder's form as given and its long form
};

#ifdef _WIN32
#include <windows.h>

// Undoes the steps, last first: created files deleted, created folders
// removed when empty, backups moved back over what stands at their place (with
// their times and attributes), registry values and counts set to what they
// were; each change in the diagnostic log. A step whose backup is not there
// (never taken, or put back) does nothing.
void UndoJournalSteps(const std::vector<TJournalStep>& steps);
// Moves a backup back over what stands at its place (the new file), with the
// original's times and attributes. A backup that is not there was never
// taken or is back already: false.
bool UndoBackup(const TJournalBackup& step);
// What the end of a committed run does after its commit, in the run or at
// the next start (each step once more changes nothing): the outdated keys
// deleted, the version services' temporary copies the run left deleted.
void FinishJournalSteps(const std::vector<TJournalStep>& steps);
// The names of the services' temporary copies ("ver*.tmp") in folder.
std::vector<std::string> ServicesTempNames(const std::string& folder);
// Deletes the services' temporary copies in the step's folder that it does
// not name.
void DeleteServicesTemps(const TJournalServicesTemps& step);
// Deletes what a journal leaves after its steps were undone or finished:
// the journal file, its backups and the run folder with everything in it
// (its temporary copies; nothing is followed through a link).
void RemoveJournalFiles(const std::vector<TJournalStep>& steps, const std::string& journalPath);
// Removes the folder and everything in it, through handles checked to be at
// their paths (a link inside is removed itself, never followed); what
// cannot go (a file held open) stays.
void RemoveRunFolder(const std::string& folder);

// Where the journals of a kind of run are named and lie.
struct TJournalScope {
  HKEY root = HKEY_LOCAL_MACHINE;  // the root of the journals' values
  std::string runRoot;             // the folder holding the runs' folders, with a trailing backslash
  bool machine = true;             // the runs' folders are protected ones
};
// The folder the machine's run root is made in: ProtectedFolderBase() unless
// set here (code only, never from outside input: tests put it on a small
// disk). The empty text goes back to the default.
void SetMachineRunBase(const std::string& base);

// The scope of the process: elevated or installing for all users: the
// machine's values and run root (made when missing, empty when it cannot be
// made or is not protected); else the user's values and %TEMP%.
TJournalScope ProcessJournalScope();
// Why the journal a value names may not be undone in the scope: its place or
// the first step that reaches outside its run; empty when it may.
std::string JournalRefusal(const TJournalScope& scope, const std::string& journalPath,
                           const std::string& valueName, const TJournal& journal);

// Undoes the journals of the scope's runs that never ended, each once
// (a journal that holds its commit is finished instead); a journal still
// held open by its running install is left alone. Then removes the run
// folders of the scope's run root that no value names (RemoveOrphanRunFolders).
// Answers the paths of the journals undone.
std::vector<std::string> RecoverInterruptedRuns(const TJournalScope& scope);
// The run folders of the scope's run root (named as MakeRunTempDir names
// them) that no journal value names and whose journal, if any, no running
// install holds: removed with everything in them.
void RemoveOrphanRunFolders(const TJournalScope& scope);

// The bytes of the files at the paths that a backup would have to copy: those
// on another volume than the folder.
uint64_t BackupCopyBytes(const std::vector<std::string>& paths, const std::string& folder);
#endif

#ifdef _WIN32
// The machine's value naming a journal: written when a run starts, deleted
// when its journal has ended or been undone.
struct TJournalPointer {
  HKEY root;
  std::string name;  // the run folder's name
  std::string path;  // the journal file
  REGSAM view = 0;   // the registry view it lies in (0: the process's own)
};
// Writes the value under root (ProcessJournalScope's when null), in the
// process's own view.
TSysResult JournalPointerSet(const std::string& name, const std::string& path, TJournalPointer& pointer,
                             HKEY root = nullptr);
// Deletes the value in its view, and the key when it is left empty.
void JournalPointerDelete(const TJournalPointer& pointer);
// The values under root, in both registry views (a 64-bit product's run of
// an earlier version wrote them in the 64-bit one).
std::vector<TJournalPointer> JournalPointers(HKEY root);
#endif
