// Unattended installs through the real setup program: the switches, the
// fixed answers of the dialog table, the exit codes and the diagnostic log's
// lines; each product is then removed without a person (qvuninst /S) and
// nothing of it is left.
#include "AcceptanceKit.h"
#include "ExitCodes.h"
#include "RestartOps.h"

#include <map>
#include <set>

namespace {

using acc::TPayload;
using acc::TProduct;

using Unattended = acc::TUnattendedScenario;

TEST_F(Unattended, VerySilentFreshInstallWithFolderAndLog) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}, {"sub\\b.dat", "second"}};
  p.links = {{"Readme", "a.txt"}};
  p.pages = "INTR;FLDR;INST;SEND";
  const std::string chosen = base + "\\Chosen";
  Build(p);
  const std::string before = Machine();
  const std::string args = "/VERYSILENT /DIR=" + chosen + " " + LogSwitch();
  ExpectRun(p, args, 0);
  p.target = chosen;
  ExpectInstalled(p);
  for (const std::string& line :
       {std::string("setup program 1.0, script format QV10C\r\n"), "command line: " + args + "\r\n",
        std::string(" bytes, script version \"QV10C\"\r\n"), std::string("page INTR\r\n"),
        std::string("page FLDR\r\n"), std::string("page INST\r\n"),
        "file " + chosen + "\\sub\\b.dat (entry ", std::string("): ADDED, new file\r\n"),
        "registry value HKEY_CURRENT_USER\\" + std::string(acc::kKeys) + "\\" + p.key + "\\Settings\\Folder: ADDED",
        "shortcut " + acc::MenuFolderOf(p) + "\\Readme.lnk: ADDED",
        std::string("install run completed ("), std::string(" 8 ADDED 0 UPDATED 0 SKIPPED 0 CORRUPTED 0 OLD\r\n"),
        "install log written: " + chosen + "\\Instlog.lsl\r\n", std::string("exit code 0\r\n")})
    ExpectDiag(line);
  RemoveAndCompare(p, before);
}

// /D= takes the rest of the line, blanks included; /S is /VERYSILENT.
TEST_F(Unattended, FolderWithBlanksFromD) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  Build(p);
  const std::string before = Machine();
  const std::string folder = base + "\\My Own  App";
  ExpectRun(p, LogSwitch() + " /s /D=" + folder, 0);
  p.target = folder;
  ExpectInstalled(p);
  RemoveAndCompare(p, before);
}

// The captions of the process's top-level windows, hidden ones too (the
// input method's own window, which the system makes beside a thread's first
// window, is left out). Each window counts once, by its handle: a window read
// while it is being destroyed may give an empty caption for a moment, which
// must not pass for a second window.
struct TTopWindows {
  DWORD pid;
  std::map<HWND, std::string> seen;
  std::set<std::string> Captions() const {
    std::set<std::string> captions;
    for (const auto& w : seen) captions.insert(w.second);
    return captions;
  }
};
BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
  TTopWindows& t = *(TTopWindows*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != t.pid || !lstrcmpiA(wiz::ClassOf(h).c_str(), "IME")) return TRUE;
  std::string caption = wiz::TextOf(h);
  auto known = t.seen.find(h);
  if (known == t.seen.end() || known->second.empty()) t.seen[h] = caption;
  return TRUE;
}

// /SILENT shows the progress window and makes no other; /VERYSILENT makes
// no window at all, not even a hidden one.
TEST_F(Unattended, SilentShowsOnlyTheProgressWindow) {
  TProduct& p = Product();
  for (int i = 0; i < 600; ++i) p.files.push_back({"f" + std::to_string(i) + ".txt", "file " + std::to_string(i)});
  Build(p);
  const std::string before = Machine();
  for (const char* level : {"/SILENT", "/VERYSILENT"}) {
    wiz::TSetupProcess setup;
    ASSERT_TRUE(setup.Start(Exe(p), level));
    bool progressSeen = false;
    TTopWindows made = {setup.Pid(), {}};
    wiz::WaitFor([&] {
      HWND w = setup.Find(acc::kWizard, acc::kProgress);
      progressSeen = progressSeen || (w && IsWindowVisible(w));
      EnumWindows(CollectTop, (LPARAM)&made);
      return !setup.Running();
    }, 5 * wiz::kWaitMs);
    EXPECT_TRUE(setup.WaitExit()) << level;
    EXPECT_EQ(setup.ExitCode(), 0u) << level;
    bool silent = std::string(level) == "/SILENT";
    EXPECT_EQ(progressSeen, silent) << level;
    EXPECT_EQ(made.Captions(), silent ? std::set<std::string>{acc::kProgress} : std::set<std::string>{})
        << level;
    ExpectInstalled(p);
  }
  RemoveAndCompare(p, before);
}

