// Payload writes that fail: a target folder that cannot be made, a file held
// open by another program, a temporary copy that cannot be written, a full
// disk. Each reaches its dialog and status, and a Cancel there rolls the run
// back.
#include <gtest/gtest.h>

#include "EngineKit.h"
#include "InstallMode.h"

using namespace engine;

namespace {

std::string NamesIn(const std::string& list) {
  // The "Name" fields of a stored list, joined by blanks.
  std::string names;
  size_t pos = 0;
  while ((pos = list.find("\r\n\"", pos)) != std::string::npos) {
    pos += 3;
    size_t end = list.find("\r\n", pos);
    names += RecordText(list.substr(pos, end == std::string::npos ? std::string::npos : end - pos), "Name") + " ";
  }
  return names;
}

struct Faults : ::testing::Test {
  TEngine e{"faults"};
  std::string Files(const char* section) { return NamesIn(TxtReadKey(e.Log(), section, "Files", fmtRaw)); }

  // b.dat replaces a file of the machine, so it goes through a temporary
  // copy; before it, a folder takes the copy's place, so the copy cannot even
  // be opened. The dialog it asks is answered with answer.
  bool RunWithBlockedTemporaryCopy(int32_t answer) {
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    MakeFile(e.target + "\\b.dat", "old", "2000/01/01 00:00:00");
    e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]"), FileRec("«@T»\\b.dat", "[0000]"),
                                  FileRec("«@T»\\c.dat", "[0000]")}));
    e.Add("[0000]", "data");
    e.s->win.Answer("DLG_FILEWRITEERROR", {answer});
    TInstallRun* run = &e.s->run;
    std::string blocked;
    e.s->win.onPump = [run, &blocked](int32_t pump) {
      if (pump != 2) return;
      blocked = run->runTempDir + "b.dat";
      CreateDirectoryA(blocked.c_str(), nullptr);
    };
    bool completed = e.Run();
    // The run could not remove its temporary folder with the intruder in it.
    RemoveDirectoryA(blocked.c_str());
    RemoveDirectoryA(FsDirPart(blocked).c_str());
    return completed;
  }

  // huge.dat replaces a file of the machine; its temporary copy goes to the
  // small disk, which it does not fit.
  bool RunWithFullDiskForTheTemporaryCopy(const std::string& disk) {
    MakeFile(e.target + "\\huge.dat", "old", "2000/01/01 00:00:00");
    e.Start(ListSection("FILES", {FileRec("«@T»\\small.dat", "[0000]"), FileRec("«@T»\\huge.dat", "[0001]")}));
    // The run's folder below the small disk (the run root of an elevated
    // run, as every run under Wine is, and the temporary folder of another).
    e.s->ctx.tempDir = disk + "\\";
    SetMachineRunBase(disk + "\\");
    e.Add("[0000]", "small");
    e.Add("[0001]", std::string(512 * 1024, 'x'));
    bool completed = e.Run();
    SetMachineRunBase(std::string());
    RemoveDirectoryA((disk + "\\Quav Setup").c_str());
    return completed;
  }
};

TEST_F(Faults, TargetFolderThatCannotBeMade) {
  // A file that cannot be written is the file-write question, never a silent
  // skip: Skip keeps it out and the run goes on, Cancel stops it.
  for (int32_t answer : {dlgSkip, dlgCancel}) {
    SCOPED_TRACE(answer);
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    MakeFile(e.target + "\\blocker", "a file where a folder should be");
    e.Start(ListSection("FILES", {FileRec("«@T»\\blocker\\x.dat", "[0000]"), FileRec("«@T»\\y.dat", "[0000]")}));
    e.Add("[0000]", "data");
    e.s->win.Answer("DLG_FILEWRITEERROR", {answer});
    EXPECT_EQ(e.Run(), answer == dlgSkip);
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
    EXPECT_EQ(e.s->win.seen[0].text, e.target + "\\blocker\\x.dat");
    if (answer == dlgSkip) {
      EXPECT_EQ(Files("SKIPPED"), e.target + "\\blocker\\x.dat ");
      EXPECT_EQ(Files("ADDED"), e.target + "\\y.dat ");
      EXPECT_EQ(ReadBytes(e.target + "\\y.dat"), "data");
    } else {
      EXPECT_FALSE(Exists(e.target + "\\y.dat"));
      EXPECT_FALSE(Exists(e.LogPath()));
    }
  }
}

