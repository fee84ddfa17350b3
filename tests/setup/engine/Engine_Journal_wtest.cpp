// The run journal on the machine: files moved aside come back byte for byte
// with their times and attributes after the new files at their places went;
// created files and the folders they made go; registry values and shared
// counts get their old values; a completed run keeps the new state and no
// backups; a run whose process died is undone at the next start, once; a
// journal whose last line was cut off is undone up to that line.
#include <gtest/gtest.h>

#include "DiagLog.h"
#include "EngineKit.h"
#include "Journal.h"
#include "RestartOps.h"

namespace {

using engine::Exists;
using engine::MakeFile;
using engine::ReadBytes;

const char kPointerKey[] = "Software\\Quav Setup\\Run journals";

// Bytes (all of them), attributes and last-write time of a file: what a
// restored file must show again.
std::string FileState(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return path + " gone";
  return path + " attr " + std::to_string(d.dwFileAttributes) + " written " +
         std::to_string(d.ftLastWriteTime.dwLowDateTime) + ":" + std::to_string(d.ftLastWriteTime.dwHighDateTime) +
         " bytes " + ReadBytes(path);
}

int PointerCount() {
  int n = 0;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY key;
    if (RegOpenKeyExA(root, kPointerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    n += (int)values;
    RegCloseKey(key);
  }
  return n;
}

class Journal : public ::testing::Test {
 protected:
  std::string base, app, run, keys, fullKeys, lib;

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    base = std::string(engine::kRoot) + "\\journal-" + name;
    app = base + "\\App";
    run = base + "\\Run\\";
    keys = std::string(engine::kTestKeys) + "\\Journal" + name;
    fullKeys = "HKEY_CURRENT_USER\\" + keys;
    lib = app + "\\shared.dll";
    CleanUp();
    FsForceDirs(run);
    MakeFile(app + "\\a.txt", "version 1 of a", "2001/01/15 10:00:00");
    MakeFile(app + "\\ro.txt", std::string("read-only\0bytes", 15), "2002/02/16 11:30:00");
    SetFileAttributesA((app + "\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MakeFile(app + "\\Menu\\Old.lnk", "old shortcut", "2003/03/17 12:00:00");
    machine::SetText(keys, "Old", "old value");
    machine::SetSharedCount(lib, 2);
  }
  void TearDown() override { CleanUp(); }
  // The runs of these tests: folders of base, named under the machine's key.
  TJournalScope Scope() const {
    TJournalScope scope;
    scope.runRoot = base + "\\";
    return scope;
  }
  void CleanUp() {
    engine::RemoveTree(base);
    engine::DeleteTree(HKEY_CURRENT_USER, keys);
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, machine::kSharedDlls, lib.c_str());
  }

  std::string Machine() {
    std::string text = engine::SnapshotKeys(HKEY_CURRENT_USER, keys) + "count " +
                       std::to_string(machine::SharedCount(lib)) + "\n";
    for (const char* f : {"\\a.txt", "\\ro.txt", "\\Menu\\Old.lnk", "\\New\\Deep\\n.txt"})
      text += FileState(app + f) + "\n";
    return text + (Exists(app + "\\New") ? "New there\n" : "New gone\n");
  }

  // What an update does, each change after its step: a.txt and ro.txt
  // replaced, Old.lnk removed, a new file in new folders, a value changed
  // and one added, the count raised.
  void Update(TRunJournal& j) {
    for (const char* f : {"\\a.txt", "\\ro.txt"}) {
      std::string backup = j.BackUp(app + f);
      ASSERT_FALSE(backup.empty()) << f;
      EXPECT_FALSE(Exists(app + f));
      MakeFile(app + f, "version 2");
    }
    ASSERT_FALSE(j.BackUp(app + "\\Menu\\Old.lnk").empty());
    RemoveDirectoryA((app + "\\Menu").c_str());
    EXPECT_EQ(j.BackUp(app + "\\none.txt"), "");
    ASSERT_TRUE(j.MakeFolders(app + "\\New\\Deep\\"));
    j.Created(app + "\\New\\Deep\\n.txt");
    MakeFile(app + "\\New\\Deep\\n.txt", "new");
    j.Value(fullKeys, "Old", true, "TEXT", "old value");
    machine::SetText(keys, "Old", "new value");
    j.Value(fullKeys + "\\Sub", "Added", false, "", "");
    machine::SetText(keys + "\\Sub", "Added", "x");
    j.Count(lib, 2);
    machine::SetSharedCount(lib, 3);
  }
};

TEST_F(Journal, RollBackPutsEverythingBackAndLeavesNoJournal) {
  const std::string before = Machine();
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    EXPECT_EQ(PointerCount(), 1);
    Update(j);
    if (HasFatalFailure()) return;
    EXPECT_NE(Machine(), before);
    j.RollBack();
  }
  EXPECT_EQ(Machine(), before);
  EXPECT_EQ(PointerCount(), 0);
  EXPECT_EQ(engine::Snapshot(base + "\\Run"), "");
}

TEST_F(Journal, CommitKeepsTheNewStateAndDeletesTheBackups) {
  std::string after;
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    Update(j);
    if (HasFatalFailure()) return;
    after = Machine();
    j.Commit();
  }
  EXPECT_EQ(Machine(), after);
  EXPECT_EQ(PointerCount(), 0);
  EXPECT_EQ(engine::Snapshot(base + "\\Run"), "");
  EXPECT_FALSE(Exists(run)) << "the run folder goes with what is left in it";
  EXPECT_TRUE(RecoverInterruptedRuns(Scope()).empty());
  EXPECT_EQ(Machine(), after);
}

