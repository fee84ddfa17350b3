// Results a deployment tool can believe, read with the real exit code: a
// file that cannot be written is a failure (in front of a person and not),
// the switches of the usual deployment lines are taken, a script without the
// uninstaller's texts or a start-menu folder still installs something that
// can be removed, the uninstaller takes its log from beside it and its
// switches on either side of the path, a restricted removal keeps what it
// may not touch together with its registration and its program, and the
// registration carries the values the system's program list shows.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;
using acc::RunToExit;
using acc::TRunResult;

class Honest : public acc::TScenario {
 protected:
  static std::string RegTree(HKEY root, const std::string& key) { return engine::SnapshotKeys(root, key); }
  std::string DiagPath() { return pkgs + "\\diag.log"; }
  std::string Diag() { return engine::ReadBytes(DiagPath()); }
  std::string LogSwitch() { return "/LOG=\"" + DiagPath() + "\""; }
  void ExpectDiag(const std::string& line) {
    EXPECT_NE(Diag().find(line), std::string::npos) << "no line\n" << line << "\nin\n" << Diag();
  }
  // The uninstaller goes into the product's own folder, beside its log.
  TProduct& OwnFolderProduct(const std::string& suffix = "") {
    TProduct& p = Product(suffix);
    p.uninstaller = p.target + "\\QvUninst.exe";
    return p;
  }
  std::string UninstallKey(const TProduct& p) { return acc::kUninstall + p.key; }
  bool Registered(const TProduct& p) {
    return acc::RegText(HKEY_LOCAL_MACHINE, UninstallKey(p), "DisplayName") != "<none>";
  }
};

// A file the run cannot write (a file stands where its folder goes) is the
// file-write question: Cancel, or the unattended answer, ends the run with
// 1603 and its roll-back; Skip keeps the file out and the run completes.
struct TWriteCase {
  const char* name;
  const char* args;
  std::vector<acc::TAnswer> answers;
  int code;
};

TEST_F(Honest, AFileThatCannotBeWrittenIsAFailure) {
  const TWriteCase cases[] = {
      {"PersonCancels", "", {{"DLG_FILEWRITEERROR", "&Cancel"}}, 1603},
      {"PersonSkips", "", {{"DLG_FILEWRITEERROR", "&Skip"}}, 0},
      {"Unattended", "/VERYSILENT", {}, 1603},
      {"SilentWithoutBoxes", "/SILENT /SUPPRESSMSGBOXES", {}, 1603},
  };
  TProduct& p = Product();
  p.files = {{"first.txt", "first"}, {"blocker\\x.dat", "cannot go"}, {"last.txt", "last"}};
  p.uninstaller.clear();
  Build(p);
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RemoveTree(p.target);
    engine::MakeFile(p.target + "\\blocker", "a file where a folder should be");
    TRunResult r = RunToExit(Exe(p), std::string(c.args) + " " + LogSwitch(), c.answers);
    EXPECT_EQ(r.shown, acc::Whats(c.answers));
    EXPECT_EQ(r.code, c.code) << Diag();
    EXPECT_EQ(engine::Exists(p.target + "\\first.txt"), c.code == 0);
    EXPECT_EQ(engine::Exists(p.target + "\\last.txt"), c.code == 0);
    EXPECT_EQ(engine::Exists(LogPath(p)), c.code == 0);
    ExpectDiag("exit code " + std::to_string(c.code) + "\r\n");
    if (c.code == 0) {
      EXPECT_NE(acc::LogList(Log(p), "SKIPPED", "Files").find(p.target + "\\blocker\\x.dat"), std::string::npos);
      EXPECT_EQ(acc::LogList(Log(p), "ADDED", "Files").find("blocker"), std::string::npos);
    }
  }
}

