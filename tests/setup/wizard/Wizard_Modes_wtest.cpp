// The install modes end to end under Wine on a 64-bit prefix: the real setup
// program installs a product in 64-bit mode, for all users and for the
// current user only, the real uninstaller removes it, and both registry views
// are read with the prefix's own 64-bit and 32-bit reg.exe before, between
// and after.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "FilesUt.h"
#include "MachineKit.h"
#include "WizardDriver.h"

using namespace wiz;
using machine::Exists;
using machine::RemoveTree;

namespace {

const char kMain[] = "WNDMAIN";
const char kBox[] = "#32770";
const char kSoftware[] = "Software\\QvModeTest";
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Env(const char* name) {
  char buf[MAX_PATH] = "";
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : "";
}

std::string WindowsFolder() {
  char buf[MAX_PATH];
  GetWindowsDirectoryA(buf, sizeof buf);
  return buf;
}

// The redirection of this 32-bit program off while an object lives: paths in
// the system folder reach the 64-bit one.
struct TNative {
  PVOID old = nullptr;
  TNative() { Wow64DisableWow64FsRedirection(&old); }
  ~TNative() { Wow64RevertWow64FsRedirection(old); }
};

// Whether one of the prefix's reg.exe (the 64-bit or the 32-bit one) finds
// the key, or the value in it: its exit code.
bool RegHas(bool sixtyFour, const std::string& key, const std::string& value = "") {
  const std::string exe = WindowsFolder() + (sixtyFour ? "\\System32\\reg.exe" : "\\SysWOW64\\reg.exe");
  std::string line = "\"" + exe + "\" query \"" + key + "\"" + (value.empty() ? "" : " /v " + value);
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  BOOL started;
  {
    // The 64-bit one is the system folder's own, reached with the redirection off.
    TNative native;
    started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &si, &pi);
  }
  EXPECT_TRUE(started) << line;
  if (!started) return false;
  WaitForSingleObject(pi.hProcess, kWaitMs);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code == 0;
}

// Which of the product's keys both reg.exe find in the machine's and the
// user's root, one letter per key and view.
std::string Views(const std::string& product) {
  std::string all;
  for (bool sixtyFour : {true, false})
    for (const char* root : {"HKLM\\", "HKCU\\"})
      for (const std::string& key : {std::string(kSoftware), kUninstall + product})
        all += RegHas(sixtyFour, root + key) ? "1" : "0";
  return all;
}

std::string ShellFolder(HKEY root, const char* name) {
  char buf[MAX_PATH] = "";
  DWORD size = sizeof buf;
  RegGetValueA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name,
               RRF_RT_REG_SZ, nullptr, buf, &size);
  return buf;
}

struct TModeCase {
  const char* name;
  const char* keys;      // the [GLOBAL] lines of the mode
  bool x64;
  bool perUser;
  const char* args;      // the setup program's command line
  const char* answer;    // the button pressed on the scope question, or none asked
};

class InstallModes : public ::testing::TestWithParam<TModeCase> {
 protected:
  std::string src, exe, product, pf, target, menu, systemFile;
  TSetupProcess setup;

