// The uninstaller program end to end: the product of product.ini (packed as
// uninstaller-setup.exe beside this program, with the real uninstaller as its
// [UNINSTALLER] entry) is installed by the install engine into folders with
// blanks in their names; the uninstaller is then started as the system starts
// it (the command line is the registration's "UninstallString"), and its
// window and message boxes are operated from here. Afterwards the machine is
// compared with its state before the install.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "EngineKit.h"
#include "InstallLog.h"
#include "InstallLogFixture.h"
#include "LogFingerprint.h"
#include "RegUt.h"
#include "RemovalMachine.h"
#include "TextCodec.h"
#include "Removal.h"
#include "WizardDriver.h"

namespace {

const char kTitle[] = "Uninstall Uninstaller Test";
const char kBox[] = "#32770";
const char kNext[] = "&Next >";
const char kStart[] = "&Remove";
const char kBack[] = "< &Back";
const char kExit[] = "E&xit";
const char kCustom[] = "&Custom removal";
const char kAuto[] = "&Automatic removal";
const char kRemoved[] = "Uninstaller Test was removed.";
const char kKept[] = "Some items of Uninstaller Test were kept.";
const char kStartQuestion[] = "Remove Uninstaller Test now?";
const char kLeaveQuestion[] = "Leave the removal of Uninstaller Test?";
const char kLogMissing[] = "The installation file log:\r\n%s\r\nis not found! The uninstall program will not run.";
const char kLogDamaged[] =
    "The installation file log:\r\n%s\r\nis damaged! The uninstall program will not run and removes "
    "nothing.";

// The uninstaller started with a command line as the system starts it.
class TUninstaller {
 public:
  ~TUninstaller() { Kill(); }
  bool Start(const std::string& commandLine) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(0);
    return CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi_) != 0;
  }
  bool WaitExit(DWORD bound = wiz::kWaitMs) {
    return !pi_.hProcess || WaitForSingleObject(pi_.hProcess, bound) == WAIT_OBJECT_0;
  }
  bool Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  DWORD ExitCode() const {
    DWORD code = (DWORD)-1;
    if (pi_.hProcess) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }
  HWND Wait(const std::string& cls, const std::string& caption) const {
    HWND h = nullptr;
    wiz::TTopQuery q = {pi_.dwProcessId, &cls, &caption, nullptr};
    wiz::WaitFor([&] {
      q.found = nullptr;
      EnumWindows(wiz::MatchTop, (LPARAM)&q);
      return (h = q.found) != nullptr;
    });
    return h;
  }
  // Follows the process that shows this window from now on (the private copy
  // that an uninstaller in the product's folder starts).
  bool Adopt(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
    if (!h) return false;
    Kill();
    pi_.hProcess = h;
    pi_.dwProcessId = pid;
    return true;
  }
  void Kill() {
    if (Running()) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, wiz::kWaitMs);
    }
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
    pi_ = PROCESS_INFORMATION();
  }

 private:
  PROCESS_INFORMATION pi_ = {};
};

// A message box's text (its static text control).
std::string BoxText(HWND box) { return wiz::TextOf(GetDlgItem(box, 0xFFFF)); }

class Uninstaller : public ::testing::Test, protected machine::TProductMachine {
 protected:
  TUninstaller un;
  HWND main = nullptr;

  void SetUp() override {
    root = "C:\\qv uninstaller";
    keys = "Software\\QvUninstallerTest";
    uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvUninstallerTest";
    Place(::testing::UnitTest::GetInstance()->current_test_info()->name(), "Program Files\\App",
          "Start Menu\\Group", "Uninst Dir", "QvUt");
    // Folders with blanks in their names, as the product's parents.
    MakeBefore({"Start Menu", "Program Files"});
  }
  void TearDown() override {
    un.Kill();
    CleanUp();
  }

  void Install() {
    std::vector<std::string> dialogs;
    ASSERT_TRUE(TProductMachine::Install("uninstaller-setup.exe", "@UTUNINST", dialogs))
        << "no run of the package uninstaller-setup.exe";
    ASSERT_TRUE(removal::Exists(logPath));
  }

