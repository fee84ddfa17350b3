// The setup program end to end under Wine: the real program with a package
// made by the package builder, operated through its windows by the driver.
// Each test checks the files, the registry and the log afterwards and leaves
// the machine as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "BuiltInTexts.h"
#include "FilesUt.h"
#include "MachineKit.h"
#include "PackageBytes.h"
#include "RestartOps.h"
#include "Strut.h"
#include "WizardDriver.h"

using namespace wiz;

namespace {

const char kRoot[] = "C:\\qvwizard";
const char kKeys[] = "Software\\QvWizardTest";
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kMain[] = "WNDMAIN";
const char kAllPages[] = "INTR;READ;CPYR;USER;TYPS;CUST;FLDR;SHRT;INST;SEND";

std::string ReadValue(HKEY root, const std::string& key, const std::string& name) {
  char buf[1024] = "";
  DWORD size = sizeof buf, type = 0;
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  LONG r = RegQueryValueExA(k, name.c_str(), nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(k);
  return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

bool KeyExists(HKEY root, const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

using machine::Exists;
using machine::ProgramsFolder;
using machine::RemoveTree;

// One test's product: folder C:\qvwizard\<test>, keys below
// HKCU\Software\QvWizardTest\<test>, uninstall key QvWizTest_<test>, start-menu
// folder QvWizTest_<test>. Pages show no title band: the window caption is
// the page's title "P-<code>" (Italian "IT-<code>").
struct WizardRun : ::testing::Test {
  std::string name, base, target, src, exe, keys, uninstKey, menu;
  TSetupProcess setup;

  void SetUp() override {
    name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parametrised test's name carries "/": it names folders and keys here.
    for (char& c : name)
      if (c == '/') c = '_';
    base = std::string(kRoot) + "\\" + name;
    target = base + "\\App";
    src = base + "\\src";
    exe = base + "\\setup.exe";
    keys = std::string(kKeys) + "\\" + name;
    uninstKey = "QvWizTest_" + name;
    menu = ProgramsFolder() + "\\QvWizTest_" + name;
    CleanUp();
    FsForceDirs(src);
    FsWriteAll(src + "\\a.txt", "base file", fsModeReadWrite);
    FsWriteAll(src + "\\opt1.txt", "first option", fsModeReadWrite);
    FsWriteAll(src + "\\opt2.txt", "second option", fsModeReadWrite);
  }
  void TearDown() override {
    setup.Kill();
    CleanUp();
  }
  void CleanUp() {
    RemoveTree(base);
    RemoveTree(menu);
    RegDeleteKeyA(HKEY_CURRENT_USER, keys.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + uninstKey).c_str());
  }

  // The first type chosen decides whether CUST shows: FULL has optional
  // groups, MIN none.
  std::string Script(const std::string& pages, const std::string& types = "FULL;MIN",
                     const std::string& extra = "") {
    std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Wizard test\r\nPageTitle=False\r\n"
                    "FormTitle=Setup " + name + "\r\nUninstall=" + uninstKey +
                    "\r\nUninstall text=Wizard test " + name + "\r\nPages=" + pages + "\r\n"
                    // The Italian variants serve LNG=IT: nobody is asked.
                    "Languages=EN\r\n";
    s += "[DEFAULT]\r\nBtnPrev=&Back\r\nBtnNext=&Next\r\nBtnCanc=&Cancel\r\n"
         "BtnPrev^IT=&Indietro\r\nBtnNext^IT=&Avanti\r\nBtnCanc^IT=&Annulla\r\n";
    std::string code;
    for (const char* c : {"INTR", "READ", "CPYR", "USER", "TYPS", "CUST", "FLDR", "SHRT", "INST", "SEND"})
      s += std::string("[PAGE_") + c + "]\r\nTitle=P-" + c + "\r\nTitle^IT=IT-" + c +
           "\r\nText=Page " + c + "\r\n" +
           (std::string(c) == "SEND" ? "BtnCanc=&Finish\r\n" : "") +
           // The licence choices have tests of their own (Wizard_Texts_wtest).
           (std::string(c) == "CPYR" ? "Accept=False\r\n" : "") +
           (std::string(c) == "CUST" ? "TextStatus=Needs «@INSTAMOUNT»\r\n" : "");
    s += "[USER_FIELDS]\r\nFields=USERNAME\r\nCPTN_USERNAME=Name:\r\nINIT_USERNAME=Initial\r\n";
    s += "[FILES_GROUPS]\r\nGroups=BASE;OPT1;OPT2;UNINST\r\nTypes=" + types + "\r\nGRPS_Fix=UNINST\r\n"
         "GRPS_FULL=BASE;?OPT1;?OPT2\r\nGRPS_MIN=BASE\r\nCPTN_FULL=Full\r\nCPTN_MIN=Minimal\r\n"
         "CPTN_OPT1=Option 1\r\nCPTN_OPT2=Option 2\r\n";
    s += "[FILES]\r\nDefaultPath=" + base + "\r\nDefaultDir=App\r\nList=\r\n"
         "\"Groups=BASE÷÷Name=«@T»\\a.txt÷÷Source=a.txt\r\n"
         "\"Groups=OPT1÷÷Name=«@T»\\opt1.txt÷÷Source=opt1.txt\r\n"
         "\"Groups=OPT2÷÷Name=«@T»\\opt2.txt÷÷Source=opt2.txt\r\n"
         "\"Groups=UNINST÷÷Name=«@T»\\QvUninst.exe÷÷Pack id=[UNINSTALLER]÷÷LogWritten=False\r\n";
    s += "[REGISTER]\r\nList=\r\n"
         "\"Groups=BASE÷÷Key=HKEY_CURRENT_USER\\" + keys + "÷÷Name=User÷÷Type=TEXT÷÷Data=«USERNAME»\r\n"
         "\"Groups=UNINST÷÷Key=HKEY_LOCAL_MACHINE\\" + kUninstall + "«@UNINSTKEY»÷÷Name=UninstallString"
         "÷÷Type=TEXT÷÷Data=«@T»\\QvUninst.exe «@T»\\Instlog.lsl\r\n";
    s += "[MENU]\r\nDefaultDir=QvWizTest_" + name + "\r\nList=\r\n"
         "\"Groups=BASE÷÷Name=«@SMFOLDER»\\App÷÷Link=«@T»\\a.txt\r\n";
    for (const char* d : {"DLG_EXIT", "DLG_CONFIRMSETUPCANCEL", "DLG_FILENAMEERROR"})
      s += std::string("[") + d + "]\r\nTitle=" + d + "\r\nText=Text of " + d + "\r\n";
    s += "[DLG_INSTALL]\r\nTitle=DLG_INSTALL\r\nTextFile=Copying «@INSTITEM»\r\n";
    return Ansi(s + extra);
  }

  // Packs the script with the payload onto the setup program; entries are
  // further builder arguments ("--entry [NAME]=file").
  void Build(const std::string& script, const std::string& entries = "") {
    ASSERT_TRUE(FsWriteAll(base + "\\product.ini", script, fsModeReadWrite));
    std::string cmd = "\"" + HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" +
                      HostPath(QV_INSTALLER_EXE) + "\" --script \"" + base +
                      "\\product.ini\" --root \"" + src + "\" --out \"" + exe +
                      "\" --entry [UNINSTALLER]=\"" + HostPath(QV_UNINST_EXE) + "\" " + entries;
    ASSERT_EQ(RunToEnd(cmd), 0) << cmd;
  }

  // The test setup library in the package, steered by the variables of the
  // script's [VARIABLES] section (extra): it writes what it was asked to the
  // file libLog.
  std::string libLog;
  void BuildWithLibrary(const std::string& pages, const std::string& types,
                        const std::string& variables) {
    libLog = base + "\\library.log";
    Build(Script(pages, types, "[VARIABLES]\r\n@LIBLOG=" + libLog + "\r\n" + variables),
          "--entry [SETUPDLL]=\"" + HostPath(QV_SETUPLIB_DLL) + "\"");
  }
  // A line of the library's file ("calls", "result", "module").
  std::string LibrarySaw(const std::string& key) {
    std::string text = FsReadAll(libLog, fsModeRead), head = key + "=";
    size_t at = text.find(head);
    if (at == std::string::npos) return "<none>";
    at += head.size();
    return text.substr(at, text.find("\r\n", at) - at);
  }
  // One call as the library writes it: from:to:window:get:set.
  static std::string Call(int from, int to, HWND w) {
    char buf[64];
    wsprintfA(buf, "%d:%d:%lx:1:1;", from, to, (unsigned long)(UINT_PTR)w);
    return buf;
  }
  // Returns when the program has handled everything sent to it so far.
  static void Sync(HWND w) { SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr); }
  // The captions of the program's visible windows, each followed by ";"
  // (the owner window has none).
  struct TCaptions {
    DWORD pid;
    std::string list;
  };
  static BOOL CALLBACK AddCaption(HWND h, LPARAM lp) {
    TCaptions& a = *(TCaptions*)lp;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    std::string text = pid == a.pid && IsWindowVisible(h) ? TextOf(h) : "";
    if (!text.empty()) a.list += text + ";";
    return TRUE;
  }
  std::string Captions() {
    TCaptions all = {setup.Pid(), ""};
    EnumWindows(AddCaption, (LPARAM)&all);
    return all.list;
  }

  HWND Wizard(const std::string& caption) { return setup.Wait(kMain, caption); }
  // The setup on its first page, then a second copy started: its refusal
  // box, or nullptr.
  HWND StartRefusedSecond(TSetupProcess& second) {
    Build(Script(kAllPages));
    if (!setup.Start(exe, "") || !Wizard("P-INTR") || !second.Start(exe, "")) return nullptr;
    return second.Wait("#32770", "Error!");
  }
  HWND Button(HWND top, const std::string& caption) { return FindChild(top, "Button", caption); }
  // Presses the button and waits for the wizard's caption to become the next one.
  HWND Press(HWND top, const std::string& button, const std::string& nextCaption) {
    HWND b = Button(top, button);
    EXPECT_TRUE(b) << button;
    if (!b) return nullptr;
    Click(b);
    HWND w = Wizard(nextCaption);
    EXPECT_TRUE(w) << "after " << button << " expected " << nextCaption;
    if (!w) Screen(top, "failed-" + name);
    return w;
  }
  // Waits until the program has handled everything sent so far (and painted).
  void Screen(HWND w, const std::string& file) {
    setup.Settle(w);
    std::string dir = HostPath(QV_SCREENS_DIR);
    CreateDirectoryA(dir.c_str(), nullptr);
    SaveScreen(dir + "\\" + file + ".bmp");
  }
  void AnswerDialog(const std::string& title, const std::string& button) {
    HWND d = setup.Wait(kMain, title);
    ASSERT_TRUE(d) << title;
    HWND b = Button(d, button);
    ASSERT_TRUE(b) << button;
    Click(b);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(d) || !IsWindowVisible(d); }));
  }
  void ExpectNothingInstalled() {
    EXPECT_FALSE(Exists(target + "\\a.txt"));
    EXPECT_FALSE(Exists(target + "\\Instlog.lsl"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keys));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstall + uninstKey));
    EXPECT_FALSE(Exists(menu + "\\App.lnk"));
  }
};