// The setup type and its optional groups by name; the rest of the type's
// optional groups are left out. Unknown names refuse the run (1639).
TEST_F(Unattended, TypeAndComponents) {
  TProduct& p = Product();
  p.groupsScript =
      "[FILES_GROUPS]\r\nGroups=BASE;DOCS;EXTRA;TOOLS\r\nTypes=FULL;SMALL\r\nGRPS_Fix=BASE\r\n"
      "GRPS_FULL=BASE;?DOCS;?EXTRA\r\nGRPS_SMALL=BASE;?TOOLS\r\nCPTN_FULL=Full\r\nCPTN_SMALL=Small\r\n";
  p.files = {{"base.txt", "base"}, {"docs.txt", "docs"}, {"extra.txt", "extra"}, {"tools.txt", "tools"}};
  p.files[1].groups = "DOCS";
  p.files[2].groups = "EXTRA";
  p.files[3].groups = "TOOLS";
  Build(p);
  const std::string before = Machine();
  ExpectRun(p, "/VERYSILENT /TYPE=FULL /COMPONENTS=extra " + LogSwitch(), 0);
  EXPECT_TRUE(engine::Exists(p.target + "\\base.txt"));
  EXPECT_FALSE(engine::Exists(p.target + "\\docs.txt"));
  EXPECT_TRUE(engine::Exists(p.target + "\\extra.txt"));
  EXPECT_FALSE(engine::Exists(p.target + "\\tools.txt"));
  ExpectDiag("/TYPE: setup type FULL\r\n");
  RemoveAndCompare(p, before);

  ExpectRun(p, "/VERYSILENT /TYPE=small " + LogSwitch(), 0);
  EXPECT_TRUE(engine::Exists(p.target + "\\tools.txt"));
  EXPECT_FALSE(engine::Exists(p.target + "\\extra.txt"));
  RemoveAndCompare(p, before);

  ExpectRun(p, "/VERYSILENT /TYPE=HUGE " + LogSwitch(), 1639);
  ExpectDiag("command line refused: /TYPE=HUGE: the script has no such setup type\r\n");
  ExpectRun(p, "/VERYSILENT /TYPE=SMALL /COMPONENTS=DOCS " + LogSwitch(), 1639);
  ExpectDiag("command line refused: /COMPONENTS: DOCS is no group of the setup type\r\n");
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(Machine(), before);
}

// The same product installed again is updated in place: its first folder,
// whatever /DIR says.
TEST_F(Unattended, UpdateInPlace) {
  TProduct& p = Product();
  p.files = {{"a.txt", "version 1"}};
  Build(p);
  const std::string before = Machine();
  ExpectRun(p, "/VERYSILENT", 0);
  p.files = {{"a.txt", "version 2"}, {"b.txt", "new in 2"}};
  Build(p);
  ExpectRun(p, "/VERYSILENT /DIR=" + base + "\\Elsewhere " + LogSwitch(), 0);
  EXPECT_FALSE(engine::Exists(base + "\\Elsewhere"));
  ExpectInstalled(p);
  ExpectDiag("DLG_PRGRMEXIST_UPDATE \"DLG_PRGRMEXIST_UPDATE\" answered Yes (unattended)");
  ExpectDiag("earlier installation updated in place in " + p.target + ": /DIR and /GROUP not used\r\n");
  RemoveAndCompare(p, before);
}

// Files the machine holds: what is newer or the user's is kept; a read-only
// file is replaced only when the record installs it read-only; a file in use
// is replaced at the next restart (3010; Acceptance_InUse_wtest restarts).
struct TConflictCase {
  const char* name;
  const char* file;
  bool newerLibrary;      // the machine holds the newer version-resource library
  DWORD attributes;       // set on the machine's file
  const char* fields;     // the record's further fields
  bool heldOpen;
  int code;
  bool replaced;
  const char* diagLine;
};

