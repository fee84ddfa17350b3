// The uninstaller without a person (qvuninst /S LOGFILE, as the registration's
// "QuietUninstallString" gives it): everything listed goes, the shared-library
// question is answered No, what could not be removed is named in the
// diagnostic log and makes the exit code 1603, a bad command line gives 1639.
#include "AcceptanceKit.h"
#include "RestartOps.h"

namespace {

using acc::TProduct;

class SilentRemoval : public acc::TScenario {
 protected:
  std::string DiagPath() { return pkgs + "\\remove.log"; }
  std::string Diag() { return engine::ReadBytes(DiagPath()); }
  std::string LogSwitch() { return "/LOG=\"" + DiagPath() + "\" "; }
  bool DiagHas(const std::string& line) { return Diag().find(line) != std::string::npos; }
};

TEST_F(SilentRemoval, RemovesEverythingWithoutAWindow) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}, {"sub dir\\b.dat", "second"}};
  p.links = {{"Readme", "a.txt"}};
  Build(p);
  const std::string before = Machine();
  ASSERT_EQ(Install(p), std::vector<std::string>{});
  ExpectInstalled(p);
  EXPECT_EQ(RemoveSilently(p, LogSwitch()), 0);
  TakeAwayUninstaller(p);
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(Machine(), before);
  const std::string diag = Diag();
  for (const std::string& line :
       {std::string("qvuninst 1.0\r\n"), "command line: " + LogSwitch() + " /S " + LogPath(p) + "\r\n",
        "removed file: " + p.target + "\\sub dir\\b.dat\r\n",
        "removed shortcut: " + acc::MenuFolderOf(p) + "\\Readme.lnk\r\n",
        "removed registry value: HKEY_CURRENT_USER\\" + std::string(acc::kKeys) + "\\" + p.key +
            "\\Settings\\Folder\r\n",
        std::string("items not removed: 0\r\n"), std::string("exit code 0\r\n")})
    EXPECT_NE(diag.find(line), std::string::npos) << line << "\nin\n" << diag;
  EXPECT_EQ(diag.find("NOT removed"), std::string::npos) << diag;
}

// The last user of a shared library goes: the question is answered No, the
// library and its count stay, and the run still succeeds.
TEST_F(SilentRemoval, SharedLibraryQuestionAnsweredNo) {
  const std::string lib = acc::SharedTarget("QvAccSilentShared.dll");
  sharedLibs = {lib};
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}, {"QvAccSilentShared.dll", "shared library", "÷÷Shared=True"}};
  CleanUp();
  FsForceDirs(base);
  Build(p);
  ASSERT_EQ(Install(p), std::vector<std::string>{});
  ASSERT_EQ(acc::SharedCount(lib), 1);
  EXPECT_EQ(RemoveSilently(p, LogSwitch()), 0);
  EXPECT_TRUE(engine::Exists(lib));
  EXPECT_EQ(acc::SharedCount(lib), 1);
  EXPECT_FALSE(engine::Exists(p.target + "\\a.txt"));
  EXPECT_TRUE(DiagHas("question answered No (unattended): No program uses QvAccSilentShared.dll any more."));
  EXPECT_TRUE(DiagHas("kept file (shared library still counted or answered No): " + lib + "\r\n")) << Diag();
  TakeAwayUninstaller(p);
}

// A file held open without delete sharing cannot be removed now: it is
// deleted at the next restart (Acceptance_InUse_wtest restarts), the rest
// goes, and the exit code is 3010.
TEST_F(SilentRemoval, FileInUseIsDeletedAtTheRestart) {
  TProduct& p = Product();
  p.files = {{"held.txt", "held"}, {"free.txt", "free"}};
  Build(p);
  ASSERT_EQ(Install(p), std::vector<std::string>{});
  std::string held = p.target + "\\held.txt";
  HANDLE h = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RemoveSilently(p, LogSwitch()), 3010);
  CloseHandle(h);
  EXPECT_TRUE(engine::Exists(held));
  EXPECT_FALSE(engine::Exists(p.target + "\\free.txt"));
  EXPECT_TRUE(DiagHas("file deleted at the next restart: " + held + "\r\n")) << Diag();
  EXPECT_TRUE(DiagHas("items not removed: 0\r\n")) << Diag();
  EXPECT_TRUE(DiagHas("exit code 3010\r\n")) << Diag();
  EXPECT_TRUE(UnscheduleRestartOps(held));
  UnscheduleRestartOps(p.target);
  engine::RemoveTree(p.target);
  TakeAwayUninstaller(p);
}

// An uninstaller installed into the product's folder removes itself through
// a private copy; the program the tool started waits for the copy and ends
// with its exit code, and the folder goes with the original.
TEST_F(SilentRemoval, UninstallerInTheProductFolder) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.uninstaller = p.target + "\\qvuninst.exe";
  Build(p);
  const std::string before = Machine();
  ASSERT_EQ(Install(p), std::vector<std::string>{});
  ASSERT_TRUE(engine::Exists(p.uninstaller));
  EXPECT_EQ(RemoveSilently(p, LogSwitch()), 0);
  EXPECT_TRUE(DiagHas("removed file: " + p.target + "\\a.txt\r\n")) << Diag();
  EXPECT_TRUE(DiagHas("exit code 0\r\n")) << Diag();
  EXPECT_TRUE(wiz::WaitFor([&] { return !engine::Exists(p.target); }));
  EXPECT_EQ(Machine(), before);
}

// Runs the build's uninstaller with args to its end; answers its exit code.
int RunUninstaller(const std::string& args) {
  wiz::TSetupProcess un;
  if (!un.Start(wiz::HostPath(QV_UNINST_EXE), args) || !un.WaitExit(5 * wiz::kWaitMs)) return -1;
  return (int)un.ExitCode();
}

TEST_F(SilentRemoval, MissingLogAndBadSwitches) {
  FsForceDirs(pkgs);
  EXPECT_EQ(RunUninstaller(LogSwitch() + "/S " + base + "\\nothing here\\Instlog.lsl"), 1603);
  // With the cause: its folder is not there.
  EXPECT_TRUE(DiagHas("install log not found or empty: " + base + "\\nothing here\\Instlog.lsl (error 3: ")) << Diag();
  // Refused before anything happens; with /S no message box, but the log
  // named on the refused line gets the refusal.
  EXPECT_EQ(RunUninstaller(LogSwitch() + "/S /QUIET " + base + "\\Instlog.lsl"), 1639);
  EXPECT_TRUE(DiagHas("command line refused: /QUIET: is no switch of this program\r\n")) << Diag();
  EXPECT_TRUE(DiagHas("exit code 1639\r\n"));
  EXPECT_EQ(RunUninstaller("/VERYSILENT /LOG= x"), 1639);
  // Without /S the refusal is a message box, closed here.
  wiz::TSetupProcess un;
  ASSERT_TRUE(un.Start(wiz::HostPath(QV_UNINST_EXE), "/BOGUS x"));
  HWND box = un.Wait(acc::kBox, "Error!");
  ASSERT_TRUE(box);
  EXPECT_NE(acc::BoxText(box).find("/BOGUS: is no switch of this program"), std::string::npos);
  wiz::Click(GetDlgItem(box, IDOK));
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 1639u);
}

}  // namespace