// The diagnostic log of a run that is rolled back: every item it calls ADDED
// or UPDATED has its roll-back line after it, paths are long ones (the
// replaced file's folder has a long name), and the install mode is named.
TEST_F(Honest, TheDiagnosticLogOfARolledBackRun) {
  TProduct& p = Product();
  p.target = base + "\\Long Folder Name";
  p.files = {{"new file.txt", "new"}, {"Existing Document.txt", "replacement"}, {"lost.txt", "x"}};
  p.files[2].missing = true;
  p.uninstaller.clear();
  Build(p);
  engine::MakeFile(p.target + "\\Existing Document.txt", "the user's", "2000/01/01 00:00:00");
  EXPECT_EQ(RunToExit(Exe(p), "/VERYSILENT " + LogSwitch()).code, 1603);
  EXPECT_EQ(engine::ReadBytes(p.target + "\\Existing Document.txt"), "the user's");
  EXPECT_FALSE(engine::Exists(p.target + "\\new file.txt"));
  const std::string diag = Diag();
  EXPECT_EQ(diag.find("~"), std::string::npos) << "no 8.3 name\n" << diag;
  ExpectDiag("install mode: 32-bit, machine-wide (no Privileges key)\r\n");
  for (const std::string& name : {p.target + "\\new file.txt", p.target + "\\Existing Document.txt"}) {
    size_t item = diag.find("file " + name + " (entry ");
    ASSERT_NE(item, std::string::npos) << name << "\n" << diag;
    bool undone = diag.find("roll-back: file deleted: " + name + "\r\n", item) != std::string::npos ||
                  diag.find("roll-back: file put back: " + name + "\r\n", item) != std::string::npos;
    EXPECT_TRUE(undone) << name << "\n" << diag;
  }
}

// The folders of the temporary folder that runs make (QVS*.tmp).
std::vector<std::string> RunFolders() {
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  std::vector<std::string> found;
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA((std::string(temp) + "QVS*.tmp").c_str(), &d);
  for (bool more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &d))
    found.push_back(std::string(temp) + d.cFileName + "\n" + engine::Snapshot(std::string(temp) + d.cFileName));
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  return found;
}

// A run that fails at its very end (its log cannot be written) leaves
// nothing: no backup in the run folder, no temporary file of the version
// services beside the files, no folder of a nested start-menu group.
TEST_F(Honest, AFailedRunLeavesNothingBehind) {
  sharedLibs = {acc::SharedTarget("QvAccHonestShared.dll")};
  TProduct& p = Product();
  p.files = {{"new.txt", "new"}, {"replaced.txt", "replacement"}, {"QvAccHonestShared.dll", "lib", "÷÷Shared=True"}};
  p.links = {{"Readme", "new.txt"}};
  p.uninstaller.clear();
  CleanUp();
  FsForceDirs(base);
  Build(p);
  engine::MakeFile(p.target + "\\replaced.txt", "the user's", "2000/01/01 00:00:00");
  FsForceDirs(p.target + "\\Instlog.lsl.new");  // the log's new copy cannot be written
  // A machine on which no shared library was ever counted has no counts key:
  // an empty one (left by other runs) goes first, so that the run makes it.
  HKEY counts;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, acc::kSharedDlls, 0, KEY_READ, &counts) == ERROR_SUCCESS) {
    DWORD values = 1, keys = 1;
    RegQueryInfoKeyA(counts, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(counts);
    if (values == 0 && keys == 0) RegDeleteKeyA(HKEY_LOCAL_MACHINE, acc::kSharedDlls);
  }
  const std::string parent = acc::ProgramsFolder() + "\\QvAccParent_" + name;
  const std::string before = Machine() + RegTree(HKEY_LOCAL_MACHINE, acc::kSharedDlls) +
                             engine::Snapshot(parent) + (engine::Exists(parent) ? "parent\n" : "");
  const std::vector<std::string> runFolders = RunFolders();
  EXPECT_EQ(RunToExit(Exe(p), "/VERYSILENT /GROUP=QvAccParent_" + name + "\\Child " + LogSwitch()).code, 1603);
  ExpectDiag("DLG_FILEWRITEERROR");
  EXPECT_EQ(Machine() + RegTree(HKEY_LOCAL_MACHINE, acc::kSharedDlls) + engine::Snapshot(parent) +
                (engine::Exists(parent) ? "parent\n" : ""),
            before);
  EXPECT_EQ(RunFolders(), runFolders);
  engine::RemoveTree(parent);
}