TEST_F(WizardRun, FullSequenceWithBackAndNextToACompletedInstall) {
  Build(Script(kAllPages));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  EXPECT_FALSE(IsEnabled(Button(w, "&Back")));
  w = Press(w, "&Next", "P-READ");
  EXPECT_TRUE(IsEnabled(Button(w, "&Back")));
  w = Press(w, "&Back", "P-INTR");
  w = Press(w, "&Next", "P-READ");
  w = Press(w, "&Next", "P-CPYR");
  w = Press(w, "&Next", "P-USER");
  HWND user = FindChild(w, "Edit", "Initial");
  ASSERT_TRUE(user);
  SetText(user, "Tester");
  w = Press(w, "&Next", "P-TYPS");
  // FULL (selected first) has optional groups: CUST follows.
  w = Press(w, "&Next", "P-CUST");
  HWND groups = FindChild(w, "ListBox", "");
  ASSERT_TRUE(groups);
  EXPECT_EQ(SendMessageA(groups, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(groups, LB_GETSELCOUNT, 0, 0), 2);
  SelectItem(groups, 1, false, true);  // untick Option 2
  w = Press(w, "&Next", "P-FLDR");
  HWND folder = FindChild(w, "Edit", target);
  ASSERT_TRUE(folder) << "folder box with " << target;
  w = Press(w, "&Next", "P-SHRT");
  w = Press(w, "&Next", "P-INST");
  w = Press(w, "&Next", "P-SEND");
  EXPECT_FALSE(IsEnabled(Button(w, "&Back")));
  // The run completed: Finish closes without a question.
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 0u);

  EXPECT_TRUE(Exists(target + "\\a.txt"));
  EXPECT_TRUE(Exists(target + "\\opt1.txt"));
  EXPECT_FALSE(Exists(target + "\\opt2.txt"));
  EXPECT_TRUE(Exists(target + "\\QvUninst.exe"));
  std::string log = FsReadAll(target + "\\Instlog.lsl", fsModeRead);
  EXPECT_NE(log.find("Groups=UNINST;BASE;OPT1"), std::string::npos) << log;
  EXPECT_EQ(log.find("opt2.txt"), std::string::npos);
  // LogWritten=False: the uninstaller has no file record of its own.
  EXPECT_EQ(log.find("Name=" + target + "\\QvUninst.exe"), std::string::npos) << log;
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, keys, "User"), "Tester");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kUninstall + uninstKey, "UninstallString"),
            target + "\\QvUninst.exe " + target + "\\Instlog.lsl");
  EXPECT_TRUE(Exists(menu + "\\App.lnk"));
}