  void SetUp() override {
    const TModeCase& c = GetParam();
    product = std::string("QvModeTest") + c.name;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    src = std::string(temp) + product + "_src";
    exe = src + "\\setup.exe";
    const std::string local = Env("LOCALAPPDATA");
    pf = c.perUser ? local + "\\Programs" : c.x64 ? Env("ProgramW6432") : Env("ProgramFiles");
    target = pf + "\\" + product;
    // All users see the shortcuts of an all-users install; a per-user one's
    // are the user's own, and so are those of a script without Privileges.
    const bool common = !c.perUser && std::string(c.keys).find("Privileges=") != std::string::npos;
    menu = ShellFolder(common ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                       common ? "Common Programs" : "Programs") + "\\" + product;
    systemFile = WindowsFolder() + "\\System32\\" + product + ".txt";
    CleanUp();
    FsForceDirs(src);
    FsWriteAll(src + "\\a.txt", "payload", fsModeReadWrite);
  }
  void TearDown() override {
    setup.Kill();
    CleanUp();
    RemoveTree(src);
  }
  void CleanUp() {
    RemoveTree(target);
    RemoveTree(menu);
    {
      TNative native;
      DeleteFileA(systemFile.c_str());
    }
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
      for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        RegDeleteKeyExA(root, (std::string(kSoftware) + "\\" + product).c_str(), view, 0);
        RegDeleteKeyExA(root, kSoftware, view, 0);
        RegDeleteKeyExA(root, (kUninstall + product).c_str(), view, 0);
      }
  }

  std::string Script() const {
    const TModeCase& c = GetParam();
    std::string s = std::string("[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=") + product +
                    "\r\nPageTitle=False\r\nFormTitle=Setup " + product + "\r\nUninstall=" + product +
                    "\r\nUninstall text=" + product + "\r\nPages=INST;SEND\r\n" + c.keys;
    s += "[PAGE_INST]\r\nTitle=P-INST\r\nText=Ready\r\n[PAGE_SEND]\r\nTitle=P-SEND\r\nText=Done\r\n"
         "BtnCanc=&Finish\r\n[DEFAULT]\r\nBtnPrev=&Back\r\nBtnNext=&Install\r\nBtnCanc=&Cancel\r\n";
    s += "[FILES_GROUPS]\r\nGroups=BASE;UNINST\r\nTypes=FULL\r\nGRPS_Fix=UNINST\r\nGRPS_FULL=BASE\r\n"
         "CPTN_FULL=Full\r\n";
    s += "[FILES]\r\nDefaultDir=" + product + "\r\nList=\r\n"
         "\"Groups=BASE÷÷Name=«@T»\\a.txt÷÷Source=a.txt\r\n"
         "\"Groups=UNINST÷÷Name=«@T»\\QvUninst.exe÷÷Pack id=[UNINSTALLER]÷÷LogWritten=False\r\n";
    // A per-user install may not write into the system folder.
    if (SystemFile()) s += "\"Groups=BASE÷÷Name=«@S»\\" + product + ".txt÷÷Source=a.txt\r\n";
    s += "[REGISTER]\r\nList=\r\n"
         "\"Groups=BASE÷÷Key=HKA\\" + std::string(kSoftware) + "\\" + product +
         "÷÷Name=Where÷÷Type=TEXT÷÷Data=«@T»\r\n"
         // With Register=True the engine registers the product itself.
         + (std::string(c.keys).find("Register=True") != std::string::npos
                ? std::string()
                : "\"Groups=UNINST÷÷Key=«@KEYAUTO»\\" + std::string(kUninstall) +
                      "«@UNINSTKEY»÷÷Name=UninstallString÷÷Type=TEXT÷÷Data=«@T»\\QvUninst.exe «@T»\\Instlog.lsl\r\n");
    s += "[MENU]\r\nDefaultDir=" + product + "\r\nList=\r\n\"Groups=BASE÷÷Name=«@SMFOLDER»\\App÷÷Link=«@T»\\a.txt\r\n";
    s += "[DLG_INSTALL]\r\nTitle=Installing\r\nTextFile=Copying «@INSTITEM»\r\n";
    s += "[UNINSTALLCMD]\r\nTitle=Uninstall " + product + "\r\nPAGE3=Ready to remove.\r\n"
         "DLGSTART=Remove it now?\r\nDLGENDOK=Removed.\r\nDLGENDOKNC=Kept some.\r\n"
         "UNBTNPREV=< &Back\r\nUNBTNNEXT=&Next >\r\nUNBTNCANC=E&xit\r\nUNBTNSTART=&Remove\r\n";
    return Ansi(s);
  }

  bool SystemFile() const { return GetParam().x64 && !GetParam().perUser; }

  void Build() {
    ASSERT_TRUE(FsWriteAll(src + "\\product.ini", Script(), fsModeReadWrite));
    std::string cmd = "\"" + HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" + HostPath(QV_INSTALLER_EXE) +
                      "\" --script \"" + src + "\\product.ini\" --root \"" + src + "\" --out \"" + exe +
                      "\" --entry [UNINSTALLER]=\"" + HostPath(QV_UNINST_EXE) + "\"";
    ASSERT_EQ(RunToEnd(cmd), 0) << cmd;
  }

  void Install() {
    ASSERT_TRUE(setup.Start(exe, GetParam().args));
    if (GetParam().answer) {
      HWND question = setup.Wait(kMain, "Setup");
      ASSERT_TRUE(question) << "no scope question";
      ASSERT_TRUE(ClickWhenShown(question, GetParam().answer)) << GetParam().answer;
    }
    HWND w = setup.Wait(kMain, "P-INST");
    ASSERT_TRUE(w) << "no ready page";
    ASSERT_TRUE(ClickWhenShown(w, "&Install"));
    HWND end = setup.Wait(kMain, "P-SEND");
    ASSERT_TRUE(end) << "no end page";
    ASSERT_TRUE(ClickWhenShown(end, "&Finish"));
    ASSERT_TRUE(setup.WaitExit());
  }

  // The uninstaller as the registration starts it: Remove, Yes, Ok. The
  // uninstaller in the product's folder hands the removal to a private copy
  // of itself: its windows are found by class and caption in any process.
  void Uninstall() {
    TSetupProcess un;
    // A per-user product is removed with the user's own rights: only then
    // does the user's registration vouch for its log.
    if (GetParam().perUser)
      ASSERT_TRUE(un.StartLimited(target + "\\QvUninst.exe", target + "\\Instlog.lsl"));
    else
      ASSERT_TRUE(un.Start(target + "\\QvUninst.exe", target + "\\Instlog.lsl"));
    const std::string caption = "Uninstall " + product;
    HWND w = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (w = FindWindowA(kMain, caption.c_str())) && IsWindowVisible(w); }))
        << "no uninstaller";
    HWND remove = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (remove = FindChild(w, "Button", "&Remove")) != nullptr; }));
    Click(remove);
    for (int button : {IDYES, IDOK}) {
      HWND box = nullptr;
      ASSERT_TRUE(WaitFor([&] { return (box = FindWindowA(kBox, caption.c_str())) != nullptr; })) << button;
      Click(GetDlgItem(box, button));
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    }
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(w); })) << "the uninstaller stays";
    ASSERT_TRUE(un.WaitExit());
  }
};

}  // namespace