const TConflictCase kConflictCases[] = {
    {"NewerKept", "lib.dll", true, 0, "", false, 0, false,
     "DLG_FILEOLDER \"DLG_FILEOLDER\" answered No (unattended): the installed file is newer: it is kept"},
    {"ReadOnlyKept", "ro.txt", false, FILE_ATTRIBUTE_READONLY, "", false, 0, false,
     "DLG_FILEWRITEPROTECTED \"DLG_FILEWRITEPROTECTED\" answered No (unattended)"},
    {"ReadOnlyOwnReplaced", "ro.txt", false, FILE_ATTRIBUTE_READONLY, "÷÷Attributes=1", false, 0, true,
     "answered Yes (unattended): the installed file is read-only and the record installs it read-only"},
    {"InUseWaitsForTheRestart", "busy.dat", false, 0, "", true, 3010, false,
     "in use: replaced at the next restart\r\n"},
};

void PrintTo(const TConflictCase& c, std::ostream* os) { *os << c.name; }

class UnattendedConflict : public Unattended, public ::testing::WithParamInterface<TConflictCase> {};

TEST_P(UnattendedConflict, AnsweredByTheTable) {
  const TConflictCase& c = GetParam();
  TProduct& p = Product();
  TMachineFile m = PlaceMachineFile(p, c.file, c.newerLibrary, c.attributes, c.fields);
  const std::string &path = m.path, &machineBytes = m.machineBytes, &incomingBytes = m.incomingBytes;
  const std::string before = Machine({path});
  HANDLE held = HoldOpen(path, c.heldOpen);
  ExpectRun(p, "/VERYSILENT " + LogSwitch(), c.code);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  ExpectDiag(c.diagLine);
  EXPECT_EQ(engine::ReadBytes(path), c.replaced ? incomingBytes : machineBytes);
  // The replacement waiting for the restart is taken back here.
  for (const TRestartOp& op : PendingRestartOps())
    if (TxtSame(op.target, path, 0) && UnscheduleRestartOps(op.source)) DeleteFileA(op.source.c_str());
  if (c.code == exitFailed) {
    // Rolled back: what the run added is gone, what was there stays.
    EXPECT_FALSE(engine::Exists(p.target + "\\first.txt"));
    EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
    EXPECT_FALSE(engine::Exists(p.uninstaller));
    EXPECT_EQ(Machine({path}), before);
    return;
  }
  EXPECT_EQ(engine::ReadBytes(p.target + "\\last.txt"), "last");
  EXPECT_EQ(RemoveSilently(p), 0);
  TakeAwayUninstaller(p);
  EXPECT_EQ(engine::ReadBytes(path), c.replaced ? incomingBytes : machineBytes);
  EXPECT_EQ(Machine({path}), before);
}

INSTANTIATE_TEST_SUITE_P(Files, UnattendedConflict, ::testing::ValuesIn(kConflictCases),
                         [](const ::testing::TestParamInfo<TConflictCase>& i) { return std::string(i.param.name); });

// What needs a person ends the run with its dialog's answer, rolled back:
// a damaged entry, a folder that is no path, a folder holding another
// product, a conflicting product installed.
TEST_F(Unattended, WhatNeedsAPersonEndsTheRun) {
  // (Product() adds to the list: the products are set up once all are there.)
  for (const char* suffix : {"D", "O", "C"}) Product(suffix);
  TProduct &damaged = products[0], &other = products[1], &conflicting = products[2];
  damaged.files = {{"a.txt", "first"}, {"gone.txt", ""}};
  damaged.files[1].missing = true;
  other.files = {{"o.txt", "other product"}};
  conflicting.files = {{"c.txt", "conflicting"}};
  conflicting.obsoletes = "Key=" + other.key + "÷÷Mode=ABORT";
  for (const TProduct& p : products) Build(p);
  const std::string before = Machine();

  ExpectRun(products[0], "/VERYSILENT " + LogSwitch(), 1603);
  ExpectDiag("DLG_FILECORRUPTED \"DLG_FILECORRUPTED\" answered Cancel (unattended)");
  ExpectDiag("roll-back: file deleted: " + products[0].target + "\\a.txt\r\n");
  ExpectRun(products[0], "/VERYSILENT /DIR=C:\\no|path " + LogSwitch(), 1603);
  ExpectDiag("DLG_FILENAMEERROR \"DLG_FILENAMEERROR\" answered Ok (unattended): the folder is no valid path");
  EXPECT_EQ(Machine(), before);

  ExpectRun(products[1], "/VERYSILENT", 0);
  ExpectRun(products[0], "/VERYSILENT /DIR=" + products[1].target + " " + LogSwitch(), 1603);
  ExpectDiag("DLG_OWNEDFOLDER \"DLG_OWNEDFOLDER\" answered Ok (unattended): the folder holds another product");
  ExpectRun(products[2], "/VERYSILENT " + LogSwitch(), 1603);
  ExpectDiag("DLG_PRGRMCONFLICT_ABORT \"DLG_PRGRMCONFLICT_ABORT\" answered Ok (unattended)");
  EXPECT_FALSE(engine::Exists(products[2].target));
  EXPECT_EQ(RemoveSilently(products[1]), 0);
  TakeAwayUninstaller(products[1]);
  EXPECT_EQ(Machine(), before);
}