// A file held open by another program stays in use: the completed run
// leaves it to the restart, and the end page offers the restart as a row
// (left unticked here: the test machine goes on).
TEST_F(WizardRun, AFileInUseWaitsAndTheEndPageOffersTheRestart) {
  Build(Script("INST;SEND", "MIN"));
  const std::string path = target + "\\a.txt";
  machine::MakeFile(path, "old", "2000/01/01 00:00:00");
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string diag = base + "\\setup.log";
  ASSERT_TRUE(setup.Start(exe, "/LOG=\"" + diag + "\""));
  HWND w = Wizard("P-INST");
  ASSERT_TRUE(w);
  w = Press(w, "&Next", "P-SEND");
  ASSERT_TRUE(w);
  HWND rows = FindChild(w, "ListBox", "");
  ASSERT_TRUE(rows);
  // The check list draws its rows itself: their texts are in the log.
  ASSERT_EQ(SendMessageA(rows, LB_GETCOUNT, 0, 0), 1);
  Screen(w, "inuse-endpage");
  if (SendMessageA(rows, LB_GETSEL, 0, 0) > 0) SelectItem(rows, 0, false, true);
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  CloseHandle(held);
  // The restart was not taken: the new file still waits for it.
  EXPECT_EQ(setup.ExitCode(), 3010u);
  EXPECT_EQ(FsReadAll(path, fsModeRead), "old");
  std::string waiting;
  for (const TRestartOp& op : PendingRestartOps())
    if (TxtSame(op.target, path, 0)) waiting = op.source;
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(FsReadAll(waiting, fsModeRead), "base file");
  EXPECT_TRUE(UnscheduleRestartOps(waiting));
  std::string log = FsReadAll(diag, fsModeRead);
  EXPECT_NE(log.find("restart offered on the end page: Restart the computer now to finish the setup"),
            std::string::npos) << log;
  EXPECT_NE(log.find("waits for the restart: " + path), std::string::npos) << log;
}