TEST_P(InstallModes, InstallLandsInTheModesPlacesAndRemovalLeavesBothViewsAsBefore) {
  const TModeCase& c = GetParam();
  const std::string before = Views(product);
  Build();
  Install();
  // Files: the mode's Program Files (and the 64-bit system folder).
  EXPECT_TRUE(Exists(target + "\\a.txt")) << target;
  EXPECT_TRUE(Exists(menu + "\\App.lnk")) << menu;
  if (!c.perUser) {
    EXPECT_FALSE(Exists(Env(c.x64 ? "ProgramFiles" : "ProgramW6432") + "\\" + product));
  }
  if (SystemFile()) {
    {
      TNative native;
      EXPECT_TRUE(Exists(systemFile));
    }
    char wow[MAX_PATH];
    GetSystemWow64DirectoryA(wow, sizeof wow);
    EXPECT_FALSE(Exists(std::string(wow) + "\\" + product + ".txt")) << "landed in SysWOW64";
  }
  // Registry: only in the mode's root and view, as both reg.exe see it
  // (HKCU\Software is one key for both views; the machine's keys are not).
  const std::string key = std::string(kSoftware) + "\\" + product;
  const std::string root = c.perUser ? "HKCU\\" : "HKLM\\";
  const std::string other = c.perUser ? "HKLM\\" : "HKCU\\";
  EXPECT_TRUE(RegHas(c.x64, root + key, "Where")) << root << key;
  EXPECT_TRUE(RegHas(c.x64, root + kUninstall + product, "UninstallString"));
  EXPECT_FALSE(RegHas(true, other + key));
  EXPECT_FALSE(RegHas(false, other + key));
  if (!c.perUser) {
    EXPECT_FALSE(RegHas(!c.x64, root + key)) << "written in the other view";
  }
  // The log records the mode.
  const std::string log = FsReadAll(target + "\\Instlog.lsl", fsModeRead);
  EXPECT_EQ(log.find("Architecture=x64\r\n") != std::string::npos, c.x64);
  // A script without Privileges keeps the scope it always had: no line.
  const bool scoped = std::string(c.keys).find("Privileges=") != std::string::npos;
  EXPECT_EQ(log.find(c.perUser ? "Scope=user\r\n" : "Scope=all\r\n") != std::string::npos, scoped);
  EXPECT_EQ(log.find("Scope=") != std::string::npos, scoped);

  Uninstall();
  EXPECT_FALSE(Exists(target + "\\a.txt"));
  EXPECT_FALSE(Exists(menu));
  {
    TNative native;
    EXPECT_FALSE(Exists(systemFile));
  }
  EXPECT_EQ(Views(product), before);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InstallModes,
    ::testing::Values(
        TModeCase{"X64", "Architecture=x64\r\nPrivileges=admin\r\n", true, false, "", nullptr},
        TModeCase{"User", "Privileges=user\r\n", false, true, "", nullptr},
        TModeCase{"X64User", "Architecture=x64\r\nPrivileges=user\r\n", true, true, "", nullptr},
        TModeCase{"Admin", "Privileges=admin\r\n", false, false, "", nullptr},
        TModeCase{"UserRegister", "Privileges=user\r\nRegister=True\r\n", false, true, "", nullptr},
        TModeCase{"X64Register", "Architecture=x64\r\nRegister=True\r\n", true, false, "", nullptr},
        TModeCase{"ChooseMe", "Privileges=choose\r\n", false, true, "", "Only for &me"},
        TModeCase{"ChooseAll", "Privileges=choose\r\n", false, false, "", "&All users"},
        TModeCase{"ChooseSwitch", "Privileges=choose\r\n", false, true, "/CURRENTUSER", nullptr},
        TModeCase{"ChooseSwitchX64", "Architecture=x64\r\nPrivileges=choose\r\n", true, false,
                  "/ALLUSERS", nullptr}),
    [](const ::testing::TestParamInfo<TModeCase>& info) { return std::string(info.param.name); });