  std::string UninstallString() {
    char buf[2048] = "";
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, uninstallKey.c_str(), "UninstallString", RRF_RT_REG_SZ, nullptr, buf,
                     &size) != ERROR_SUCCESS)
      return "<none>";
    return buf;
  }

  // Starts the uninstaller from the registration and waits for its window.
  void StartFromRegistration() {
    std::string cmd = UninstallString();
    ASSERT_EQ(cmd, uninstDir + "\\QvUtUninst.exe " + logPath);
    ASSERT_TRUE(un.Start(cmd));
    main = un.Wait("WNDMAIN", kTitle);
    ASSERT_TRUE(main) << "no uninstaller window";
  }

  HWND Button(const std::string& text) { return wiz::FindChild(main, "Button", text); }
  HWND Rows() { return wiz::FindChild(main, "ListBox", ""); }
  void Press(const std::string& text) {
    HWND b = nullptr;
    ASSERT_TRUE(wiz::WaitFor([&] { return (b = Button(text)) != nullptr; })) << text;
    wiz::Click(b);
  }
  // Waits for the message box with that text and presses its button.
  void Answer(const std::string& text, int button) {
    HWND box = un.Wait(kBox, kTitle);
    ASSERT_TRUE(box) << "no box for " << text;
    EXPECT_EQ(BoxText(box), text);
    HWND b = GetDlgItem(box, button);
    ASSERT_TRUE(b) << text;
    wiz::Click(b);
    ASSERT_TRUE(wiz::WaitFor([&] { return !IsWindow(box); }));
  }
  void Shot(const std::string& name) {
    CreateDirectoryA(wiz::HostPath(QV_UNINST_SCREENS).c_str(), nullptr);
    // The window paints once it is shown; the shot waits until it was.
    wiz::WaitFor([&] { return !GetUpdateRect(main, nullptr, FALSE); }, 5000);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);  // lets the other process finish its painting before the screen is read
    wiz::SaveScreen(wiz::HostPath(QV_UNINST_SCREENS) + "\\uninst-" + name + ".bmp");
  }
  // The row of the list box that begins with start (its text into text); -1 when none.
  int RowIndex(const std::string& start, std::string& text) {
    HWND list = Rows();
    int n = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
      // Wine hands a list's text to another process as UTF-16 only.
      wchar_t wide[2048] = L"";
      char buf[4096] = "";
      SendMessageW(list, LB_GETTEXT, i, (LPARAM)wide);
      WideCharToMultiByte(CP_ACP, 0, wide, -1, buf, sizeof buf, nullptr, nullptr);
      text = buf;
      if (text.compare(0, start.size(), start) == 0) return i;
    }
    return -1;
  }
  void RemoveAll(bool keepLibrary) {
    Answer(kStartQuestion, IDYES);
    Answer("No program uses QvUtShared1.dll any more. Remove it?", keepLibrary ? IDNO : IDYES);
    Answer(kRemoved, IDOK);
    ASSERT_TRUE(un.WaitExit());
    EXPECT_EQ(un.ExitCode(), 0u);
  }
  // A machine text without the log's line (whose write time a rewrite changes)
  // and the log's fingerprint (which follows each rewrite).
  std::string WithoutLog(const std::string& machine) {
    return WithoutLine(WithoutLine(machine, logPath + " "), "[InstallLogSHA256]");
  }
  static std::string WithoutLine(const std::string& text, const std::string& part) {
    size_t at = text.find(part);
    if (at == std::string::npos) return text;
    size_t start = text.rfind('\n', at), end = text.find('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(0, start) + text.substr(end == std::string::npos ? text.size() : end + 1);
  }
  // Starts the uninstaller from the registration, waits for the warning about
  // the log (its text goes on after the log's path with reason) and presses
  // its button.
  void AnswerWarning(const std::string& reason, int button) {
    ASSERT_TRUE(un.Start(UninstallString()));
    HWND warning = un.Wait(kBox, "Error!");
    ASSERT_TRUE(warning) << "no warning";
    EXPECT_NE(BoxText(warning).find(logPath + "\r\n" + reason), std::string::npos)
        << BoxText(warning);
    wiz::Click(GetDlgItem(warning, button));
  }
  void TakeAwayUninstaller() {
    EXPECT_TRUE(removal::Exists(uninstDir + "\\QvUtUninst.exe"));
    removal::RemoveTree(uninstDir);
  }
};