// The version services' temporary copies ("ver*.tmp") in a folder the run
// named before their call go with the run's end, undone or completed; one
// that was there before the run stays. So do the run's own temporary files
// in its run folder.
TEST_F(Journal, TheServicesTemporariesAndTheRunsOwnFilesGoWithTheRunsEnd) {
  for (bool commit : {false, true}) {
    FsForceDirs(run);
    MakeFile(app + "\\VER0001.tmp", "there before the run");
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    j.ServicesTemps(app);
    j.ServicesTemps(app + "\\");  // once per folder
    MakeFile(app + "\\VER1A2B.tmp", "left by the services");
    MakeFile(app + "\\ver77.TMP", "");
    MakeFile(run + "a.txt", "the run's temporary copy");
    MakeFile(run + "Sub\\b.txt", "");
    commit ? j.Commit() : j.RollBack();
    EXPECT_TRUE(Exists(app + "\\VER0001.tmp")) << commit;
    EXPECT_FALSE(Exists(app + "\\VER1A2B.tmp")) << commit;
    EXPECT_FALSE(Exists(app + "\\ver77.TMP")) << commit;
    EXPECT_FALSE(Exists(run)) << commit;
    EXPECT_EQ(PointerCount(), 0) << commit;
  }
}

// A run killed after its commit line is complete: the next start finishes
// its end (the outdated key deleted, the services' temporaries and the
// backups gone) and undoes nothing, so no box says that a run was undone.
TEST_F(Journal, ARunKilledAfterItsCommitIsFinishedNotUndone) {
  const std::string outdated = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvJournalTestOutdated";
  machine::SetText(outdated, "DisplayName", "the replaced registration");
  auto there = [&] {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, outdated.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  };
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    Update(j);
    if (HasFatalFailure()) return;
    j.ServicesTemps(app);
    MakeFile(app + "\\VER9.tmp", "");
    j.OutdatedKey("HKEY_CURRENT_USER\\" + outdated);
  }
  const std::string after = Machine();
  std::string text = ReadBytes(run + "Journal.qvj");
  ASSERT_TRUE(FsWriteAll(run + "Journal.qvj", text + JournalLine(TJournalCommitted{}), fsModeReadWrite));
  EXPECT_TRUE(RecoverInterruptedRuns(Scope()).empty());
  EXPECT_EQ(Machine(), after);
  EXPECT_FALSE(there());
  EXPECT_FALSE(Exists(app + "\\VER9.tmp"));
  EXPECT_FALSE(Exists(run));
  EXPECT_EQ(PointerCount(), 0);
}