TEST_F(Faults, NameThatIsNoFullPath) {
  // A name that expands to no full path (an undefined variable's text, an
  // environment variable the engine does not expand) has no place to go.
  for (const char* name : {"%ProgramFiles%\\XZ\\a.dat", "sub\\a.dat", "\\a.dat"}) {
    SCOPED_TRACE(name);
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    e.Start(ListSection("FILES", {FileRec(name, "[0000]"), FileRec("«@T»\\y.dat", "[0000]")}));
    e.Add("[0000]", "data");
    e.s->win.Answer("DLG_FILEWRITEERROR", {dlgCancel});
    EXPECT_FALSE(e.Run());
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
    EXPECT_EQ(e.s->win.seen[0].text, name);
    EXPECT_FALSE(Exists(e.target + "\\y.dat"));
  }
}

TEST_F(Faults, FileInUse) {
  // Another program holds the file open, in a per-user run (which cannot
  // leave it to the next restart, Engine_InUse_wtest): the locator reports
  // it in use (DLG_FILEUSEDBYWINDOWS, nothing copied, the status as found)
  // or, where the locator does not see it (Wine's does not), replacing it
  // fails with a sharing violation (DLG_FILEWRITEERROR; Skip keeps the old
  // file).
  struct TModeBack {
    TInstallMode machine = CurrentInstallMode();
    ~TModeBack() { ApplyInstallMode(machine); }
  } back;
  TInstallMode perUser = back.machine;
  perUser.scope = scopeCurrentUser;
  ApplyInstallMode(perUser);
  for (DWORD share : {(DWORD)FILE_SHARE_READ, (DWORD)0}) {
    for (int32_t answer : {dlgSkip, dlgCancel}) {
      SCOPED_TRACE(std::to_string(share) + " " + std::to_string(answer));
      e.Clean();
      ASSERT_FALSE(Exists(e.root));
      CreateDirectoryA(e.root.c_str(), nullptr);
      std::string path = e.target + "\\busy.dat";
      MakeFile(path, "old", "2000/01/01 00:00:00");
      HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      e.Start(ListSection("FILES", {FileRec("«@T»\\first.dat", "[0000]"), FileRec("«@T»\\busy.dat", "[0000]"),
                                    FileRec("«@T»\\last.dat", "[0000]")}));
      e.Add("[0000]", "new");
      e.s->win.Answer("DLG_FILEUSEDBYWINDOWS", {answer});
      e.s->win.Answer("DLG_FILEWRITEERROR", {answer});
      bool completed = e.Run();
      CloseHandle(held);
      ASSERT_EQ(e.Dialogs().size(), 1u);
      const std::string asked = e.Dialogs()[0];
      const bool inUse = asked == "DLG_FILEUSEDBYWINDOWS";
      EXPECT_TRUE(inUse || asked == "DLG_FILEWRITEERROR") << asked;
      EXPECT_EQ(e.s->win.seen[0].text, path);
      EXPECT_EQ(e.Var("@SETUPRESULT"), answer == dlgSkip ? "0" : inUse ? "4" : "8");
      EXPECT_EQ(ReadBytes(path), "old");
      EXPECT_EQ(completed, answer == dlgSkip);
      if (answer == dlgSkip) {
        EXPECT_EQ(Files(inUse ? "UPDATED" : "SKIPPED"), path + " ");
        EXPECT_EQ(ReadBytes(e.target + "\\last.dat"), "new");
      } else {
        EXPECT_FALSE(Exists(e.target + "\\first.dat"));
        EXPECT_FALSE(Exists(e.target + "\\last.dat"));
        EXPECT_FALSE(Exists(e.LogPath()));
      }
      // No temporary copy of the services is left beside the file.
      std::string tree = Snapshot(e.target);
      EXPECT_EQ(tree.find(".tmp"), std::string::npos) << tree;
    }
  }
}

TEST_F(Faults, TemporaryCopyThatCannotBeWritten) {
  // Only a file that replaces one goes through a temporary copy (a new file
  // is written straight to its target): b.dat is on the machine already.
  for (int32_t answer : {dlgSkip, dlgCancel}) {
    SCOPED_TRACE(answer);
    bool completed = RunWithBlockedTemporaryCopy(answer);
    ASSERT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
    EXPECT_EQ(e.s->win.seen[0].text, e.target + "\\b.dat");
    EXPECT_EQ(e.Var("@SETUPRESULT"), answer == dlgSkip ? "0" : "8");
    EXPECT_EQ(completed, answer == dlgSkip);
    EXPECT_EQ(ReadBytes(e.target + "\\b.dat"), "old");
    if (answer == dlgSkip) {
      // Not replaced: the log does not call it UPDATED.
      EXPECT_EQ(Files("SKIPPED"), e.target + "\\b.dat ");
      EXPECT_EQ(Files("UPDATED"), "");
      EXPECT_EQ(ReadBytes(e.target + "\\c.dat"), "data");
    } else {
      EXPECT_FALSE(Exists(e.target + "\\a.dat"));
      EXPECT_FALSE(Exists(e.target + "\\c.dat"));
    }
  }
}