TEST_F(Uninstaller, AutomaticRemovalLeavesNothingTheLogListed) {
  Install();
  StartFromRegistration();
  // The first page: the choice, no Back.
  EXPECT_TRUE(Button(kAuto));
  EXPECT_TRUE(Button(kCustom));
  EXPECT_FALSE(Button(kBack));
  EXPECT_TRUE(Button(kExit));
  EXPECT_EQ(SendMessageA(Button(kAuto), BM_GETCHECK, 0, 0), BST_CHECKED);
  Shot("page1");
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kStart) != nullptr; }));
  EXPECT_TRUE(Button(kBack));
  Shot("page3");
  Press(kStart);
  HWND box = un.Wait(kBox, kTitle);
  ASSERT_TRUE(box);
  Shot("box-start");
  RemoveAll(false);
  EXPECT_TRUE(removal::Exists(shared3));
  EXPECT_EQ(removal::SharedCount(shared3), 2);
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

// A message box's text as the system holds it (UTF-8): the boxes are the
// W ones, so a text in any script arrives whole.
std::string BoxTextW(HWND box) {
  wchar_t text[1024] = L"";
  GetWindowTextW(GetDlgItem(box, 0xFFFF), text, 1024);
  return TxtUtf8(text);
}

// The log's line of key in UNINSTALLCMD set to text.
void SetLogText(std::string& log, const std::string& key, const std::string& text) {
  size_t at = log.find("\r\n" + key + "=");
  ASSERT_NE(at, std::string::npos) << key;
  size_t end = log.find("\r\n", at + 2);
  log.replace(at, end - at, "\r\n" + key + "=" + text);
}

TEST_F(Uninstaller, TheLogsTextsInAnyScriptReachTheMessageBoxesWhole) {
  Install();
  // Texts in UTF-8, as a log of the Unicode setup program holds them: the
  // question in Cyrillic and Japanese, the closing message in Greek with an
  // emoji beyond the BMP (a surrogate pair in the box).
  const std::string question = TxtUtf8(L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C? \u524A\u9664\u3057\u307E\u3059\u304B?");
  const std::string closing = TxtUtf8(L"\u0388\u03C6\u03C5\u03B3\u03B5 \U0001F44D");
  std::string log = machine::ReadBytes(logPath);
  SetLogText(log, "DLGSTART", question);
  SetLogText(log, "DLGENDOK", closing);
  ASSERT_TRUE(FsWriteAll(logPath, log, fsModeReadWrite));
  ASSERT_TRUE(LogFingerprintStore(HKEY_LOCAL_MACHINE, UninstallKeyName(log), log));
  StartFromRegistration();
  Press(kNext);
  Press(kStart);
  for (const auto& step : {std::make_pair(question, IDYES),
                           std::make_pair(std::string("No program uses QvUtShared1.dll any more. Remove it?"), IDNO),
                           std::make_pair(closing, IDOK)}) {
    HWND box = un.Wait(kBox, kTitle);
    ASSERT_TRUE(box) << step.first;
    EXPECT_EQ(BoxTextW(box), step.first);
    wiz::Click(GetDlgItem(box, step.second));
    ASSERT_TRUE(wiz::WaitFor([&] { return !IsWindow(box); }));
  }
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 0u);
  TakeAwayUninstaller();
  EXPECT_FALSE(removal::Exists(logPath));
}