// After a power cut the journal on the disk may miss a line in its middle
// (only the lines before a change of what the machine had are waited for):
// the new files its later lines name go too; what the machine had comes
// back from the lines before.
TEST_F(Journal, NewFilesNamedAfterALostLineGoToo) {
  const std::string before = Machine();
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    ASSERT_FALSE(j.BackUp(app + "\\a.txt").empty());
    MakeFile(app + "\\a.txt", "version 2");
  }
  std::string text = ReadBytes(run + "Journal.qvj") + std::string(60, '\0') + "\r\n" +
                     JournalLine(TJournalCreated{app + "\\late.txt"}) +
                     JournalLine(TJournalMadeFolder{app + "\\Late"}) +
                     JournalLine(TJournalCreated{app + "\\Late\\deep.txt"});
  MakeFile(app + "\\late.txt", "new");
  MakeFile(app + "\\Late\\deep.txt", "new");
  ASSERT_TRUE(FsWriteAll(run + "Journal.qvj", text, fsModeReadWrite));
  EXPECT_EQ(RecoverInterruptedRuns(Scope()).size(), 1u);
  EXPECT_EQ(Machine(), before);
  EXPECT_FALSE(Exists(app + "\\late.txt"));
  EXPECT_FALSE(Exists(app + "\\Late"));
}

// A start removes its scope's run folders that no journal value names (a
// run, or its clean-up, killed after its value went), with everything in
// them; a folder whose journal a running install still holds, and any
// folder not named as run folders are, stay.
TEST_F(Journal, AStartRemovesRunFoldersNoJournalNames) {
  const std::string orphan = base + "\\QVS0000ABCD.tmp", going = base + "\\QVS0000ABCE.tmp";
  MakeFile(orphan + "\\Backup\\1\\a.txt", "a backup");
  MakeFile(orphan + "\\f0.dat", "a temporary copy");
  MakeFile(base + "\\QVSnothex0.tmp\\x.txt", "");
  FsForceDirs(going + "\\");
  TRunJournal j;
  ASSERT_TRUE(j.Begin(going + "\\"));
  j.Created(app + "\\x.txt");
  // The running install's value is gone (as at its end): only its held journal keeps it.
  for (const TJournalPointer& p : JournalPointers(HKEY_LOCAL_MACHINE)) JournalPointerDelete(p);
  EXPECT_TRUE(RecoverInterruptedRuns(Scope()).empty());
  EXPECT_FALSE(Exists(orphan));
  EXPECT_TRUE(Exists(going + "\\Journal.qvj"));
  EXPECT_TRUE(Exists(base + "\\QVSnothex0.tmp\\x.txt"));
  EXPECT_TRUE(Exists(app + "\\a.txt"));
  j.RollBack();
  EXPECT_FALSE(Exists(going));
}

TEST_F(Journal, ABackupPutBackAtOnceIsNotUndoneAgain) {
  const std::string before = Machine();
  TRunJournal j;
  ASSERT_TRUE(j.Begin(run));
  std::string backup = j.BackUp(app + "\\a.txt");
  ASSERT_FALSE(backup.empty());
  j.PutBack(backup);
  EXPECT_EQ(Machine(), before);
  MakeFile(app + "\\a.txt", "changed later by someone else");
  const std::string later = Machine();
  j.RollBack();
  EXPECT_EQ(Machine(), later);
}