TEST_F(WizardRun, CancelAsksExitAndLeavesNothing) {
  Build(Script(kAllPages));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  w = Press(w, "&Next", "P-READ");
  Click(Button(w, "&Cancel"));
  AnswerDialog("DLG_EXIT", "&No");
  EXPECT_TRUE(setup.Running());
  ASSERT_TRUE(Wizard("P-READ"));
  // Esc is the Cancel button too.
  PostMessageA(w, WM_CLOSE, 0, 0);
  AnswerDialog("DLG_EXIT", "&Yes");
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 1602u);  // a person who leaves cancels
  ExpectNothingInstalled();
}

// The welcome text is expanded once the target has its product folder: the
// folder page and the welcome page name the same folder.
TEST_F(WizardRun, WelcomeTextNamesTheFullTarget) {
  std::string script = Script("INTR;FLDR;INST;SEND", "MIN;FULL");
  const std::string plain = Ansi("Text=Page INTR\r\n");
  ASSERT_NE(script.find(plain), std::string::npos);
  script.replace(script.find(plain), plain.size(), Ansi("Text=This installs into «@T».\r\n"));
  Build(script);
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  EXPECT_TRUE(FindChild(w, "WNDCHILD", "This installs into " + target + "."))
      << "the welcome text names " << target;
  w = Press(w, "&Next", "P-FLDR");
  EXPECT_TRUE(FindChild(w, "Edit", target));
  Click(Button(w, "&Cancel"));
  AnswerDialog("DLG_EXIT", "&Yes");
  ASSERT_TRUE(setup.WaitExit());
  ExpectNothingInstalled();
}