TEST_F(Uninstaller, CustomRemovalKeepsOneRowThenASecondRunRemovesTheRest) {
  Install();
  StartFromRegistration();
  Press(kCustom);
  ASSERT_TRUE(wiz::WaitFor([&] {
    return SendMessageA(Button(kCustom), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }));
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Rows() != nullptr; }));
  std::string kept;
  int row = RowIndex("FILE: Name=" + target + "\\app.txt", kept);
  ASSERT_GE(row, 0) << kept;
  int count = (int)SendMessageA(Rows(), LB_GETCOUNT, 0, 0);
  EXPECT_EQ(SendMessageA(Rows(), LB_GETSELCOUNT, 0, 0), count);  // everything selected at first
  wiz::SelectItem(Rows(), row, false, true);
  Shot("page2");
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kStart) != nullptr; }));
  Press(kStart);
  Answer(kStartQuestion, IDYES);
  Answer("No program uses QvUtShared1.dll any more. Remove it?", IDYES);
  Answer(kKept, IDOK);
  ASSERT_TRUE(un.WaitExit());

  EXPECT_TRUE(removal::Exists(target + "\\app.txt"));
  EXPECT_FALSE(removal::Exists(target + "\\sub"));
  EXPECT_FALSE(removal::Exists(menu));
  EXPECT_EQ(UninstallString(), uninstDir + "\\QvUtUninst.exe " + logPath);  // still registered
  EXPECT_EQ(SelectionRows(removal::ReadFileText(logPath)), std::vector<std::string>{kept});

  // The second run offers the one item left.
  StartFromRegistration();
  Press(kNext);
  Press(kStart);
  Answer(kStartQuestion, IDYES);
  Answer(kRemoved, IDOK);
  ASSERT_TRUE(un.WaitExit());
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(Uninstaller, BackToAutomaticAfterADeselectionRemovesEverything) {
  Install();
  StartFromRegistration();
  Press(kCustom);
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Rows() != nullptr; }));
  wiz::SelectItem(Rows(), 0, false, true);
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kStart) != nullptr; }));
  Press(kBack);  // to the rows
  ASSERT_TRUE(wiz::WaitFor([&] { return Rows() != nullptr && Button(kNext) != nullptr; }));
  Press(kBack);  // to the choice
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kAuto) != nullptr; }));
  Press(kAuto);
  ASSERT_TRUE(wiz::WaitFor([&] {
    return SendMessageA(Button(kAuto), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }));
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kStart) != nullptr; }));
  Press(kBack);  // automatic: straight back to the choice
  ASSERT_TRUE(wiz::WaitFor([&] { return Button(kAuto) != nullptr && !Button(kBack); }));
  Press(kNext);
  Press(kStart);
  RemoveAll(false);
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(Uninstaller, NoRowSelectedKeepsEverything) {
  Install();
  std::string installedLog = removal::ReadFileText(logPath);
  std::string installed = Machine();
  StartFromRegistration();
  Press(kCustom);
  Press(kNext);
  ASSERT_TRUE(wiz::WaitFor([&] { return Rows() != nullptr; }));
  wiz::SelectItem(Rows(), -1, false, true);
  Press(kNext);
  Press(kStart);
  Answer(kStartQuestion, IDYES);
  Answer(kKept, IDOK);
  ASSERT_TRUE(un.WaitExit());
  // Every item stays, and the rewritten log lists every one of them.
  EXPECT_EQ(SelectionRows(removal::ReadFileText(logPath)), SelectionRows(installedLog));
  EXPECT_EQ(WithoutLog(Machine()), WithoutLog(installed));
}