// A damaged package, a second copy running, bad switches: each ends before
// anything is installed, with its exit code and no window.
TEST_F(Unattended, EndsBeforeAnything) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  Build(p);
  const std::string before = Machine();

  // A refused line writes no diagnostic log.
  ExpectRun(p, "/VERYSILENT /QUIET " + LogSwitch(), 1639);
  ExpectRun(p, "/S /DIR= " + LogSwitch(), 1639);
  ExpectRun(p, "/S /SET:=x " + LogSwitch(), 1639);
  EXPECT_FALSE(engine::Exists(DiagPath()));

  // Without /VERYSILENT the refusal is a message box; /? lists the switches.
  for (const char* args : {"/QUIET", "/?"}) {
    wiz::TSetupProcess setup;
    ASSERT_TRUE(setup.Start(Exe(p), args));
    HWND box = nullptr;
    ASSERT_TRUE(wiz::WaitFor([&] {
      box = setup.Find(acc::kBox, std::string(args) == "/?" ? "Setup" : "Error!");
      return box != nullptr;
    })) << args;
    EXPECT_NE(acc::BoxText(box).find("/VERYSILENT, /S"), std::string::npos) << args;
    wiz::Click(GetDlgItem(box, IDOK));
    ASSERT_TRUE(setup.WaitExit()) << args;
    EXPECT_EQ(setup.ExitCode(), std::string(args) == "/?" ? 0u : 1639u) << args;
  }

  // A running (elevated) setup owns the mutex in the Global namespace.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "Global\\QUAVSETUP");
  ASSERT_TRUE(mutex);
  ExpectRun(p, "/VERYSILENT " + LogSwitch(), 1618);
  CloseHandle(mutex);
  ExpectDiag("another setup program is running\r\n");

  std::string bytes = engine::ReadBytes(Exe(p));
  bytes.pop_back();
  ASSERT_TRUE(FsWriteAll(Exe(p), bytes, fsModeReadWrite));
  ExpectRun(p, "/VERYSILENT " + LogSwitch(), 1620);
  ExpectDiag("the package is damaged or of another version\r\n");
  EXPECT_EQ(Machine(), before);
}

// A restart that the run asks for (REBOOT) is only reported with /NORESTART.
TEST_F(Unattended, RestartHeldBackWithNoRestart) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.extraScript = "[EXECUTE]\r\nList=\r\n\"Groups=BASE÷÷Caption=Restart÷÷Command=REBOOT\r\n"
                  "\"Groups=BASE÷÷Caption=Show the notes?÷÷Command=notepad.exe\r\n";
  Build(p);
  const std::string before = Machine();
  ExpectRun(p, "/VERYSILENT /NORESTART " + LogSwitch(), 3010);
  ExpectDiag("restart requested: held back until the run has ended\r\n");
  ExpectDiag("optional program not run (unattended): Show the notes\r\n");
  ExpectDiag("restart not done (/NORESTART)\r\n");
  ExpectDiag("exit code 3010\r\n");
  ExpectInstalled(p);
  RemoveAndCompare(p, before);
}

