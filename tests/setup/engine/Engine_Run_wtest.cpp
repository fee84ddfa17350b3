// The install run as a whole: a cancel after the k-th file rolled back to
// the state before the run, a log that cannot be written, the test run, the
// free-space question with sizes beyond 4 GB, and the EXECUTE hook.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DiagLog.h"
#include "EngineKit.h"

using namespace engine;

namespace {

struct Run : ::testing::Test {
  TEngine e{"run"};
  std::string sharedNew, sharedOld;  // shared libraries in the system folder

  void SetUp() override {
    char sys[MAX_PATH];
    GetSystemDirectoryA(sys, sizeof sys);
    sharedNew = FsLongPath(sys) + "\\qvengtest_run_new.dll";
    sharedOld = FsLongPath(sys) + "\\qvengtest_run_old.dll";
    Forget();
  }
  void TearDown() override { Forget(); }
  void Forget() {
    for (const std::string& p : {sharedNew, sharedOld}) {
      FsDelete(p);
      RegValueDelete(HKEY_LOCAL_MACHINE, kSharedDlls, p);
    }
  }

  // What a run may change: the test's folder, its keys, the uninstall key,
  // the shared libraries and their counts.
  std::string State() {
    return Snapshot(e.root) + SnapshotKeys(HKEY_CURRENT_USER, e.keys) +
           SnapshotKeys(HKEY_LOCAL_MACHINE, kUninstall + e.uninstKey) + "new:" +
           std::to_string(Exists(sharedNew)) + "/" + std::to_string(SharedCount(sharedNew)) +
           " old:" + std::to_string(Exists(sharedOld)) + "/" + std::to_string(SharedCount(sharedOld));
  }