TEST_F(Uninstaller, TheLastUserKeepsALibraryOnNo) {
  Install();
  StartFromRegistration();
  Press(kNext);
  Press(kStart);
  RemoveAll(true);
  EXPECT_TRUE(removal::Exists(shared1));
  EXPECT_EQ(removal::SharedCount(shared1), 1);
  FsDelete(shared1);
  RegValueDelete(HKEY_LOCAL_MACHINE, removal::kSharedDlls, shared1);
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(Uninstaller, WithoutTheChoiceItOpensOnTheReadyPage) {
  Install();
  std::string log = removal::ReadFileText(logPath);
  size_t at = log.find("CustomUninstall=1\r\n");
  ASSERT_NE(at, std::string::npos);
  // A log written without the choice, fingerprint and all.
  const std::string withoutChoice = log.substr(0, at) + log.substr(at + 19);
  removal::WriteLog(logPath, withoutChoice);
  ASSERT_TRUE(LogFingerprintStore(UninstallKeyName(withoutChoice), withoutChoice));
  std::string installed = Machine();
  StartFromRegistration();
  EXPECT_TRUE(Button(kStart));
  EXPECT_FALSE(Button(kBack));
  EXPECT_FALSE(Button(kAuto));

  // The close question: No keeps the window, Yes closes it and changes nothing.
  Press(kExit);
  Answer(kLeaveQuestion, IDNO);
  EXPECT_TRUE(un.Running());
  EXPECT_TRUE(Button(kStart));
  Press(kExit);
  HWND box = un.Wait(kBox, kTitle);
  ASSERT_TRUE(box);
  Shot("box-leave");
  Answer(kLeaveQuestion, IDYES);
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(Machine(), installed);
}

TEST_F(Uninstaller, TheCloseButtonOfTheCaptionAsksToo) {
  Install();
  std::string installed = Machine();
  StartFromRegistration();
  PostMessageA(main, WM_CLOSE, 0, 0);
  Answer(kLeaveQuestion, IDNO);
  EXPECT_TRUE(un.Running());
  PostMessageA(main, WM_CLOSE, 0, 0);
  Answer(kLeaveQuestion, IDYES);
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(Machine(), installed);
}

// The files that the system deletes at its next restart.
std::vector<std::string> DeletedAtRestart() {
  std::vector<std::string> files;
  char buf[32768] = "";
  DWORD size = sizeof buf - 2;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                   "PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return files;
  // Pairs of source and target; an empty target deletes the source.
  for (const char* p = buf; *p;) {
    std::string from = p;
    p += from.size() + 1;
    std::string to = p;
    p += to.size() + 1;
    if (to.empty()) files.push_back(from.compare(0, 4, "\\??\\") == 0 ? from.substr(4) : from);
  }
  return files;
}

std::string TextValue(const std::string& key, const char* name) {
  char buf[2048] = "";
  DWORD size = sizeof buf;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return "<none>";
  return buf;
}

DWORD NumberValue(const std::string& key, const char* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return (DWORD)-1;
  return value;
}

// Register=True: the engine writes the whole registration, quoted; the
// uninstaller installed into the product's folder and started from it ends
// at once, its private copy removes the product and the registration, then
// the original and the emptied folder, and goes itself at the next restart.
TEST_F(Uninstaller, RegisteredFromTheProductFolderLeavesNothingOfTheProduct) {
  uninstDir = target;
  std::vector<std::string> dialogs;
  ASSERT_TRUE(TProductMachine::Install("registered-setup.exe", "@UTUNINST", dialogs));
  std::string original = target + "\\QvUtUninst.exe";
  ASSERT_TRUE(removal::Exists(original));
  const std::string program = "\"" + original + "\"", log = "\"" + logPath + "\"";
  const struct {
    const char* name;
    std::string data;
  } texts[] = {{"DisplayName", "Uninstaller Test"}, {"DisplayVersion", "2.5"}, {"Publisher", "Quav Test Ltd"},
               {"DisplayIcon", original},          {"InstallLocation", target},
               {"UninstallString", program + " " + log}, {"QuietUninstallString", program + " /S " + log}};
  for (const auto& t : texts) EXPECT_EQ(TextValue(uninstallKey, t.name), t.data) << t.name;
  EXPECT_EQ(NumberValue(uninstallKey, "NoModify"), 1u);
  EXPECT_EQ(NumberValue(uninstallKey, "NoRepair"), 1u);
  DWORD size = NumberValue(uninstallKey, "EstimatedSize");
  EXPECT_TRUE(size > 0 && size < 1000) << size;
  ASSERT_TRUE(un.Start(UninstallString()));
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 0u);
  ASSERT_TRUE(wiz::WaitFor([&] { return (main = FindWindowA("WNDMAIN", kTitle)) != nullptr; })) << "no copy started";
  ASSERT_TRUE(un.Adopt(main));
  Press(kNext);
  Press(kStart);
  RemoveAll(false);
  EXPECT_FALSE(removal::Exists(original));
  EXPECT_FALSE(removal::Exists(target));
  EXPECT_EQ(Machine(), before);
  // The copy lies in a folder of its own in the temporary folder, both named
  // for deletion at the restart; the test deletes them now.
  std::vector<std::string> pending = DeletedAtRestart();
  auto copy = std::find_if(pending.begin(), pending.end(), [](const std::string& f) {
    return f.size() > 15 && f.compare(f.size() - 15, 15, "\\QvUtUninst.exe") == 0 && f.find("\\qvun") != std::string::npos;
  });
  ASSERT_NE(copy, pending.end());
  std::string folder = copy->substr(0, copy->rfind('\\'));
  EXPECT_NE(std::find(pending.begin(), pending.end(), folder), pending.end()) << folder;
  EXPECT_TRUE(wiz::WaitFor([&] { return DeleteFileA(copy->c_str()) || !removal::Exists(*copy); }));
  RemoveDirectoryA(folder.c_str());
}