TEST_F(WizardRun, InvalidTargetFolderStaysOnThePage) {
  Build(Script("FLDR;INST;SEND", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-FLDR");
  ASSERT_TRUE(w);
  SetText(FindChild(w, "Edit", target), "C:\\bad*name");
  Click(Button(w, "&Next"));
  AnswerDialog("DLG_FILENAMEERROR", "&Ok");
  EXPECT_TRUE(Wizard("P-FLDR"));
  SetText(FindChild(w, "Edit", "C:\\bad*name"), base + "\\Other");
  w = Press(w, "&Next", "P-INST");
  w = Press(w, "&Next", "P-SEND");
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_TRUE(Exists(base + "\\Other\\a.txt"));
  EXPECT_FALSE(Exists(target + "\\a.txt"));
}

TEST_F(WizardRun, SecondCopyIsRefused) {
  TSetupProcess second;
  HWND box = StartRefusedSecond(second);
  ASSERT_TRUE(box);
  std::string all = ChildTexts(box);
  EXPECT_NE(all.find("The setup program is yet running!\r\nOtherwise it was abnormally closed and "
                     "you should restart the system."), std::string::npos) << all;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(second.WaitExit());
  EXPECT_EQ(second.ExitCode(), 1618u);
  EXPECT_TRUE(setup.Running());
  EXPECT_TRUE(Wizard("P-INTR"));
}

// The refused copy lets go of the single-instance name before it shows its
// message: while its box stays open, the first ends and a new start runs.
TEST_F(WizardRun, ARefusedCopyLeftOpenDoesNotRefuseTheNextStart) {
  TSetupProcess second;
  HWND box = StartRefusedSecond(second);
  ASSERT_TRUE(box);
  setup.Kill();
  TSetupProcess third;
  ASSERT_TRUE(third.Start(exe, ""));
  EXPECT_TRUE(third.Wait(kMain, "P-INTR")) << "the next start was refused";
  EXPECT_FALSE(third.Find("#32770", "Error!"));
  third.Kill();
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(second.WaitExit());
}

TEST_F(WizardRun, ScriptWithoutInfoVersionStops) {
  // The builder refuses a script without the key: the built file (stored, so
  // the script's bytes are there to change) is changed afterwards, with the
  // same length, and its checksums are made to hold again.
  for (const char* version : {"InfoVersiox=QV10C", "InfoVersion=QV10 "}) {
    Build(Script(kAllPages), "--compress=none");
    std::string bytes = FsReadAll(exe, fsModeRead);
    size_t at = bytes.find("InfoVersion=QV10C");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 17, version);
    ASSERT_TRUE(PackRewrite(bytes));
    ASSERT_TRUE(FsWriteAll(exe, bytes, fsModeReadWrite));
    ASSERT_TRUE(setup.Start(exe, ""));
    HWND box = setup.Wait("#32770", "Error!");
    ASSERT_TRUE(box) << version;
    std::string all = ChildTexts(box);
    EXPECT_NE(all.find("Installer Version Error!"), std::string::npos) << all;
    EXPECT_FALSE(setup.Find(kMain, "P-INTR"));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(setup.WaitExit());
    EXPECT_EQ(setup.ExitCode(), 1620u);
    setup.Kill();
  }
}

TEST_F(WizardRun, TestRunChangesNothing) {
  Build(Script("INTR;SEND", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, "TEST=1"));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  w = Press(w, "&Next", "P-SEND");
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  ExpectNothingInstalled();
}

TEST_F(WizardRun, ItalianTexts) {
  Build(Script("INTR;SEND", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, "LNG=IT"));
  HWND w = Wizard("IT-INTR");
  ASSERT_TRUE(w);
  EXPECT_TRUE(Button(w, "&Avanti"));
  EXPECT_TRUE(Button(w, "&Annulla"));
  Click(Button(w, "&Annulla"));
  // The script gives no [DIALOGS] captions: the built-in Italian ones.
  size_t italian = 0;
  ASSERT_TRUE(BuiltInLanguageForCode("IT", italian));
  AnswerDialog("DLG_EXIT", BuiltInText(italian, "DIALOGS", "DlgBtnYes"));
  ASSERT_TRUE(setup.WaitExit());
}

TEST_F(WizardRun, EndPageAloneInstallsBeforeTheWizardOpens) {
  Build(Script("SEND", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-SEND");
  ASSERT_TRUE(w);
  EXPECT_TRUE(Exists(target + "\\Instlog.lsl"));
  EXPECT_FALSE(IsEnabled(Button(w, "&Back")));
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_TRUE(Exists(target + "\\a.txt"));
}

TEST_F(WizardRun, NoPagesInstallsAndEnds) {
  Build(Script("", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, ""));
  // Only the progress window shows; the program ends by itself.
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 0u);
  EXPECT_TRUE(Exists(target + "\\a.txt"));
  EXPECT_TRUE(Exists(target + "\\Instlog.lsl"));
}

TEST_F(WizardRun, OptionalGroupsPageOnlyAfterATypeWithThem) {
  Build(Script("TYPS;CUST;INST;SEND", "MIN;FULL"));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-TYPS");
  ASSERT_TRUE(w);
  w = Press(w, "&Next", "P-INST");  // MIN has no optional groups
  w = Press(w, "&Back", "P-TYPS");
  HWND types = FindChild(w, "ListBox", "");
  ASSERT_TRUE(types);
  SelectItem(types, 1, true, false);  // FULL
  w = Press(w, "&Next", "P-CUST");
  w = Press(w, "&Next", "P-INST");
  w = Press(w, "&Next", "P-SEND");
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_TRUE(Exists(target + "\\opt1.txt"));
  EXPECT_TRUE(Exists(target + "\\opt2.txt"));
}

// While a file's question is up, the progress window takes no input: its
// Cancel asks nothing over the question.
TEST_F(WizardRun, NoCancelQuestionOverAFileQuestion) {
  // a.txt on the machine is newer than the package's: the run asks.
  FsForceDirs(target);
  FsWriteAll(target + "\\a.txt", "newer", fsModeReadWrite);
  SYSTEMTIME later = {2030, 1, 2, 1, 12, 0, 0, 0};
  FILETIME t;
  SystemTimeToFileTime(&later, &t);
  HANDLE h = CreateFileA((target + "\\a.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFileTime(h, &t, &t, &t);
  CloseHandle(h);
  Build(Script("INST;SEND", "MIN;FULL",
               "[DLG_FILEOLDER]\r\nTitle=DLG_FILEOLDER\r\nText=Keep the newer file?\r\n"));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INST");
  ASSERT_TRUE(w);
  Click(Button(w, "&Next"));
  ASSERT_TRUE(setup.Wait(kMain, "DLG_FILEOLDER"));
  HWND progress = setup.Find(kMain, "DLG_INSTALL");
  ASSERT_TRUE(progress);
  EXPECT_FALSE(IsWindowEnabled(progress));
  // Even a click that reaches the button itself (a mouse cannot, the window
  // is disabled) asks nothing; a stacked question would keep it from returning.
  HWND cancel = Button(progress, "&Cancel");
  ASSERT_TRUE(cancel);
  SendMessageTimeoutA(cancel, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, nullptr);
  EXPECT_FALSE(setup.Find(kMain, "DLG_CONFIRMSETUPCANCEL")) << "a question over the question";
  AnswerDialog("DLG_FILEOLDER", "&No");
  w = Wizard("P-SEND");
  ASSERT_TRUE(w);
  EXPECT_EQ(FsReadAll(target + "\\a.txt", fsModeRead), "newer");
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
}

TEST_F(WizardRun, ProgressCancelRollsBack) {
  // Many files, so that the run is still going when Cancel is pressed.
  std::string files;
  std::string big(256 * 1024, 'x');
  FsWriteAll(src + "\\big.dat", big, fsModeReadWrite);
  for (int i = 0; i < 400; ++i)
    files += "\"Groups=BASE÷÷Name=«@T»\\many\\f" + std::to_string(i) + ".dat÷÷Pack id=[BIG]\r\n";
  std::string script = Script("INST;SEND", "MIN;FULL");
  // The extra records go into the FILES list, which the script ends with its
  // uninstaller record; a second List key would not be read.
  size_t at = script.find(Ansi("\"Groups=UNINST÷÷Name=«@T»\\QvUninst.exe"));
  ASSERT_NE(at, std::string::npos);
  script.insert(at, Ansi(files));
  Build(script, "--entry [BIG]=\"" + src + "\\big.dat\"");
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INST");
  ASSERT_TRUE(w);
  Click(Button(w, "&Next"));
  HWND progress = setup.Wait(kMain, "DLG_INSTALL");
  ASSERT_TRUE(progress);
  Click(Button(progress, "&Cancel"));
  HWND confirm = setup.Wait(kMain, "DLG_CONFIRMSETUPCANCEL");
  ASSERT_TRUE(confirm);
  Screen(confirm, "13-progress-cancel");
  AnswerDialog("DLG_CONFIRMSETUPCANCEL", "&Yes");
  // The run stops and rolls back; the wizard stays on its page.
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(progress); }));
  EXPECT_TRUE(Wizard("P-INST"));
  EXPECT_FALSE(Exists(target + "\\many\\f399.dat"));
  EXPECT_FALSE(Exists(target + "\\many\\f0.dat"));
  ExpectNothingInstalled();
  Click(Button(w, "&Cancel"));
  AnswerDialog("DLG_EXIT", "&Yes");
  ASSERT_TRUE(setup.WaitExit());
}

// Cancel on each page. Before the run completes it asks DLG_EXIT: No keeps
// the page and asks the setup library nothing; Yes makes the library's
// closing call, which reads DLG_EXIT's result code, and ends with nothing
// installed. On the end page, after the run, it closes at once.
struct CancelOnPage : WizardRun, ::testing::WithParamInterface<const char*> {};

TEST_P(CancelOnPage, AsksExitUntilTheRunCompleted) {
  const std::string page = GetParam();
  BuildWithLibrary(kAllPages, "FULL;MIN", "");
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  // Through the pages in their order (FULL, chosen first, shows CUST).
  std::string codes = std::string(kAllPages) + ";";
  for (size_t at = 0; codes.compare(at, page.size(), page) != 0; at += 5) {
    w = Press(w, "&Next", "P-" + codes.substr(at + 5, 4));
    ASSERT_TRUE(w) << "on the way to " << page;
  }
  const std::string close = Call(-1, -1, w);
  if (page == "SEND") {
    ASSERT_TRUE(Exists(target + "\\Instlog.lsl"));
    Click(Button(w, "&Finish"));
    // No question: the program ends without an answer.
    ASSERT_TRUE(setup.WaitExit());
    EXPECT_EQ(setup.ExitCode(), 0u);
    EXPECT_NE(LibrarySaw("calls").find(close), std::string::npos);
    EXPECT_EQ(LibrarySaw("result"), "0");
    EXPECT_TRUE(Exists(target + "\\a.txt"));
    return;
  }
  Click(Button(w, "&Cancel"));
  AnswerDialog("DLG_EXIT", "&No");
  Sync(w);
  EXPECT_TRUE(setup.Running());
  EXPECT_EQ(Captions(), "P-" + page + ";");
  EXPECT_TRUE(IsEnabled(Button(w, "&Next")));
  EXPECT_EQ(LibrarySaw("calls").find(close), std::string::npos);

  Click(Button(w, "&Cancel"));
  AnswerDialog("DLG_EXIT", "&Yes");
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 1602u);
  std::string calls = LibrarySaw("calls");
  ASSERT_GE(calls.size(), close.size());
  EXPECT_EQ(calls.substr(calls.size() - close.size()), close) << calls;
  EXPECT_EQ(calls.find(close), calls.size() - close.size()) << "one closing call: " << calls;
  EXPECT_EQ(LibrarySaw("result"), "1");  // DLG_EXIT's code
  ExpectNothingInstalled();
  EXPECT_FALSE(Exists(target));
}

