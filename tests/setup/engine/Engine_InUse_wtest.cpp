// Files in use: the holders of the files a run replaces, from a scripted
// stand-in of the Restart Manager (the system's finds nothing under Wine):
// listed in the dialog, closed and restarted as the answer says, untouched
// by a test run; and a held file replaced at the next restart.
#include <gtest/gtest.h>

#include "EngineKit.h"
#include "RestartOps.h"
#include "ScriptedHolders.h"
#include "UnattendedWindows.h"

using namespace engine;

namespace {

struct InUse : ::testing::Test {
  TEngine e{"inuse"};
  TScriptedHolders port;

  // a.dat replaces a file of the machine, b.dat is new.
  void Start() {
    MakeFile(e.target + "\\a.dat", "old", "2000/01/01 00:00:00");
    e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]"), FileRec("«@T»\\b.dat", "[0000]")}));
    e.Add("[0000]", "new");
    e.s->run.holders = &port;
    port.holders = {{"Viewer", 1234, false}, {"Indexer", 99, true}};
  }
};

TEST_F(InUse, TheDialogListsTheHoldersAndItsAnswerDecides) {
  struct TCase {
    int32_t answer;
    std::vector<std::string> calls;
  };
  for (const TCase& c : {TCase{dlgYes, {"find", "close", "restart", "end"}}, TCase{dlgNo, {"find", "end"}}}) {
    SCOPED_TRACE(c.answer);
    port.calls.clear();
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    Start();
    e.s->win.Answer("Files in use", {c.answer});
    ASSERT_TRUE(e.Run());
    EXPECT_EQ(port.calls, c.calls);
    ASSERT_EQ(port.files, std::vector<std::string>{e.target + "\\a.dat"});
    ASSERT_EQ(e.s->win.seen.size(), 1u);
    const TSeenDialog& d = e.s->win.seen[0];
    EXPECT_EQ(d.text,
              "The following applications use files that this setup must update or remove:\r\n\r\nViewer\r\nIndexer");
    ASSERT_EQ(d.buttons.size(), 2u);
    EXPECT_EQ(d.buttons[0].caption, "Close the applications automatically (and restart them after)");
    EXPECT_EQ(d.buttons[1].caption, "Do not close the applications");
    EXPECT_EQ(ReadBytes(e.target + "\\a.dat"), "new");
  }
}

TEST_F(InUse, TheScriptSetsTheTexts) {
  MakeFile(e.target + "\\a.dat", "old");
  e.Start("[DLG_FILESINUSE]\r\nTitle=Busy\r\nText=Held:\r\nClose=&Close them\r\nDontClose=&Leave them\r\n" +
          ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]")}));
  e.Add("[0000]", "new");
  e.s->run.holders = &port;
  port.holders = {{"Viewer", 1, false}};
  e.s->win.Answer("Busy", {dlgNo});
  ASSERT_TRUE(e.Run());
  ASSERT_EQ(e.s->win.seen.size(), 1u);
  EXPECT_EQ(e.s->win.seen[0].text, "Held:\r\n\r\nViewer");
  EXPECT_EQ(e.s->win.seen[0].buttons[0].caption, "&Close them");
  EXPECT_EQ(e.s->win.seen[0].buttons[1].caption, "&Leave them");
}

TEST_F(InUse, UnattendedChoiceAndATestRun) {
  struct TCase {
    TCloseChoice choice;
    bool testRun;
    std::vector<std::string> calls;
  };
  const TCase cases[] = {{closeAndRestart, false, {"find", "close", "restart", "end"}},
                         {closeOnly, false, {"find", "close", "end"}},
                         {closeNot, false, {"find", "end"}},
                         {closeAndRestart, true, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.choice) + (c.testRun ? " test" : ""));
    port.calls.clear();
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    Start();
    TUnattendedWindows unattended(e.s->win, false);
    unattended.SetCloseChoice(c.choice);
    TSetupDialogs dialogs(e.s->ctx, unattended);
    TInstallRun run(dialogs);
    run.holders = &port;
    run.totalSize = 0;
    run.freeSpace = 1;
    e.s->ctx.testFlag = c.testRun;
    ASSERT_TRUE(RunInstall(run));
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_TRUE(e.s->win.seen.empty());
  }
}

TEST_F(InUse, HolderThatCannotBeClosedLeavesTheFileToTheRestart) {
  Start();
  port.closeError = 351;  // ERROR_FAIL_SHUTDOWN: some stayed
  e.s->win.Answer("Files in use", {dlgYes});
  const std::string path = e.target + "\\a.dat";
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  bool completed = e.Run();
  CloseHandle(held);
  ASSERT_TRUE(completed);
  // What did close is started again; the file still held waits for the restart.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"find", "close", "restart", "end"}));
  EXPECT_EQ(e.s->run.waitingFiles, std::vector<std::string>{path});
  EXPECT_EQ(ReadBytes(path), "old");
  std::string waiting;
  for (const TRestartOp& op : PendingRestartOps())
    if (TxtSame(op.target, path, 0)) waiting = op.source;
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(ReadBytes(waiting), "new");
  EXPECT_TRUE(UnscheduleRestartOps(waiting));
  // The file's record is an update: the uninstaller removes it.
  EXPECT_NE(TxtReadKey(e.Log(), "UPDATED", "Files", fmtRaw).find("Name=" + path), std::string::npos);
}

}  // namespace