TEST_F(Uninstaller, AMissingLogShowsTheErrorWithItsPath) {
  std::string missing = base + "\\No Such Folder\\Instlog.lsl";
  // The program from a folder with a blank in its name, as installed.
  std::string exe = uninstDir + "\\qvuninst.exe";
  removal::MakeFile(exe);
  ASSERT_TRUE(CopyFileA((engine::ModuleDir() + "\\..\\..\\uninstall\\qvuninst.exe").c_str(),
                        exe.c_str(), FALSE));
  struct {
    std::string args, shown;
  } cases[] = {{" " + missing, missing}, {"", uninstDir + "\\Instlog.lsl"}};  // none named: the one beside it
  for (const auto& c : cases) {
    ASSERT_TRUE(un.Start(exe + c.args));
    HWND box = un.Wait(kBox, "Error!");
    ASSERT_TRUE(box) << c.args;
    std::string text = kLogMissing;
    text.replace(text.find("%s"), 2, c.shown);
    EXPECT_EQ(BoxText(box), text);
    if (c.args.empty()) {
      main = box;
      Shot("box-error");
    }
    wiz::Click(GetDlgItem(box, IDOK));
    ASSERT_TRUE(un.WaitExit()) << c.args;
    EXPECT_EQ(un.ExitCode(), 1603u);  // nothing could be removed
    un.Kill();
  }
}