// A target on a drive that is not there, or below a file, is said to be so
// (not that the space is short), in the log too, and the run fails.
TEST_F(Honest, ATargetFolderThatCannotBeMade) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  Build(p);
  engine::MakeFile(base + "\\file", "a file where a folder goes");
  struct {
    std::string folder, why;
    const char* args;
    std::vector<acc::TAnswer> answers;
  } cases[] = {
      {"Q:\\Nowhere\\App", "the drive Q: does not exist", "/VERYSILENT", {}},
      {base + "\\file\\App", base + "\\file is a file, not a folder", "/VERYSILENT", {}},
      {base + "\\file\\App", base + "\\file is a file, not a folder", "", {{"Error!", "&Ok"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.args);
    TRunResult r = RunToExit(Exe(p), std::string(c.args) + " /DIR=\"" + c.folder + "\" " + LogSwitch(), c.answers);
    EXPECT_EQ(r.shown, acc::Whats(c.answers));
    EXPECT_EQ(r.code, 1603);
    ExpectDiag("the target folder cannot be made: " + c.folder + ": " + c.why + "\r\n");
    EXPECT_EQ(Diag().find("DLG_NOTENOUGHSPACE"), std::string::npos) << Diag();
  }
  EXPECT_FALSE(Registered(p));
}

// The usual deployment lines: each installs, and every one that asks for no
// box shows none, also for a refused command line.
struct TLineCase {
  const char* line;
  int code;
  bool shortcuts;
};

TEST_F(Honest, DeploymentLines) {
  const TLineCase cases[] = {
      {"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART", 0, true},
      {"/SILENT /SUPPRESSMSGBOXES /NORESTART", 0, true},
      {"/VERYSILENT /NOICONS", 0, false},
      {"/SILENT /SUPPRESSMSGBOXES /QUIET", 1639, false},
      {"/VERYSILENT /SUPPRESSMSGBOXES /LOG=", 1639, false},
  };
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.links = {{"Readme", "a.txt"}};
  Build(p);
  const std::string before = Machine();
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    TRunResult r = RunToExit(Exe(p), c.line);
    EXPECT_EQ(r.shown, std::vector<std::string>{});
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(engine::Exists(acc::MenuFolderOf(p) + "\\Readme.lnk"), c.shortcuts);
    if (c.code == 0) {
      EXPECT_EQ(RemoveSilently(p), 0);
      TakeAwayUninstaller(p);
    }
    EXPECT_EQ(Machine(), before);
  }
}

// A restart is held back until the run has ended in front of a person too,
// and /FORCERESTART asks for one; with /NORESTART neither happens and the
// code says a restart is due (the restart itself, 1641, would end the Wine
// session the test runs in).
TEST_F(Honest, RestartsAreHeldBackAndReported) {
  Product();
  Product("Reboot");  // (each call may move the products made before)
  TProduct& p = products[0];
  TProduct& r = products[1];
  p.files = r.files = {{"a.txt", "first"}};
  r.extraScript = "[EXECUTE]\r\nList=\r\n\"Groups=BASE÷÷Caption=Restart÷÷Command=REBOOT\r\n";
  Build(p);
  Build(r);
  const struct {
    TProduct* product;
    const char* args;
    const char* line;
  } cases[] = {
      {&r, "/NORESTART", "restart not done (/NORESTART)"},
      {&p, "/VERYSILENT /FORCERESTART /NORESTART", "restart not done (/NORESTART)"},
      {&p, "/NORESTART", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    TRunResult run = RunToExit(Exe(*c.product), std::string(c.args) + " " + LogSwitch());
    EXPECT_EQ(run.shown, std::vector<std::string>{});
    EXPECT_EQ(run.code, c.line ? 3010 : 0);
    if (c.line) ExpectDiag(std::string(c.line) + "\r\n");
    EXPECT_EQ(RemoveSilently(*c.product), 0);
  }
}

// /LANG=XX chooses the language variant as LNG=XX does; a bare /LOG writes
// the log into the temporary folder under the product's name.
TEST_F(Honest, LanguageAndLogInTheTemporaryFolder) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  Build(p);
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  const std::string pattern = std::string(temp) + p.product + " setup log *.txt";
  auto logs = [&] {
    std::vector<std::string> found;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(pattern.c_str(), &d);
    for (bool more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &d))
      found.push_back(std::string(temp) + d.cFileName);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    return found;
  };
  for (const std::string& old : logs()) DeleteFileA(old.c_str());
  EXPECT_EQ(RunToExit(Exe(p), "/VERYSILENT /LANG=IT /LOG").code, 0);
  EXPECT_NE(Log(p).find("\r\nLanguage=^IT\r\n"), std::string::npos) << Log(p);
  std::vector<std::string> written = logs();
  ASSERT_EQ(written.size(), 1u) << pattern;
  EXPECT_NE(engine::ReadBytes(written[0]).find("exit code 0\r\n"), std::string::npos);
  DeleteFileA(written[0].c_str());
  EXPECT_EQ(RemoveSilently(p), 0);
}