  // Files in new folders, a kept file, two shared libraries (one replacing a
  // copy the machine had), registry values new and existing, a shortcut.
  std::string Lists() {
    std::string hkcu = "HKEY_CURRENT_USER\\" + e.keys;
    return ListSection("FILES",
                       {FileRec("«@T»\\one.dat", "[0000]"),
                        FileRec("«@T»\\kept.dat", "[0000]", {{"InstMode", "2"}}),
                        FileRec("«@T»\\sub\\two.dat", "[0000]"),
                        FileRec("«@T»\\qvengtest_run_new.dll", "[0001]", {{"Shared", "1"}}),
                        FileRec("«@T»\\qvengtest_run_old.dll", "[0002]", {{"Shared", "1"}}),
                        FileRec("«@T»\\sub\\deep\\three.dat", "[0000]"),
                        FileRec("«@T»\\four.dat", "[0000]")}) +
           ListSection("REGISTER",
                       {Rec({{"Groups", "BASE"}, {"Key", hkcu}, {"Name", "Old"}, {"Type", "TEXT"}, {"Data", "new"}}),
                        Rec({{"Groups", "BASE"}, {"Key", hkcu + "\\A\\B"}, {"Name", "New"}, {"Type", "INTEGER"},
                             {"Data", "5"}}),
                        Rec({{"Groups", "BASE"}, {"Key", "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + "«@UNINSTKEY»"},
                             {"Name", "UninstallString"}, {"Type", "TEXT"}, {"Data", "u «@T»\\Instlog.lsl"}})}) +
           ListSection("MENU", {Rec({{"Groups", "BASE"}, {"Name", "«@SMFOLDER»\\Sub\\App"}, {"Link", "«@T»\\one.dat"}})}) +
           ListSection("EXECUTE", {Rec({{"Groups", "BASE"}, {"Command", "first"}}),
                                   Rec({{"Groups", "OTHER"}, {"Command", "filtered"}}),
                                   Rec({{"Groups", "BASE"}, {"Command", "second"}})});
  }

  // The machine before the run: the kept file, an existing value, a shared
  // library copy counted twice by other products.
  void Prepare() {
    // The start-menu folder's parent exists, as the system's Programs folder does.
    CreateDirectoryA((e.root + "\\Menu").c_str(), nullptr);
    MakeFile(e.target + "\\kept.dat", "kept", "2000/01/01 00:00:00");
    RegValueWriteText(HKEY_CURRENT_USER, e.keys, "Old", true, "old", "TEXT");
    MakeFile(sharedOld, Fixture("pay_v1_en.dll"));
    RegValueWriteInt(HKEY_LOCAL_MACHINE, kSharedDlls, sharedOld, true, 2);
  }
  void Session() {
    e.Start(Lists());
    e.Add("[0000]", "data");
    e.Add("[0001]", Fixture("pay_v1_en.dll"));
    e.Add("[0002]", Fixture("pay_v2_en.dll"));
    e.s->run.executeItem = [this](TInstallRun& run) {
      executed.push_back(RecordText(run.item.record, "Command"));
    };
    e.s->run.resetPrograms = [this](TInstallRun&) { executed.push_back("reset"); };
  }
  std::vector<std::string> executed;
};

TEST_F(Run, CompletedRunCallsTheExecuteHookLast) {
  Prepare();
  Session();
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(executed, (std::vector<std::string>{"reset", "first", "second"}));
  EXPECT_EQ(SharedCount(sharedNew), 1);
  EXPECT_EQ(SharedCount(sharedOld), 3);
  EXPECT_EQ(ReadBytes(sharedOld), Fixture("pay_v2_en.dll"));
  EXPECT_EQ(ReadBytes(e.target + "\\kept.dat"), "kept");
  EXPECT_TRUE(ReadLink(e.menu + "\\Sub\\App.lnk").loaded);
}

TEST_F(Run, CancelAfterTheKthFileLeavesNothingBehind) {
  for (int32_t k : {1, 2, 4, 5, 7}) {
    SCOPED_TRACE(k);
    e.Clean();
    Forget();
    Prepare();
    const std::string before = State();
    executed.clear();
    Session();
    e.s->win.Answer("DLG_CONFIRMSETUPCANCEL", {dlgYes});
    e.s->win.cancelAtPump = k;
    EXPECT_FALSE(e.Run());
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_CONFIRMSETUPCANCEL"});
    EXPECT_EQ(e.Var("@SETUPRESULT"), "1");
    // Neither the later lists nor the programs ran; the files up to the k-th
    // are gone again with their folders; the shared library the machine had
    // is back as it was, with the count it had.
    EXPECT_EQ(executed, std::vector<std::string>{"reset"});
    std::string after = State();
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadBytes(sharedOld), Fixture("pay_v1_en.dll"));
    EXPECT_FALSE(e.s->win.progressVisible);
  }
}

TEST_F(Run, PrivateTemporaryFolder) {
  Session();
  // The run writes its temporary copies into a folder of its own, made new
  // below the run's base (the protected run root of an elevated run, as
  // every run under Wine is) and gone when the run ends.
  TInstallRun* run = &e.s->run;
  std::string folder;
  e.s->win.onPump = [run, &folder](int32_t) {
    if (folder.empty()) folder = run->runTempDir;
  };
  ASSERT_TRUE(e.Run());
  ASSERT_FALSE(folder.empty());
  const std::string base = RunTempBase(e.s->ctx);
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(folder.compare(0, base.size(), base), 0) << folder;
  EXPECT_NE(folder, base);
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(e.s->run.runTempDir.empty());
}

// The diagnostic log's line of a log that was not written: the path, then
// the Windows error's code and its system text.
void ExpectFailureLine(const std::string& diag, const std::string& path) {
  const std::string start = "install log not written: " + path + " (error ";
  size_t at = diag.find(start);
  ASSERT_NE(at, std::string::npos) << diag;
  const uint32_t code = (uint32_t)std::strtoul(diag.c_str() + at + start.size(), nullptr, 10);
  EXPECT_NE(code, 0u);
  EXPECT_NE(code, (uint32_t)ERROR_GEN_FAILURE) << "the cause was lost";
  const std::string line = SysFailureText("install log not written: " + path, SysFailure(code));
  EXPECT_EQ(diag.compare(at, line.size(), line), 0) << diag;
}

TEST_F(Run, LogThatCannotBeWritten) {
  // Cancel: everything the run did is undone, the registry included.
  Prepare();
  const std::string before = State();
  Session();
  // The log's folder cannot be made: a file stands in its place.
  MakeFile(e.root + "\\blocker", "x");
  e.s->run.logPath = e.root + "\\blocker\\Instlog.lsl";
  e.s->win.Answer("DLG_FILEWRITEERROR", {dlgCancel});
  const std::string diag = e.root + "-diag.log";
  ASSERT_TRUE(DiagLogOpen(diag));
  EXPECT_FALSE(e.Run());
  DiagLogClose();
  ExpectFailureLine(ReadBytes(diag), e.s->run.logPath);
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
  EXPECT_EQ(e.s->win.seen[0].text, e.root + "\\blocker\\Instlog.lsl");
  EXPECT_EQ(e.Var("@SETUPRESULT"), "8");
  FsDelete(e.root + "\\blocker");
  EXPECT_EQ(State(), before);

  // Skip: the installation stays, the result code says the log is missing,
  // and an earlier log is not lost.
  MakeFile(e.LogPath(), "earlier log");
  CreateDirectoryA((e.LogPath() + ".new").c_str(), nullptr);
  Session();
  e.s->win.Answer("DLG_FILEWRITEERROR", {dlgSkip});
  ASSERT_TRUE(DiagLogOpen(diag));
  EXPECT_TRUE(e.Run());
  DiagLogClose();
  ExpectFailureLine(ReadBytes(diag), e.LogPath());
  FsDelete(diag);
  EXPECT_EQ(e.Var("@SETUPRESULT"), "8");
  EXPECT_EQ(ReadBytes(e.LogPath()), "earlier log");
  EXPECT_EQ(ReadBytes(e.target + "\\one.dat"), "data");
}

TEST_F(Run, TestRunChangesNothing) {
  Prepare();
  const std::string before = State();
  Session();
  e.s->ctx.testFlag = true;
  e.s->run.totalSize = 100;
  e.s->run.freeSpace = 0;
  ASSERT_TRUE(e.Run());
  EXPECT_TRUE(e.Dialogs().empty());
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
  EXPECT_EQ(State(), before);
  EXPECT_FALSE(Exists(e.LogPath()));
  EXPECT_FALSE(e.s->win.progressVisible);
  // The programs' list is walked (the hook decides what a test run does).
  EXPECT_EQ(executed, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Run, FreeSpaceQuestionWithLargeSizes) {
  Session();
  e.s->run.totalSize = 5ull << 30;  // 5 GB needed
  e.s->run.freeSpace = 4ull << 30;  // 4 GB free
  e.s->win.Answer("DLG_NOTENOUGHSPACE", {dlgNo});
  const std::string before = State();
  EXPECT_FALSE(e.Run());
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_NOTENOUGHSPACE"});
  EXPECT_EQ(e.Var("@SETUPRESULT"), "6");
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(executed.empty());

  Session();
  e.s->run.totalSize = 5ull << 30;
  e.s->run.freeSpace = 4ull << 30;
  e.s->win.Answer("DLG_NOTENOUGHSPACE", {dlgYes});
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
  // The bar's range fits its control and stands for 5 GB.
  EXPECT_GT(e.s->win.range, 0);
  EXPECT_EQ((uint64_t)e.s->win.range, (5ull << 30) >> 2);

  // Enough space: no question.
  Session();
  e.s->run.totalSize = 5ull << 30;
  e.s->run.freeSpace = 6ull << 30;
  ASSERT_TRUE(e.Run());
  EXPECT_TRUE(e.Dialogs().empty());
}

}  // namespace

namespace {

// A run that cannot keep its journal (here: no folder for it can be made, a
// file stands where the folder holding the run root or the temporary folder
// would be) could not be undone: it does not start. Its
// message names the cause, the diagnostic log has the Windows error, and
// nothing on the machine changes.
TEST_F(Run, ARunThatCannotKeepAJournalDoesNotStart) {
  Prepare();
  const std::string base = e.root + "\\runs\\";
  MakeFile(e.root + "\\runs", "a file where a folder goes");
  const std::string before = State();
  Session();
  SetMachineRunBase(base);
  e.s->ctx.tempDir = base;
  const std::string diag = e.root + "-diag.log";
  ASSERT_TRUE(DiagLogOpen(diag));
  bool completed = e.Run();
  DiagLogClose();
  SetMachineRunBase(std::string());
  EXPECT_FALSE(completed);
  ASSERT_EQ(e.Dialogs(), std::vector<std::string>{"Error!"});
  EXPECT_NE(e.s->win.seen[0].text.find("does not start. Nothing was installed."), std::string::npos)
      << e.s->win.seen[0].text;
  EXPECT_NE(e.s->win.seen[0].text.find("no folder could be made for the run's files"), std::string::npos)
      << e.s->win.seen[0].text;
  EXPECT_TRUE(executed.empty());
  EXPECT_EQ(State(), before);
  const std::string log = ReadBytes(diag);
  FsDelete(diag);
  EXPECT_NE(log.find(" (error "), std::string::npos) << log;
  EXPECT_NE(log.find("install run refused: it could not be undone"), std::string::npos) << log;
}

}  // namespace
