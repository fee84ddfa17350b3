// Programs to run: EXECUTE items run at once or offered on the end page, the
// test run, entries holding the mark U+00B0, programs that are started and not
// waited for, the key words (through the command seam, so that nothing
// restarts and the shell is not told anything), and the close request.
#include <gtest/gtest.h>

#include "PreviousKit.h"

using namespace previous;

namespace {

int32_t gReboots = 0;
int32_t gAssocChanges = 0;
void CountReboot() { ++gReboots; }
void CountAssocChange() { ++gAssocChanges; }

struct Programs : ::testing::Test {
  TWorld w{"prog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  TScriptedWindows rowWin;
  TSetupPrograms programs;
  TCommandSystem saved;
  std::string marker = ModuleDir() + "\\qv_marker.exe";

  void SetUp() override {
    // The key words' system calls are replaced for the whole test: a test
    // must never restart the machine.
    saved = CommandSystem();
    CommandSystem() = TCommandSystem{CountReboot, CountAssocChange};
    gReboots = gAssocChanges = 0;
    MakeFolders(w.e.root);
  }
  void TearDown() override { CommandSystem() = saved; }

  std::string Out(const std::string& name) { return w.e.root + "\\" + name; }
  // Arguments for the marker program: its marker, its start file, a text.
  std::string Args(const std::string& name, const std::string& text) {
    return Out(name + ".out") + " " + Out(name + ".go") + " " + text;
  }
  void Go(const std::string& name) { MakeFile(Out(name + ".go"), "go"); }

  std::string ExecRec(const std::string& caption, const std::string& command,
                      const std::string& args) {
    return Rec({{"Groups", "BASE"}, {"Caption", caption}, {"Command", command}, {"Args", args}});
  }
  // A session whose dialogs answer through this fixture's scripted windows.
  void Session(const std::vector<std::string>& items) {
    w.Start({}, true, ListSection("EXECUTE", items));
    TSession& s = *w.e.s;
    s.dlg.~TSetupDialogs();
    new (&s.dlg) TSetupDialogs(s.ctx, rowWin);
    rowWin.dialogs = &s.dlg;
    AttachPrograms(s.run, programs);
  }
};

TEST_F(Programs, CaptionsDecideWhenProgramsRun) {
  Session({ExecRec("Read the manual?", marker, Args("manual", "m")),
           ExecRec("Run now ? ", marker, Args("now", "n")),
           ExecRec("Why? Because", marker, Args("why", "w")),
           ExecRec("", marker, Args("plain", "p")),
           ExecRec("Again?", marker, Args("manual", "m")),
           Rec({{"Groups", "OTHER"}, {"Caption", "Filtered?"}, {"Command", "x"}})});
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ((std::vector<std::string>{"Read the manual", "Run now ", "Again"}), programs.rows);
  // Each entry once, in list order.
  EXPECT_EQ(marker + "\xC2\xB0" + Args("manual", "m") + "\xC2\xA7" + marker + "\xC2\xB0" + Args("now", "n"),
            programs.deferred);
  EXPECT_TRUE(programs.runAtExit.empty());

  // The two items without the mark were started and not waited for: their
  // markers appear only once their start files exist.
  EXPECT_FALSE(Exists(Out("why.out")));
  EXPECT_FALSE(Exists(Out("plain.out")));
  Go("why");
  Go("plain");
  Go("manual");
  Go("now");
  EXPECT_TRUE(WaitForFile(Out("why.out")));
  EXPECT_TRUE(WaitForFile(Out("plain.out")));
  EXPECT_EQ("w", ReadBytes(Out("why.out")));

  // The end page checks the second row; closing after the run asks nothing.
  SetCheckedPrograms(programs, {false, true});
  EXPECT_EQ(marker + "\xC2\xB0" + Args("now", "n"), programs.runAtExit);
  TSetupLibrary none;
  EXPECT_TRUE(SetupCloseQuery(w.e.s->dlg, true, none, 0, programs));
  EXPECT_TRUE(rowWin.seen.empty());
  EXPECT_TRUE(WaitForFile(Out("now.out")));
  EXPECT_EQ("n", ReadBytes(Out("now.out")));
  EXPECT_FALSE(Exists(Out("manual.out")));

  // A new run empties the lists (and starts the two programs again: they
  // are waited for here, so none outlives the test).
  FsDelete(Out("why.out"));
  FsDelete(Out("plain.out"));
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ(3u, programs.rows.size());
  EXPECT_TRUE(programs.runAtExit.empty());
  EXPECT_TRUE(WaitForFile(Out("why.out")));
  EXPECT_TRUE(WaitForFile(Out("plain.out")));
}

TEST_F(Programs, TestRunListsCaptionsAndRunsNothing) {
  Session({ExecRec("Optional?", "REBOOT", ""), ExecRec("", "REBOOT", ""),
           ExecRec("Now", "ASSCHANGED", "")});
  w.e.s->ctx.testFlag = true;
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ(std::vector<std::string>{"Optional"}, programs.rows);
  EXPECT_TRUE(programs.deferred.empty());
  EXPECT_EQ(0, gReboots);
  EXPECT_EQ(0, gAssocChanges);
  EXPECT_FALSE(Exists(w.e.LogPath()));
}

TEST_F(Programs, KeyWordsGoThroughTheSeam) {
  struct Row {
    const char* command;
    int32_t reboots, assocChanges;
  } rows[] = {{"REBOOT", 1, 0}, {"ASSCHANGED", 0, 1}, {"reboot", 0, 0},
              {"Asschanged", 0, 0}, {"", 0, 0}, {"REBOOT ", 0, 0}};
  for (const Row& r : rows) {
    gReboots = gAssocChanges = 0;
    RunCommand(r.command, "ignored");
    EXPECT_EQ(r.reboots, gReboots) << r.command;
    EXPECT_EQ(r.assocChanges, gAssocChanges) << r.command;
  }
  // An item with a key word runs during the install run.
  Session({ExecRec("", "ASSCHANGED", ""), ExecRec("", "REBOOT", "")});
  gReboots = gAssocChanges = 0;
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ(1, gReboots);
  EXPECT_EQ(1, gAssocChanges);
}

TEST_F(Programs, EntriesSplitAtTheirLastMark) {
  // A command holding U+00B0 stays whole: the marker program copied to a
  // folder with that character in its name still runs.
  const std::string odd = w.e.root + "\\a\xC2\xB0" "b";
  // Made with the W calls: the name is UTF-8, as the engine hands it on.
  MakeFolders(w.e.root);
  ASSERT_TRUE(CreateDirectoryW(TxtWide(odd).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileW(TxtWide(marker).c_str(), TxtWide(odd + "\\m.exe").c_str(), FALSE));
  // Arguments holding it are cut: "REBOOT" + U+00B0 + "a" is no key word.
  Session({ExecRec("Odd?", odd + "\\m.exe", Args("odd", "o")),
           ExecRec("Cut?", "REBOOT", "a\xC2\xB0" "b")});
  ASSERT_TRUE(w.e.Run());
  SetCheckedPrograms(programs, {true, true, true});  // rows beyond the entries count for nothing
  EXPECT_EQ(programs.deferred, programs.runAtExit);
  Go("odd");
  RunProgramsAtExit(programs);
  EXPECT_TRUE(WaitForFile(Out("odd.out")));
  EXPECT_EQ("o", ReadBytes(Out("odd.out")));
  EXPECT_EQ(0, gReboots);
  SetCheckedPrograms(programs, {});
  EXPECT_TRUE(programs.runAtExit.empty());
}

TEST_F(Programs, CloseRequest) {
  Session({ExecRec("First?", marker, Args("first", "1")),
           ExecRec("Second?", marker, Args("second", "2"))});
  ASSERT_TRUE(w.e.Run());
  SetCheckedPrograms(programs, {true, true});
  TSetupLibrary none;
  // Not finished: DLG_EXIT decides.
  rowWin.Answer("DLG_EXIT", {dlgNo, dlgYes});
  EXPECT_FALSE(SetupCloseQuery(w.e.s->dlg, false, none, 0, programs));
  EXPECT_EQ(std::vector<std::string>{"DLG_EXIT"}, rowWin.Titles());
  EXPECT_TRUE(SetupCloseQuery(w.e.s->dlg, false, none, 0, programs));
  EXPECT_EQ(2u, rowWin.seen.size());
  // Both programs ran (each waits for its own start file).
  Go("first");
  EXPECT_TRUE(WaitForFile(Out("first.out")));
  EXPECT_FALSE(Exists(Out("second.out")));
  Go("second");
  EXPECT_TRUE(WaitForFile(Out("second.out")));
}

}  // namespace