// Without [UNINSTALLCMD] texts and without a start-menu folder (no shortcut
// goes there) the product installs and can be removed, by a person's
// uninstaller too (the built-in texts).
TEST_F(Honest, NoUninstallerTextsAndNoMenuFolder) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.uninstallTexts = false;
  p.menuFolder = false;
  Build(p);
  const std::string before = Machine();
  for (const char* args : {"", "/VERYSILENT"}) {
    SCOPED_TRACE(*args ? args : "in front of a person");
    TRunResult r = RunToExit(Exe(p), args);
    EXPECT_EQ(r.shown, std::vector<std::string>{});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(Log(p).find("\r\nTitle=Uninstall " + p.product + "\r\n"), std::string::npos) << Log(p);
    EXPECT_NE(Log(p).find("\r\nDLGENDOK=" + p.product + " was removed from this computer.\r\n"), std::string::npos);
    EXPECT_EQ(RemoveSilently(p), 0);
    TakeAwayUninstaller(p);
    EXPECT_EQ(Machine(), before);
  }
  // The person's uninstaller opens with the built-in texts.
  ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
  wiz::TSetupProcess un;
  ASSERT_TRUE(un.Start(p.uninstaller, LogPath(p)));
  HWND main = un.Wait(acc::kWizard, "Uninstall " + p.product);
  ASSERT_TRUE(main);
  HWND start = nullptr;
  ASSERT_TRUE(wiz::WaitFor([&] { return (start = wiz::FindChild(main, "Button", "&Remove")) != nullptr; }));
  wiz::Click(start);
  EXPECT_EQ(acc::Operate(un, {{"Remove " + p.product + " from this computer now?", "", IDYES},
                              {p.product + " was removed from this computer.", "", IDOK}},
                         main),
            (std::vector<std::string>{"Remove " + p.product + " from this computer now?",
                                      p.product + " was removed from this computer."}));
  TakeAwayUninstaller(p);
  EXPECT_EQ(Machine(), before);
}

// The uninstaller's command lines of deployment tools: the log beside the
// program when none is named, switches before or after the path, /NORESTART;
// a log that is not there is a failure, also in front of a person, and a
// person who leaves has cancelled.
struct TRemoveCase {
  const char* name;
  std::string args;  // {log}: the log's path
  int code;
  bool removed;
  std::vector<acc::TAnswer> answers;
};

std::string WithLog(std::string args, const std::string& log) {
  size_t at = args.find("{log}");
  return at == std::string::npos ? args : args.replace(at, 5, log);
}

TEST_F(Honest, UninstallerCommandLines) {
  TProduct& p = OwnFolderProduct();
  p.files = {{"a.txt", "first"}};
  Build(p);
  const std::string missing = base + "\\nowhere\\Instlog.lsl";
  const std::string notFound =
      "The installation file log:\r\n" + missing + "\r\nis not found! The uninstall program will not run.";
  const TRemoveCase cases[] = {
      {"LogBesideTheProgram", "/S", 0, true, {}},
      {"SwitchesBehindTheQuotedPath", "\"{log}\" /S /NORESTART", 0, true, {}},
      {"SwitchesOnBothSides", "/VERYSILENT {log} /NORESTART", 0, true, {}},
      {"LogNotFoundUnattended", "/S " + missing, 1603, false, {}},
      {"LogNotFoundInFrontOfAPerson", missing, 1603, false, {{notFound, "", IDOK}}},
  };
  for (const TRemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!engine::Exists(LogPath(p))) {
      ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
    }
    TRunResult r = RunToExit(p.uninstaller, WithLog(c.args, LogPath(p)), c.answers);
    EXPECT_EQ(r.shown, acc::Whats(c.answers));
    EXPECT_EQ(r.code, c.code);
    // The private copy removes the program and its folder once the
    // program has ended.
    if (c.removed) wiz::WaitFor([&] { return !engine::Exists(p.target); });
    EXPECT_EQ(!engine::Exists(p.target) && !Registered(p), c.removed);
  }
}