// The small disk mounted by small-disk.sh, or empty when there is none.
std::string SmallDisk() {
  std::string dir = ModuleDir() + "\\smalldisk";
  return Exists(dir + "\\mounted") ? dir : std::string();
}

TEST_F(Faults, DiskFullWhileCopying) {
  std::string disk = SmallDisk();
  if (disk.empty()) GTEST_SKIP() << "no small disk could be mounted (needs the right to mount a tmpfs)";
  std::string target = disk + "\\App";
  e.Start(ListSection("FILES", {FileRec("«@T»\\small.dat", "[0000]"), FileRec("«@T»\\huge.dat", "[0001]"),
                                FileRec("«@T»\\after.dat", "[0000]")}));
  SetVariable(e.s->ctx, "@T", target);
  e.Add("[0000]", "small");
  e.Add("[0001]", std::string(512 * 1024, 'x'));
  EXPECT_FALSE(e.Run());
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_DISKFULL"});
  EXPECT_EQ(e.s->win.seen[0].text, target + "\\huge.dat");
  ASSERT_EQ(e.s->win.seen[0].buttons.size(), 1u);
  EXPECT_EQ(e.s->win.seen[0].buttons[0].result, dlgOk);
  EXPECT_EQ(e.Var("@SETUPRESULT"), "6");
  // Rolled back: no payload file is left on the disk. (Wine's VerInstallFileA
  // leaves its partial copy "ver*.tmp" in the target folder when the disk
  // fills, without naming it: nothing reports it to the engine.)
  EXPECT_FALSE(Exists(target + "\\small.dat"));
  EXPECT_FALSE(Exists(target + "\\huge.dat"));
  EXPECT_FALSE(Exists(target + "\\after.dat"));
  RemoveTree(target);
}

TEST_F(Faults, DiskFullForTheTemporaryCopy) {
  std::string disk = SmallDisk();
  if (disk.empty()) GTEST_SKIP() << "no small disk could be mounted (needs the right to mount a tmpfs)";
  EXPECT_FALSE(RunWithFullDiskForTheTemporaryCopy(disk));
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_DISKFULL"});
  EXPECT_EQ(e.Var("@SETUPRESULT"), "6");
  EXPECT_FALSE(Exists(e.target + "\\small.dat"));
  EXPECT_EQ(ReadBytes(e.target + "\\huge.dat"), "old");
  // The run's temporary folder on that disk is gone as well.
  std::string left = Snapshot(disk);
  EXPECT_EQ(left.find("QVS"), std::string::npos) << left;
}

// Each failure asks its own dialog: an open that fails after a full disk is
// a write error, not a full disk again.
TEST_F(Faults, AnOpenFailureAfterAFullDiskAsksForItself) {
  std::string disk = SmallDisk();
  if (disk.empty()) GTEST_SKIP() << "no small disk could be mounted (needs the right to mount a tmpfs)";
  EXPECT_FALSE(RunWithFullDiskForTheTemporaryCopy(disk));
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_DISKFULL"});
  EXPECT_TRUE(RunWithBlockedTemporaryCopy(dlgSkip));
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
}

}  // namespace

namespace {

// A file the run replaces on another volume than its temporary folder is
// kept by a copy: the free-space check counts the copy (here the target and
// the temporary folder share drive C:, so the copy needs room there too).
TEST_F(Faults, FreeSpaceCountsTheBackupsThatMustBeCopies) {
  const std::string distant = "Z:\\tmp\\qvfaults-" + std::to_string(GetCurrentProcessId()) + "\\far.dat";
  MakeFile(distant, std::string(4000, 'f'));
  for (bool replacesDistant : {false, true}) {
    SCOPED_TRACE(replacesDistant);
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    std::vector<std::string> records = {FileRec("«@T»\\a.dat", "[0000]")};
    if (replacesDistant) records.push_back(FileRec(distant, "[0000]"));
    e.Start(ListSection("FILES", records));
    e.Add("[0000]", "data");
    e.s->run.totalSize = 100;
    e.s->run.freeSpace = 1000;
    e.s->win.Answer("DLG_NOTENOUGHSPACE", {dlgNo});
    EXPECT_EQ(e.Run(), !replacesDistant);
    EXPECT_EQ(e.Dialogs(), replacesDistant ? std::vector<std::string>{"DLG_NOTENOUGHSPACE"} : std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(distant), std::string(4000, 'f'));
  }
  RemoveTree(FsDirPart(distant));
}

}  // namespace