// A per-user script with a record for the machine is refused before anything
// is written; the message names the record (see its screenshot).
TEST(InstallModesRefusal, PerUserRunRefusesAMachineRecordBeforeWriting) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string src = std::string(temp) + "QvModeRefused_src";
  const std::string target = Env("LOCALAPPDATA") + "\\Programs\\QvModeRefused";
  RemoveTree(src);
  RemoveTree(target);
  FsForceDirs(src);
  FsWriteAll(src + "\\a.txt", "payload", fsModeReadWrite);
  const std::string script = Ansi(
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Refused\r\nPageTitle=False\r\nPages=INST;SEND\r\n"
      "Privileges=user\r\n[PAGE_INST]\r\nTitle=P-INST\r\n[PAGE_SEND]\r\nTitle=P-SEND\r\n"
      "[DEFAULT]\r\nBtnNext=&Install\r\nBtnCanc=&Cancel\r\n"
      "[FILES_GROUPS]\r\nGroups=BASE\r\nTypes=FULL\r\nGRPS_FULL=BASE\r\nCPTN_FULL=Full\r\n"
      "[FILES]\r\nDefaultDir=QvModeRefused\r\nList=\r\n\"Groups=BASE÷÷Name=«@T»\\a.txt÷÷Source=a.txt\r\n"
      "[MENU]\r\nDefaultDir=QvModeRefused\r\n"
      "[REGISTER]\r\nList=\r\n\"Groups=BASE÷÷Key=«@KEYLM»\\Software\\QvModeRefused÷÷Name=V÷÷Type=TEXT÷÷Data=x\r\n"
      "[DLG_INSTALL]\r\nTitle=Installing\r\nTextFile=Copying «@INSTITEM»\r\n");
  ASSERT_TRUE(FsWriteAll(src + "\\product.ini", script, fsModeReadWrite));
  const std::string exe = src + "\\setup.exe";
  std::string cmd = "\"" + HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" + HostPath(QV_INSTALLER_EXE) +
                    "\" --script \"" + src + "\\product.ini\" --root \"" + src + "\" --out \"" + exe + "\"";
  ASSERT_EQ(RunToEnd(cmd), 0) << cmd;
  TSetupProcess setup;
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = setup.Wait(kMain, "P-INST");
  ASSERT_TRUE(w);
  ASSERT_TRUE(ClickWhenShown(w, "&Install"));
  HWND box = setup.Wait(kMain, "Setup");
  ASSERT_TRUE(box) << "no refusal";
  // The message (a toolkit label, which keeps no window text) names the
  // record: build/screens/modes-refusal.png shows it.
  setup.Settle(box);
  CreateDirectoryA(HostPath(QV_SCREENS_DIR).c_str(), nullptr);
  SaveScreen(HostPath(QV_SCREENS_DIR) + "\\modes-refusal.bmp");
  ASSERT_TRUE(ClickWhenShown(box, "&Ok"));
  EXPECT_FALSE(Exists(target + "\\a.txt"));
  EXPECT_FALSE(RegHas(true, "HKLM\\Software\\QvModeRefused"));
  EXPECT_FALSE(RegHas(false, "HKLM\\Software\\QvModeRefused"));
  setup.Kill();
  RemoveTree(target);
  RemoveTree(src);
}