// /SET gives a user field its value: the script writes it, the log names
// the field only.
TEST_F(Unattended, SetFillsAUserFieldWithoutLoggingIt) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.pages = "USER;INST";
  p.extraScript = "[USER_FIELDS]\r\nFields=SERIAL\r\nCPTN_SERIAL=Serial\r\nINIT_SERIAL=none\r\n";
  p.registerRecords = "\"Groups=BASE÷÷Key=HKEY_CURRENT_USER\\" + std::string(acc::kKeys) + "\\" + p.key +
                      "\\Settings÷÷Name=Serial÷÷Type=TEXT÷÷Data=«SERIAL»\r\n";
  Build(p);
  const std::string before = Machine();
  ExpectRun(p, "/VERYSILENT /SET:SERIAL=S3CR3T-42 " + LogSwitch(), 0);
  ExpectDiag("/SET: SERIAL set\r\n");
  ExpectDiag("page USER\r\n");
  EXPECT_EQ(acc::RegText(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p.key + "\\Settings", "Serial"),
            "S3CR3T-42");
  // Neither the command line nor any other line gives the value away.
  ExpectDiag("/SET:SERIAL=*** ");
  EXPECT_EQ(Diag().find("S3CR3T"), std::string::npos) << Diag();
  RemoveAndCompare(p, before);
}

// The setup library is called for every page change with the numbers of an
// interactive walk, and for the closing; a refusal ends the run (1602)
// before anything is installed.
TEST_F(Unattended, SetupLibraryCallsAndRefusal) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.pages = "INTR;INST;SEND";
  p.setupLibrary = wiz::HostPath(QV_SETUPLIB);
  Build(p);
  const std::string before = Machine();
  const std::string libLog = pkgs + "\\library.txt";
  ExpectRun(p, "/VERYSILENT /SET:@LIBLOG=" + libLog + " " + LogSwitch(), 0);
  std::string calls = engine::ReadBytes(libLog);
  size_t at = 0;
  for (const char* call : {"0:1:", "1:9:", "9:10:", "-1:-1:"}) {
    size_t found = calls.find(call, at);
    EXPECT_NE(found, std::string::npos) << call << " in " << calls;
    if (found != std::string::npos) at = found;
  }
  ExpectDiag("setup library call (1, 9): allowed\r\n");
  ExpectDiag("setup library call (-1, -1): allowed\r\n");
  ExpectInstalled(p);
  RemoveAndCompare(p, before);

  ExpectRun(p, "/VERYSILENT /SET:@LIBREFUSE=1:9 " + LogSwitch(), 1602);
  ExpectDiag("setup library call (1, 9): refused\r\n");
  ExpectDiag("setup library call (-1, -1): allowed\r\n");
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(Machine(), before);
}

// Without /SILENT the switches fill in the wizard, which then waits for a
// person as ever: the folder page shows the /DIR folder, and the run that
// Next starts installs into it with exit status 0.
TEST_F(Unattended, InteractiveWizardStartsWithTheSwitches) {
  TProduct& p = Product();
  p.files = {{"a.txt", "first"}};
  p.pages = "FLDR;INST";
  // The wizard's caption is the page's title.
  p.extraScript = "[DEFAULT]\r\nBtnNext=&Next\r\nBtnPrev=&Back\r\nBtnCanc=&Cancel\r\n"
                  "[PAGE_FLDR]\r\nTitle=Setup FLDR\r\n[PAGE_INST]\r\nTitle=Setup INST\r\n";
  Build(p);
  const std::string before = Machine();
  const std::string chosen = base + "\\Given By Switch";
  wiz::TSetupProcess setup;
  ASSERT_TRUE(setup.Start(Exe(p), "/DIR=\"" + chosen + "\""));
  HWND wizard = setup.Wait(acc::kWizard, "Setup FLDR");
  ASSERT_TRUE(wizard);
  HWND box = nullptr;
  EXPECT_TRUE(wiz::WaitFor([&] { return (box = wiz::FindChild(wizard, "Edit", chosen)) != nullptr; }));
  for (int page = 0; page < 2; ++page) {
    HWND next = nullptr;
    ASSERT_TRUE(wiz::WaitFor([&] {
      next = wiz::FindChild(wizard, "Button", "&Next");
      return next && IsWindowEnabled(next);
    })) << page;
    wiz::Click(next);
  }
  EXPECT_TRUE(wiz::WaitFor([&] { return engine::Exists(chosen + "\\Instlog.lsl"); }));
  p.target = chosen;
  acc::Operate(setup, {});
  ExpectInstalled(p);
  RemoveAndCompare(p, before);
}

}  // namespace