// A journal that cannot begin answers the Windows error of the step that
// failed and leaves nothing of itself: no file, no machine value.
TEST_F(Journal, ABeginThatFailsSaysWhyAndLeavesNothing) {
  TRunJournal j;
  EXPECT_EQ(j.Begin("").code, (uint32_t)ERROR_PATH_NOT_FOUND);
  // Another run's journal is there: it is not taken over.
  MakeFile(run + "Journal.qvj", "another run's");
  EXPECT_EQ(j.Begin(run).code, (uint32_t)ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadBytes(run + "Journal.qvj"), "another run's");
  FsDelete(run + "Journal.qvj");
  // A file stands where the backups' folder goes: the journal begun goes again.
  MakeFile(run + "Backup", "x");
  EXPECT_EQ(j.Begin(run).code, (uint32_t)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(j.Active());
  EXPECT_FALSE(Exists(run + "Journal.qvj"));
  EXPECT_EQ(PointerCount(), 0);
}

// The process dies (the journal object goes without ending its journal, as
// a killed process leaves it); the next start undoes it, once.
TEST_F(Journal, ARunThatNeverEndedIsUndoneAtTheNextStartOnce) {
  const std::string before = Machine();
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    Update(j);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(PointerCount(), 1);
  const std::string diag = base + "\\diag.log";
  ASSERT_TRUE(DiagLogOpen(diag));
  std::vector<std::string> undone = RecoverInterruptedRuns(Scope());
  DiagLogClose();
  EXPECT_EQ(undone, std::vector<std::string>{run + "Journal.qvj"});
  // The diagnostic log names the journal undone.
  EXPECT_NE(ReadBytes(diag).find("Roll-back of an interrupted setup run: journal " + run + "Journal.qvj"),
            std::string::npos)
      << ReadBytes(diag);
  EXPECT_EQ(Machine(), before);
  EXPECT_EQ(PointerCount(), 0);
  EXPECT_FALSE(Exists(run));
  // Never twice: a change made after the undo stays.
  MakeFile(app + "\\a.txt", "version 3");
  const std::string later = Machine();
  EXPECT_TRUE(RecoverInterruptedRuns(Scope()).empty());
  EXPECT_EQ(Machine(), later);
}

// A killed run had handed a replacement to the system for the next restart:
// the next start takes the operation back out of the system's list and
// deletes the new file beside the target.
TEST_F(Journal, AReplacementScheduledByAKilledRunIsTakenBack) {
  const std::string target = app + "\\a.txt", beside = app + "\\qvnR.tmp";
  MakeFile(target, "held version");
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    j.Scheduled(beside, target);
    MakeFile(beside, "new version");
    ASSERT_TRUE(ScheduleReplace(beside, target));
  }
  auto waiting = [&] {
    for (const TRestartOp& op : PendingRestartOps())
      if (TxtSame(op.source, beside, 0)) return true;
    return false;
  };
  ASSERT_TRUE(waiting());
  EXPECT_EQ(RecoverInterruptedRuns(Scope()), std::vector<std::string>{run + "Journal.qvj"});
  EXPECT_FALSE(waiting());
  EXPECT_FALSE(Exists(beside));
  EXPECT_EQ(ReadBytes(target), "held version");
}

// A run that is still going holds its journal open: a start meanwhile
// leaves it alone.
TEST_F(Journal, ARunStillGoingIsLeftAlone) {
  TRunJournal j;
  ASSERT_TRUE(j.Begin(run));
  Update(j);
  if (HasFatalFailure()) return;
  const std::string during = Machine();
  EXPECT_TRUE(RecoverInterruptedRuns(Scope()).empty());
  EXPECT_EQ(Machine(), during);
  EXPECT_EQ(PointerCount(), 1);
  j.RollBack();
  EXPECT_EQ(PointerCount(), 0);
}

// An undo broken off (its machine value still there) is taken up again from
// the start and ends the same.
TEST_F(Journal, AnUndoTakenUpAgainEndsTheSame) {
  const std::string before = Machine();
  std::vector<TJournalStep> steps;
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    Update(j);
    if (HasFatalFailure()) return;
  }
  steps = JournalRead(ReadBytes(run + "Journal.qvj")).steps;
  ASSERT_GT(steps.size(), 5u);
  // Half of it undone, from the end.
  UndoJournalSteps(std::vector<TJournalStep>(steps.begin() + steps.size() / 2, steps.end()));
  EXPECT_EQ(RecoverInterruptedRuns(Scope()).size(), 1u);
  EXPECT_EQ(Machine(), before);
}