INSTANTIATE_TEST_SUITE_P(EachPage, CancelOnPage,
                         ::testing::Values("INTR", "READ", "CPYR", "USER", "TYPS", "CUST", "FLDR",
                                           "SHRT", "INST", "SEND"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

// The setup library refuses to leave INTR and refuses the closing call while
// the gate file exists: nothing changes and nothing is shown. It is asked at
// every Next with 1-based page numbers (0 before the first page) and the
// wizard's window, not at Back; after a completed run the closing call reads
// result 0 and asks no question; at the end its file and folder are gone.
TEST_F(WizardRun, SetupLibraryRefusesAPageAndTheClose) {
  const std::string gate = base + "\\gate";
  BuildWithLibrary("INTR;USER;INST;SEND", "MIN;FULL",
                   "@LIBREFUSE=1:4\r\n@LIBREFUSECLOSE=1\r\n@LIBGATE=" + gate + "\r\n");
  ASSERT_TRUE(FsWriteAll(gate, "", fsModeReadWrite));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = Wizard("P-INTR");
  ASSERT_TRUE(w);
  std::string calls = Call(0, 1, w);
  EXPECT_EQ(LibrarySaw("calls"), calls);

  Click(Button(w, "&Next"));
  calls += Call(1, 4, w);
  ASSERT_TRUE(WaitFor([&] { return LibrarySaw("calls") == calls; })) << LibrarySaw("calls");
  Sync(w);
  EXPECT_EQ(Captions(), "P-INTR;");
  EXPECT_FALSE(IsEnabled(Button(w, "&Back")));

  ASSERT_TRUE(FsDelete(gate));
  w = Press(w, "&Next", "P-USER");
  w = Press(w, "&Back", "P-INTR");
  w = Press(w, "&Next", "P-USER");
  w = Press(w, "&Next", "P-INST");
  w = Press(w, "&Next", "P-SEND");
  ASSERT_TRUE(w);
  calls += Call(1, 4, w) + Call(1, 4, w) + Call(4, 9, w) + Call(9, 10, w);
  EXPECT_EQ(LibrarySaw("calls"), calls);
  EXPECT_TRUE(Exists(target + "\\Instlog.lsl"));

  ASSERT_TRUE(FsWriteAll(gate, "", fsModeReadWrite));
  Click(Button(w, "&Finish"));
  calls += Call(-1, -1, w);
  ASSERT_TRUE(WaitFor([&] { return LibrarySaw("calls") == calls; })) << LibrarySaw("calls");
  Sync(w);
  EXPECT_TRUE(setup.Running());
  EXPECT_EQ(Captions(), "P-SEND;");
  EXPECT_EQ(LibrarySaw("result"), "0");

  ASSERT_TRUE(FsDelete(gate));
  Click(Button(w, "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 0u);
  EXPECT_EQ(LibrarySaw("calls"), calls + Call(-1, -1, w));
  const std::string module = LibrarySaw("module");
  ASSERT_NE(module.find("\\"), std::string::npos) << module;
  EXPECT_FALSE(Exists(module));
  EXPECT_FALSE(Exists(module.substr(0, module.rfind('\\'))));
  EXPECT_TRUE(Exists(target + "\\a.txt"));
}

}  // namespace

namespace {

// The sample product of examples/sample, clicked through page by page with a
// screenshot of each page and of the dialogs on the way (<build>/screens).
// Its pages keep the window caption (they have a title band), so each page
// is recognised by a control only it shows.
struct SampleProduct : ::testing::Test {
  TSetupProcess setup;
  std::string target;
  const char* kSoftware = "Software\\Quav\\SampleViewer";
  const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuavSampleViewer";

  void SetUp() override {
    char pf[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, pf, CSIDL_PROGRAM_FILES, FALSE);
    target = std::string(pf) + "\\Quav Sample Viewer";
    CleanUp();
  }
  void TearDown() override {
    setup.Kill();
    CleanUp();
  }
  void CleanUp() {
    RemoveTree(target);
    RemoveTree(ProgramsFolder() + "\\Quav Sample Viewer");
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSoftware);
    RegDeleteKeyA(HKEY_CURRENT_USER, kSoftware);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
  }
  void Screen(const std::string& file) {
    // Every window of the program, the dialog in front last.
    HWND wizard = setup.Find(kMain, "Quav Sample Viewer 1.0 Setup");
    setup.Settle(wizard);
    HWND front = GetForegroundWindow();
    if (front && front != wizard) setup.Settle(front);
    std::string dir = HostPath(QV_SCREENS_DIR);
    CreateDirectoryA(dir.c_str(), nullptr);
    SaveScreen(dir + "\\" + file + ".bmp");
  }
};

TEST_F(SampleProduct, EveryPageAndTheDialogs) {
  const std::string kTitle = "Quav Sample Viewer 1.0 Setup";
  ASSERT_TRUE(setup.Start(HostPath(QV_SAMPLE_EXE), ""));
  // The sample speaks English and Italian: the language dialog comes first,
  // English preselected on an English system.
  HWND language = setup.Wait(kMain, "Setup Language");
  ASSERT_TRUE(language);
  HWND choices = FindChild(language, "ListBox", "");
  ASSERT_TRUE(choices);
  EXPECT_EQ(SendMessageA(choices, LB_GETCURSEL, 0, 0), 0);
  Screen("00-language");
  Click(FindChild(language, "Button", "&Ok"));
  HWND w = setup.Wait(kMain, kTitle);
  ASSERT_TRUE(w);
  // What shows that a page is current.
  struct TPage {
    const char* file;
    std::function<bool()> shown;
  };
  auto visible = [&](const char* cls, const std::string& text) {
    return [=] { return FindChild(w, cls, text) != nullptr; };
  };
  auto lists = [&](int n) {
    return [=] { return FindChild(w, "ListBox", "") && !FindChild(w, "Button", "B&rowse...") &&
                        SendMessageA(FindChild(w, "ListBox", ""), LB_GETCOUNT, 0, 0) == n; };
  };
  std::vector<TPage> pages = {
      {"01-intr", [&] { return !FindChild(w, "Edit", "") && !FindChild(w, "ListBox", ""); }},
      {"02-read", [&] { return TextOf(FindChild(w, "Edit", "")).find("New in this version") != std::string::npos; }},
      {"03-cpyr", [&] { return TextOf(FindChild(w, "Edit", "")).find("LICENCE") != std::string::npos; }},
      {"04-user", visible("Edit", "Sample Company")},
      {"05-typs", lists(2)},
      {"06-cust", [&] { HWND l = FindChild(w, "ListBox", "");
                        return l && SendMessageA(l, LB_GETSELCOUNT, 0, 0) == 2; }},
      {"07-fldr", visible("Button", "B&rowse...")},
      {"08-shrt", visible("Button", "Do not create shortcuts")},
      {"09-inst", visible("Button", "&Install")},
      {"10-send", visible("Button", "&Finish")},
  };
  ASSERT_TRUE(WaitFor(pages[0].shown));
  Screen(pages[0].file);
  // Cancel asks first.
  Click(FindChild(w, "Button", "&Cancel"));
  HWND exit = setup.Wait(kMain, "Leave the setup");
  ASSERT_TRUE(exit);
  Screen("11-dlg-exit");
  Click(FindChild(exit, "Button", "&No"));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(exit); }));
  for (size_t i = 1; i < pages.size(); ++i) {
    HWND next = FindChild(w, "Button", i == 9 ? "&Install" : "&Next >");
    ASSERT_TRUE(next) << pages[i].file;
    Click(next);
    ASSERT_TRUE(WaitFor(pages[i].shown)) << pages[i].file;
    Screen(pages[i].file);
    if (std::string(pages[i].file) == "03-cpyr") {
      // Next waits for the licence to be accepted.
      EXPECT_FALSE(IsEnabled(FindChild(w, "Button", "&Next >")));
      Click(FindChild(w, "Button", "I &accept the agreement"));
      ASSERT_TRUE(WaitFor([&] { return IsEnabled(FindChild(w, "Button", "&Next >")); }));
    }
    if (std::string(pages[i].file) == "07-fldr") {
      HWND box = FindChild(w, "Edit", target);
      ASSERT_TRUE(box) << target;
      SetText(box, "C:\\bad|name");
      Click(FindChild(w, "Button", "&Next >"));
      HWND err = setup.Wait(kMain, "Invalid folder");
      ASSERT_TRUE(err);
      Screen("12-dlg-filenameerror");
      Click(FindChild(err, "Button", "&Ok"));
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(err); }));
      SetText(box, target);
    }
  }
  Click(FindChild(w, "Button", "&Finish"));
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_TRUE(Exists(target + "\\viewer.txt"));
  EXPECT_TRUE(Exists(target + "\\doc\\manual.txt"));
  EXPECT_TRUE(Exists(target + "\\examples\\picture.bmp"));
  EXPECT_TRUE(Exists(target + "\\Instlog.lsl"));
  // The registration of Register=True, its paths quoted.
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kKey, "UninstallString"),
            "\"" + target + "\\QvUninst.exe\" \"" + target + "\\Instlog.lsl\"");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kKey, "DisplayName"), "Quav Sample Viewer 1.0");
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kKey, "InstallLocation"), target);
}

}  // namespace