// A log that is not whole opens no window and removes nothing: the error box
// names the file, the program ends; without a person the run fails (1603).
TEST_F(Uninstaller, ADamagedLogRemovesNothing) {
  std::string exe = uninstDir + "\\qvuninst.exe";
  removal::MakeFile(exe);
  ASSERT_TRUE(CopyFileA((engine::ModuleDir() + "\\..\\..\\uninstall\\qvuninst.exe").c_str(),
                        exe.c_str(), FALSE));
  const std::string victim = target + "\\victim.dat";
  const std::string whole =
      logfx::Header(target, "QvUninstallerTest") +
      logfx::Section("UNINSTALL", {{"Files", {logfx::FileRec(victim), logfx::FileRec(victim)}}}) +
      logfx::StandardTexts();
  auto without = [&](const std::string& text, const std::string& part) {
    std::string cut = text;
    size_t at = cut.find(part);
    if (at != std::string::npos) cut.erase(at, part.size());
    return cut;
  };
  std::string lfOnly = whole, random;
  for (size_t at = lfOnly.find("\r\n"); at != std::string::npos; at = lfOnly.find("\r\n", at))
    lfOnly.erase(at, 1);
  uint32_t seed = 12345;
  for (int i = 0; i < 3000; ++i) random += (char)((seed = seed * 1103515245u + 12345u) >> 24);
  const size_t midRecord = whole.find(victim) + victim.size() / 2;
  struct {
    const char* what;
    std::string log;
  } cases[] = {
      {"cut at 10 bytes", whole.substr(0, 10)},
      {"cut inside the header", whole.substr(0, whole.find("Path="))},
      {"cut inside a record", whole.substr(0, midRecord)},
      {"LF line ends", lfOnly},
      {"random bytes", random},
      {"no signature line", without(whole, "Signature=QV10C\r\n")},
      {"no header", whole.substr(whole.find("\r\n[") + 2)},
      {"no uninstaller texts", whole.substr(0, whole.find("\r\n[UNINSTALLCMD]") + 2)},
  };
  for (const auto& c : cases) {
    removal::MakeFile(victim, "the product's");
    removal::MakeFile(logPath, c.log);
    ASSERT_TRUE(un.Start(exe + " " + logPath)) << c.what;
    HWND box = un.Wait(kBox, "Error!");
    ASSERT_TRUE(box) << c.what;
    std::string text = kLogDamaged;
    text.replace(text.find("%s"), 2, logPath);
    EXPECT_EQ(BoxText(box), text) << c.what;
    wiz::Click(GetDlgItem(box, IDOK));
    ASSERT_TRUE(un.WaitExit()) << c.what;
    EXPECT_EQ(un.ExitCode(), 1603u) << c.what;
    EXPECT_TRUE(removal::Exists(victim)) << c.what;
    EXPECT_EQ(machine::ReadBytes(logPath), c.log) << c.what << ": the log is left as it was";
    un.Kill();
    // Without a person: nothing is removed either, and the run fails.
    ASSERT_TRUE(un.Start(exe + " /S " + logPath)) << c.what;
    ASSERT_TRUE(un.WaitExit()) << c.what;
    EXPECT_EQ(un.ExitCode(), 1603u) << c.what;
    EXPECT_TRUE(removal::Exists(victim)) << c.what;
    EXPECT_EQ(machine::ReadBytes(logPath), c.log) << c.what;
  }
}

// What a log names that the installation did not make, added after the log
// was written: a file of the system folder, files of another folder (also
// through names with a trailing dot or blank), a help file with its viewer's
// companions, a shortcut and a registry value of someone else's, and a file
// inside the log's own folder.
struct TTamperedLog {
  std::string system, other, foreignKey;
  std::vector<std::pair<std::string, std::string>> files;  // as listed, as on disk
};

class TamperedLog : public Uninstaller {
 protected:
  TTamperedLog t;

  void SetUp() override {
    Uninstaller::SetUp();
    Install();
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    t.other = base + "\\Other";
    t.foreignKey = "Software\\QvUtForeign";
    t.system = std::string(windows) + "\\QvUtVictim.ini";
    t.files = {{t.system, t.system},
               {t.other + "\\keep.txt", t.other + "\\keep.txt"},
               {t.other + "\\dot.txt.", t.other + "\\dot.txt"},
               {t.other + "\\blank.txt ", t.other + "\\blank.txt"},
               {t.other + "\\guide.hlp", t.other + "\\guide.hlp"}};
    std::string log = LogFileText(machine::ReadBytes(logPath));
    for (const auto& f : t.files) {
      removal::MakeFile(f.second, "not the product's");
      LogAppendRecord(log, kLogUninstall, kListFiles, "Name=" + f.first);
    }
    for (const char* companion : {".gid", ".fts", ".ftg"})
      removal::MakeFile(t.other + "\\guide" + companion, "the help viewer's");
    removal::MakeFile(t.other + "\\foreign.lnk", "someone's shortcut");
    LogAppendRecord(log, kLogUninstall, kListLinks, "Name=" + t.other + "\\foreign.lnk");
    RegValueWriteStr(HKEY_CURRENT_USER, t.foreignKey, "Keep", true, "someone's");
    const std::string foreignRec = "Key=HKEY_CURRENT_USER\\" + t.foreignKey + "\xC3\xB7\xC3\xB7Name=Keep";
    LogAppendRecord(log, kLogUninstall, kListRegisters, foreignRec);
    LogAppendRecord(log, kLogUninstallReg, kListRegisters, foreignRec);
    removal::MakeFile(target + "\\planted.txt", "inside the log's folder");
    LogAppendRecord(log, kLogUninstall, kListFiles, "Name=" + target + "\\planted.txt");
    removal::MakeFile(logPath, LogFileBytes(log));
  }
  void TearDown() override {
    FsDelete(t.system);
    RegDeleteKeyA(HKEY_CURRENT_USER, t.foreignKey.c_str());
    Uninstaller::TearDown();
  }