// A journal whose last line was cut off while it was written: that step
// never began; the steps before it are undone.
TEST_F(Journal, ALastLineCutOffIsLeftOut) {
  const std::string before = Machine();
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    std::string backup = j.BackUp(app + "\\a.txt");
    ASSERT_FALSE(backup.empty());
    MakeFile(app + "\\a.txt", "version 2");
  }
  std::string text = ReadBytes(run + "Journal.qvj");
  std::string line = JournalLine(TJournalCreated{app + "\\ro.txt"});
  text += line.substr(0, line.size() - 3);
  SetFileAttributesA((run + "Journal.qvj").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(FsWriteAll(run + "Journal.qvj", text, fsModeReadWrite));
  EXPECT_EQ(RecoverInterruptedRuns(Scope()).size(), 1u);
  EXPECT_EQ(Machine(), before);  // ro.txt, named by the cut line, is still there
}

// Paths reach the journal in their long form: at the next start a short
// name may belong to another folder (or to none, and would then be made).
TEST_F(Journal, StepsNameLongPaths) {
  const std::string shortApp = FsShortPath(app);
  ASSERT_NE(shortApp, app) << shortApp;
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    ASSERT_FALSE(j.BackUp(shortApp + "\\a.txt", true).empty());
    j.Created(shortApp + "\\b.txt");
  }
  std::vector<TJournalStep> steps = JournalRead(ReadBytes(run + "Journal.qvj")).steps;
  EXPECT_EQ(RecoverInterruptedRuns(Scope()).size(), 1u);
  ASSERT_EQ(steps.size(), 3u);
  ASSERT_TRUE(std::get_if<TJournalBackup>(&steps[1]) && std::get_if<TJournalCreated>(&steps[2]));
  EXPECT_EQ(std::get<TJournalBackup>(steps[1]).original, app + "\\a.txt");
  EXPECT_EQ(std::get<TJournalCreated>(steps[2]).path, app + "\\b.txt");
}

// A file on another volume than the run's folder: the free-space check
// counts it as a copy; moved or copied, it comes back as it was.
TEST_F(Journal, AFileOnAnotherVolumeComesBackToo) {
  std::string other = std::string("Z:\\tmp\\qvjournal-") + std::to_string(GetCurrentProcessId());
  std::string file = other + "\\far.dat";
  MakeFile(file, std::string(1000, 'f'), "2004/04/18 08:00:00");
  EXPECT_EQ(BackupCopyBytes({file, app + "\\a.txt", app + "\\missing.txt"}, run), 1000u);
  const std::string before = FileState(file);
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    ASSERT_FALSE(j.BackUp(file).empty());
    MakeFile(file, "replaced");
    j.RollBack();
  }
  EXPECT_EQ(FileState(file), before);
  engine::RemoveTree(other);
}

}  // namespace

namespace {

bool PointerKeyIn(REGSAM view) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPointerKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// A 64-bit product's run opens its keys in the 64-bit view: its journal's
// value still goes from the view it was written in, and no key is left in
// either view.
TEST_F(Journal, ARunOfA64BitProductLeavesNoValueInEitherView) {
  RegSetView64(true);
  {
    TRunJournal j;
    ASSERT_TRUE(j.Begin(run));
    EXPECT_EQ(PointerCount(), 1);
    j.Created(app + "\\x.txt");
    j.Commit();
  }
  FsForceDirs(run);
  TRunJournal k;
  ASSERT_TRUE(k.Begin(run));
  k.RollBack();
  RegSetView64(false);
  EXPECT_FALSE(PointerKeyIn(0));
  EXPECT_FALSE(PointerKeyIn(KEY_WOW64_64KEY));
}

}  // namespace