// A person who opens the uninstaller and leaves it has cancelled (an
// uninstaller outside the product's folder: no private copy takes over).
TEST_F(Honest, APersonWhoLeavesTheUninstallerCancels) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  Build(p);
  ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
  wiz::TSetupProcess un;
  ASSERT_TRUE(un.Start(p.uninstaller, LogPath(p)));
  HWND main = un.Wait(acc::kWizard, "Uninstall " + p.product);
  ASSERT_TRUE(main);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, un.Pid());
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(acc::Operate(un, {{"Leave?", "", IDYES}}, main), std::vector<std::string>{"Leave?"});
  DWORD code = 0;
  ASSERT_EQ(WaitForSingleObject(process, wiz::kWaitMs), WAIT_OBJECT_0);
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  EXPECT_EQ(code, 1602u);
  EXPECT_TRUE(engine::Exists(LogPath(p)));
  EXPECT_EQ(RemoveSilently(p), 0);
}

// A log its fingerprint does not vouch for removes only the files in its own
// folder: what stays (the registry values, the registration) is named, and
// the registration keeps its program and its log, so that the quiet removal
// still starts (it used to find no program: 9009).
TEST_F(Honest, RestrictedRemovalKeepsTheProgramWithItsRegistration) {
  TProduct& p = OwnFolderProduct();
  p.files = {{"a.txt", "first"}};
  Build(p);
  ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
  // A changed log (as anyone who may write the folder could change it).
  std::string log = Log(p);
  SetFileAttributesA(LogPath(p).c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(FsWriteAll(LogPath(p), LogFileBytes(log + "\r\n"), fsModeReadWrite));
  const std::string quiet = acc::RegText(HKEY_LOCAL_MACHINE, UninstallKey(p), "QuietUninstallString");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TRunResult r = RunToExit(p.uninstaller, LogSwitch() + " /S " + LogPath(p));
    EXPECT_EQ(r.code, 1603);
    EXPECT_FALSE(engine::Exists(p.target + "\\a.txt"));
    EXPECT_TRUE(engine::Exists(p.uninstaller));
    EXPECT_TRUE(engine::Exists(LogPath(p)));
    EXPECT_TRUE(Registered(p));
    EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, UninstallKey(p), "QuietUninstallString"), quiet);
    ExpectDiag("closing message (not shown): Some items of " + p.product + " were kept.");
    ExpectDiag("HKEY_CURRENT_USER\\" + std::string(acc::kKeys) + "\\" + p.key + "\\Settings\\Folder\r\n");
    EXPECT_EQ(Diag().find("was removed."), std::string::npos) << Diag();
  }
}

// Register=True: the values the system's program list and inventory tools
// read; an update keeps the date of the first installation.
TEST_F(Honest, RegistrationValues) {
  TProduct& p = OwnFolderProduct();
  p.files = {{"a.txt", "first"}};
  p.globalLines =
      "Register=True\r\nURLInfoAbout=https://example.test/viewer\r\nHelpLink=https://example.test/help\r\n"
      "Comments=A viewer for tests\r\n";
  Build(p);
  ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
  const std::string key = UninstallKey(p);
  SYSTEMTIME now;
  GetLocalTime(&now);
  char today[16];
  wsprintfA(today, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "InstallDate"), today);
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "URLInfoAbout"), "https://example.test/viewer");
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "HelpLink"), "https://example.test/help");
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "Comments"), "A viewer for tests");
  const std::string quiet = "\"" + p.uninstaller + "\" /S \"" + LogPath(p) + "\"";
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "QuietUninstallString"), quiet);
  // The first installation was long ago: an update keeps its date.
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), "InstallDate", REG_SZ, "20000101", 9), ERROR_SUCCESS);
  ASSERT_EQ(RunToExit(Exe(p), "/VERYSILENT").code, 0);
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "InstallDate"), "20000101");
  EXPECT_EQ(RunToExit(p.uninstaller, quiet.substr(p.uninstaller.size() + 3)).code, 0);
  EXPECT_FALSE(Registered(p));
  EXPECT_TRUE(wiz::WaitFor([&] { return !engine::Exists(p.target); }));
}

}  // namespace