  // Only what lies inside the log's own folder went; none of the others, nor
  // the shared library, the shortcuts or the registry values of the product.
  void ExpectOnlyInsideRemoved() {
    for (const auto& f : t.files) EXPECT_TRUE(removal::Exists(f.second)) << f.first;
    for (const char* companion : {".gid", ".fts", ".ftg"})
      EXPECT_TRUE(removal::Exists(t.other + "\\guide" + companion)) << companion;
    EXPECT_TRUE(removal::Exists(t.other + "\\foreign.lnk"));
    std::string value;
    EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, t.foreignKey, "Keep", value));
    EXPECT_TRUE(removal::Exists(shared1)) << "outside the log's folder";
    EXPECT_EQ(removal::SharedCount(shared1), 1);
    EXPECT_TRUE(removal::Exists(menu + "\\Readme.lnk")) << "the start menu is outside";
    EXPECT_TRUE(RegValueReadStr(HKEY_LOCAL_MACHINE, uninstallKey, "UninstallString", value))
        << "the registration stays";
    // ... and with it the log and the program it names.
    EXPECT_TRUE(removal::Exists(logPath));
    EXPECT_TRUE(removal::Exists(uninstDir + "\\QvUtUninst.exe"));
    // Inside the log's folder everything listed went.
    EXPECT_FALSE(removal::Exists(target + "\\planted.txt"));
    EXPECT_FALSE(removal::Exists(target + "\\app.txt"));
  }
};

// The log no longer matches its fingerprint: the user is told so, and when
// the user agrees only the files inside the log's own folder go.
TEST_F(TamperedLog, RemovesNothingOutsideItsFolder) {
  AnswerWarning("was changed after the installation.", IDYES);
  main = un.Wait("WNDMAIN", kTitle);
  ASSERT_TRUE(main) << "no uninstaller window";
  Press(kNext);
  Press(kStart);
  // The shared library lies outside: no question about it.
  Answer(kStartQuestion, IDYES);
  // The closing message names what stays, never that everything went.
  HWND box = un.Wait(kBox, kTitle);
  ASSERT_TRUE(box);
  const std::string closing = BoxText(box);
  EXPECT_EQ(closing.compare(0, sizeof kKept - 1, kKept), 0) << closing;
  for (const std::string& kept : {"\r\n" + shared1 + "\r\n", "\r\n" + menu + "\\Readme.lnk\r\n",
                                  "\r\nHKEY_CURRENT_USER\\" + t.foreignKey + "\\Keep\r\n"})
    EXPECT_NE(closing.find(kept), std::string::npos) << kept << " in\n" << closing;
  wiz::Click(GetDlgItem(box, IDOK));
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 1603u);
  ExpectOnlyInsideRemoved();
}

// Without a person the same restricted removal is done, and what stays makes
// the exit code 1603.
TEST_F(TamperedLog, UnattendedRemovesNothingOutsideItsFolder) {
  ASSERT_TRUE(un.Start(uninstDir + "\\QvUtUninst.exe /S " + logPath));
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 1603u);
  ExpectOnlyInsideRemoved();
}

// A registration without the fingerprint (a log written before logs were
// protected) is told apart from a changed one; No removes nothing at all.
TEST_F(Uninstaller, ALogWithoutFingerprintRemovesNothingOnNo) {
  Install();
  RegValueDelete(HKEY_LOCAL_MACHINE, uninstallKey, kLogFingerprintValue);
  const std::string installed = Machine();
  AnswerWarning("carries no fingerprint of its installation", IDNO);
  ASSERT_TRUE(un.WaitExit());
  EXPECT_EQ(un.ExitCode(), 1602u);
  EXPECT_EQ(Machine(), installed);
}

}  // namespace
