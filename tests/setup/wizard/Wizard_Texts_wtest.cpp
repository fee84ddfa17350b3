// The built-in texts through the real setup program: a script that gives no
// texts of its own shows every page, button and dialog in the user's
// language (English; German, Japanese and Russian in the CTest entries
// Wizard_Texts_de, _ja and _ru, which run under that locale), readable
// (captions and labels whole, accelerators unique on each window), the
// language dialog before the first page, and the licence page's two
// choices. Each test leaves the machine as before.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "BuiltInTexts.h"
#include "FilesUt.h"
#include "LayoutChecks.h"
#include "MachineKit.h"
#include "TextCodec.h"
#include "WizardDriver.h"

using namespace wiz;

namespace {

const char kRoot[] = "C:\\qvtexts";
const char kMain[] = "WNDMAIN";
const char kProduct[] = "Texttest";

size_t Language(const char* code) {
  size_t index = 0;
  EXPECT_TRUE(BuiltInLanguageForCode(code, index)) << code;
  return index;
}

// The language the programs choose on this system.
size_t SystemLanguage() { return BuiltInLanguageForLangId(GetUserDefaultUILanguage()); }

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A built-in text as the setup program shows it: line breaks CR LF, the
// product named (UTF-8).
std::string Shown(size_t language, const std::string& section, const std::string& key) {
  std::string text = BuiltInText(language, section, key);
  Replace(text, "|n", "\r\n");
  Replace(text, "\xC2\xAB@PRODUCT\xC2\xBB", kProduct);
  return text;
}

// A button's caption on a page: the page's own built-in text, else [DEFAULT]'s.
std::string Button(size_t language, const std::string& code, const char* key) {
  std::string own = BuiltInText(language, "PAGE_" + code, key);
  return Shown(language, own.empty() ? "DEFAULT" : "PAGE_" + code, key);
}

// The font of the programs' windows when the script names none: the
// toolkit's default.
HFONT ProgramFont() {
  static TTxt_Font font;
  return font.Handle();
}

struct TTextQuery {
  const std::string* text;
  HWND found;
};
BOOL CALLBACK MatchText(HWND h, LPARAM lp) {
  TTextQuery& q = *(TTextQuery*)lp;
  if (!IsWindowVisible(h) || !Shows(h, *q.text)) return TRUE;
  q.found = h;
  return FALSE;
}
// A visible descendant of any class that shows the text.
HWND ShownChild(HWND top, const std::string& text) {
  TTextQuery q = {&text, nullptr};
  EnumChildWindows(top, MatchText, (LPARAM)&q);
  return q.found;
}

struct TProcessTitle {
  DWORD pid;  // 0: any process
  const std::string* title;
  HWND found;
};
BOOL CALLBACK MatchTitle(HWND h, LPARAM lp) {
  TProcessTitle& q = *(TProcessTitle*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if ((q.pid && pid != q.pid) || !IsWindowVisible(h) || !Shows(h, *q.title)) return TRUE;
  q.found = h;
  return FALSE;
}

// One test's product in C:\qvtexts\<test>: files a.txt and b.txt, a
// shortcut in its start-menu folder, the uninstaller.
struct BuiltInTexts : ::testing::Test {
  std::string name, base, target, src, exe, menu;
  TSetupProcess setup;

  void SetUp() override {
    name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    base = std::string(kRoot) + "\\" + name;
    target = base + "\\App";
    src = base + "\\src";
    exe = base + "\\setup.exe";
    menu = machine::ProgramsFolder() + "\\QvTexts_" + name;
    CleanUp();
    FsForceDirs(src);
    FsWriteAll(src + "\\a.txt", "base file", fsModeReadWrite);
    FsWriteAll(src + "\\b.txt", "option", fsModeReadWrite);
    // The entries under another locale: it must have taken.
    if (const char* expected = std::getenv("QV_EXPECT_LANGUAGE"))
      ASSERT_EQ(BuiltInLanguages()[SystemLanguage()].code, expected);
  }
  void TearDown() override {
    setup.Kill();
    CleanUp();
  }
  std::string UninstallKey() const { return "QvTexts_" + name; }
  void CleanUp() {
    machine::RemoveTree(base);
    machine::RemoveTree(menu);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE,
                  ("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + UninstallKey()).c_str());
  }

  // A script with no text the programs have a built-in one for: only the
  // read-me, the licence and the captions of types, groups and fields. The
  // page list without CUST has no optional group (CUST would show).
  std::string Script(const std::string& pages, const std::string& extra = "", const std::string& cpyr = "",
                     const std::string& uninstall = "") {
    const bool optional = pages.find("CUST") != std::string::npos;
    // Registered: the uninstaller finds the log's fingerprint and opens on its page.
    std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=" + std::string(kProduct) + "\r\nPages=" + pages +
                    "\r\nUninstall=" + UninstallKey() + "\r\nRegister=True\r\n" + extra;
    s += "[PAGE_READ]\r\nTextMemo=Read me.\r\n[PAGE_CPYR]\r\nTextMemo=The licence.\r\n" + cpyr;
    s += "[USER_FIELDS]\r\nFields=USERNAME\r\nCPTN_USERNAME=Name:\r\nINIT_USERNAME=Someone\r\n";
    s += "[FILES_GROUPS]\r\nGroups=BASE;OPT;UNINST\r\nTypes=FULL\r\nGRPS_Fix=UNINST\r\nGRPS_FULL=BASE;" + std::string(optional ? "?" : "") + "OPT\r\n"
         "CPTN_FULL=Full\r\nCPTN_OPT=Option\r\n";
    s += "[FILES]\r\nDefaultPath=" + base + "\r\nDefaultDir=App\r\nList=\r\n"
         "\"Groups=BASE÷÷Name=«@T»\\a.txt÷÷Source=a.txt\r\n"
         "\"Groups=OPT÷÷Name=«@T»\\b.txt÷÷Source=b.txt\r\n"
         "\"Groups=UNINST÷÷Name=«@T»\\QvUninst.exe÷÷Pack id=[UNINSTALLER]÷÷LogWritten=False\r\n";
    s += "[MENU]\r\nDefaultDir=QvTexts_" + name + "\r\nList=\r\n\"Groups=BASE÷÷Name=«@SMFOLDER»\\App÷÷Link=«@T»\\a.txt\r\n";
    if (!uninstall.empty()) s += "[UNINSTALLCMD]\r\n" + uninstall;
    return Ansi(s);
  }
  void Build(const std::string& script) {
    ASSERT_TRUE(FsWriteAll(base + "\\product.ini", script, fsModeReadWrite));
    std::string cmd = "\"" + HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" + HostPath(QV_INSTALLER_EXE) +
                      "\" --script \"" + base + "\\product.ini\" --root \"" + src + "\" --out \"" + exe +
                      "\" --entry [UNINSTALLER]=\"" + HostPath(QV_UNINST_EXE) + "\"";
    ASSERT_EQ(RunToEnd(cmd), 0) << cmd;
  }
  void Screen(const std::string& file) {
    std::string dir = HostPath(QV_SCREENS_DIR);
    CreateDirectoryA(dir.c_str(), nullptr);
    SaveScreen(dir + "\\texts-" + BuiltInLanguages()[SystemLanguage()].code + "-" + file + ".bmp");
  }
  // A visible top-level window of the process showing that title.
  HWND WaitTitle(const TSetupProcess& p, const std::string& title) {
    TProcessTitle q = {p.Pid(), &title, nullptr};
    WaitFor([&] {
      EnumWindows(MatchTitle, (LPARAM)&q);
      return q.found != nullptr;
    });
    return q.found;
  }
  // A message dialog of the set's built-in title, text and buttons; answers
  // it with the button of key.
  void AnswerDialog(size_t lang, const char* section, const std::vector<const char*>& buttons,
                    const char* answer, const std::string& shot) {
    HWND d = WaitTitle(setup, Shown(lang, section, "Title"));
    ASSERT_TRUE(d) << section;
    // A text that names a file is compared by the other tests.
    const std::string text = Shown(lang, section, "Text");
    if (text.find("\xC2\xAB") == std::string::npos) EXPECT_TRUE(ShownChild(d, text)) << section;
    for (const char* b : buttons) EXPECT_TRUE(FindChild(d, "Button", Shown(lang, "DIALOGS", b))) << b;
    setup.Settle(d);
    ExpectSoundLayout(d, dpiDesign, shot, ProgramFont());
    Screen(shot);
    Click(FindChild(d, "Button", Shown(lang, "DIALOGS", answer)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(d) || !IsWindowVisible(d); })) << section;
  }
  std::string Log() { return LogFileText(FsReadAll(target + "\\Instlog.lsl", fsModeRead)); }
  // The uninstaller started on the log. It runs as its private copy
  // (another process): its window is found by its title in any process,
  // and that process is ended if it still runs at the end of the scope.
  struct TUninstaller {
    TSetupProcess started;
    HWND w = nullptr;
    DWORD pid = 0;
    HANDLE process = nullptr;
    ~TUninstaller() {
      if (!process) return;
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 99);
      CloseHandle(process);
    }
    bool Ended(DWORD bound) const { return WaitForSingleObject(process, bound) == WAIT_OBJECT_0; }
  };
  bool StartUninstaller(TUninstaller& u, const std::string& title) {
    if (!u.started.Start(target + "\\QvUninst.exe", "\"" + target + "\\Instlog.lsl\"")) return false;
    TProcessTitle q = {0, &title, nullptr};
    WaitFor([&] {
      EnumWindows(MatchTitle, (LPARAM)&q);
      return q.found != nullptr;
    });
    if (!q.found) {
      Screen("failed-uninstaller");
      return false;
    }
    u.w = q.found;
    GetWindowThreadProcessId(u.w, &u.pid);
    u.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, u.pid);
    return u.process != nullptr;
  }
  // The uninstaller started on the log speaks the language of the install.
  // It is left without removing anything.
  void ExpectUninstallerSpeaks(size_t lang) {
    const std::string title = Shown(lang, "UNINSTALLCMD", "Title");
    TUninstaller u;
    ASSERT_TRUE(StartUninstaller(u, title)) << title;
    u.started.Settle(u.w);
    Screen("uninstaller");
    PostMessageA(u.w, WM_CLOSE, 0, 0);
    // Leaving asks whether to leave: Yes (the first button of its question).
    EXPECT_TRUE(WaitFor([&] {
      if (u.Ended(0)) return true;
      TProcessTitle box = {u.pid, &title, nullptr};
      EnumWindows(MatchTitle, (LPARAM)&box);
      if (box.found && box.found != u.w)
        if (HWND yes = FindChild(box.found, "Button", "")) Click(yes);
      return false;
    }));
  }
  // The uninstaller of a log with CustomUninstall=1 through its three pages
  // (custom removal chosen), its question before the removal and its closing
  // message, each in the language of the install and readable: the product
  // is removed.
  void WalkUninstaller(size_t lang) {
    const std::string title = Shown(lang, "UNINSTALLCMD", "Title");
    TUninstaller u;
    ASSERT_TRUE(StartUninstaller(u, title)) << title;
    const HWND w = u.w;
    struct TStep {
      const char* shot;
      const char* text;    // the page's text key
      const char* button;  // the button that leaves the page
    } steps[] = {{"uninst-1-choice", "PAGE1", "UNBTNNEXT"},
                 {"uninst-2-select", "PAGE2", "UNBTNNEXT"},
                 {"uninst-3-ready", "PAGE3", "UNBTNSTART"}};
    for (const TStep& step : steps) {
      SCOPED_TRACE(step.shot);
      ASSERT_TRUE(WaitFor([&] { return ShownChild(w, Shown(lang, "UNINSTALLCMD", step.text)) != nullptr; }));
      if (std::string(step.text) == "PAGE1") {
        EXPECT_TRUE(FindChild(w, "Button", Shown(lang, "UNINSTALLCMD", "UNBTNAUTO")));
        HWND custom = FindChild(w, "Button", Shown(lang, "UNINSTALLCMD", "UNBTNCUSTOM"));
        ASSERT_TRUE(custom);
        SendMessageW(custom, BM_CLICK, 0, 0);
      }
      if (std::string(step.text) == "PAGE2")
        EXPECT_TRUE(FindChild(w, "Button", Shown(lang, "UNINSTALLCMD", "UNBTNSELALL")));
      EXPECT_TRUE(FindChild(w, "Button", Shown(lang, "UNINSTALLCMD", "UNBTNCANC")));
      HWND leave = FindChild(w, "Button", Shown(lang, "UNINSTALLCMD", step.button));
      ASSERT_TRUE(leave);
      u.started.Settle(w);
      ExpectSoundLayout(w, dpiDesign, step.shot, ProgramFont());
      Screen(step.shot);
      Click(leave);
    }
    // The question before the removal (Yes), then the closing message (OK):
    // message boxes of the system, with its buttons.
    for (const char* step : {"uninst-dlg-start", "uninst-dlg-end"}) {
      SCOPED_TRACE(step);
      HWND box = nullptr;
      ASSERT_TRUE(WaitFor([&] {
        box = nullptr;
        TProcessTitle b = {u.pid, &title, nullptr};
        EnumWindows(MatchTitle, (LPARAM)&b);
        if (b.found && b.found != w && ClassOf(b.found) == "#32770") box = b.found;
        return box != nullptr;
      }));
      const std::string text = Utf8TextOf(GetDlgItem(box, 0xFFFF));
      EXPECT_EQ(text, Shown(lang, "UNINSTALLCMD", step == std::string("uninst-dlg-start") ? "DLGSTART" : "DLGENDOK"));
      u.started.Settle(box);
      Screen(step);
      Click(FindChild(box, "Button", ""));
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    }
    EXPECT_TRUE(u.Ended(kWaitMs));
    // The option's file is gone (a.txt was there before the install: it stays).
    EXPECT_FALSE(machine::Exists(target + "\\b.txt"));
  }
};

// Every page in its order, with what shows that it is current (its title
// and text).
const char* const kCodes[] = {"INTR", "READ", "CPYR", "USER", "TYPS", "CUST", "FLDR", "SHRT", "INST"};

TEST_F(BuiltInTexts, EveryPageButtonAndDialogInTheUsersLanguage) {
  const size_t lang = SystemLanguage();
  Build(Script("INTR;READ;CPYR;USER;TYPS;CUST;FLDR;SHRT;INST;SEND", "", "", "CustomUninstall=1\r\n"));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = setup.Wait(kMain, Shown(lang, "GLOBAL", "FormTitle"));
  ASSERT_TRUE(w) << Shown(lang, "GLOBAL", "FormTitle");
  int shot = 1;
  for (const char* code : kCodes) {
    const std::string page = std::string("PAGE_") + code;
    SCOPED_TRACE(code);
    // The page is current once its title, its text and its Next caption
    // show (they change one after the other).
    HWND next = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      return ShownChild(w, Shown(lang, page, "Title")) && ShownChild(w, Shown(lang, page, "Text")) &&
             (next = FindChild(w, "Button", Button(lang, code, "BtnNext"))) != nullptr;
    }));
    EXPECT_TRUE(FindChild(w, "Button", Button(lang, code, "BtnPrev")));
    HWND cancel = FindChild(w, "Button", Button(lang, code, "BtnCanc"));
    EXPECT_TRUE(cancel);
    if (std::string(code) == "CPYR") {
      EXPECT_FALSE(IsEnabled(next));
      HWND accept = FindChild(w, "Button", Shown(lang, page, "TextAccept"));
      ASSERT_TRUE(accept);
      EXPECT_TRUE(FindChild(w, "Button", Shown(lang, page, "TextDecline")));
      Click(accept);
      ASSERT_TRUE(WaitFor([&] { return IsEnabled(next); }));
    }
    if (std::string(code) == "FLDR") EXPECT_TRUE(FindChild(w, "Button", Shown(lang, "DIALOGS", "DlgBtnBrowse")));
    setup.Settle(w);
    ExpectSoundLayout(w, dpiDesign, code, ProgramFont());
    Screen((shot < 10 ? "0" : "") + std::to_string(shot) + "-" + code);
    ++shot;
    if (std::string(code) == "INTR") {
      Click(cancel);
      AnswerDialog(lang, "DLG_EXIT", {"DlgBtnYes", "DlgBtnNo"}, "DlgBtnNo", "dlg-exit");
    }
    if (std::string(code) == "FLDR") {
      HWND box = FindChild(w, "Edit", target);
      ASSERT_TRUE(box);
      SetText(box, "C:\\bad|name");
      Click(next);
      AnswerDialog(lang, "DLG_FILENAMEERROR", {"DlgBtnOk"}, "DlgBtnOk", "dlg-filenameerror");
      SetText(box, target);
    }
    if (std::string(code) == "INST") {
      // A newer file in the way: the question comes over the progress window.
      FsForceDirs(target);
      FsWriteAll(target + "\\a.txt", "newer", fsModeReadWrite);
    }
    Click(next);
  }
  const std::string progressTitle = Shown(lang, "DLG_INSTALL", "Title");
  HWND question = WaitTitle(setup, Shown(lang, "DLG_FILEOLDER", "Title"));
  if (!question) Screen("failed-no-question");
  ASSERT_TRUE(question);
  HWND progress = setup.Find(kMain, progressTitle);
  EXPECT_TRUE(progress) << progressTitle;
  // A path longer than the item's label wraps in it.
  if (progress) ExpectSoundLayout(progress, dpiDesign, "progress", ProgramFont(), tfBreakWords);
  AnswerDialog(lang, "DLG_FILEOLDER", {"DlgBtnAll", "DlgBtnYes", "DlgBtnNo"}, "DlgBtnYes",
               "dlg-fileolder");
  HWND finish = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return ShownChild(w, Shown(lang, "PAGE_SEND", "Title")) && ShownChild(w, Shown(lang, "PAGE_SEND", "Text")) &&
           (finish = FindChild(w, "Button", Button(lang, "SEND", "BtnCanc"))) != nullptr;
  }));
  // No program to run afterwards: no empty list of them.
  EXPECT_FALSE(FindChild(w, "ListBox", ""));
  setup.Settle(w);
  ExpectSoundLayout(w, dpiDesign, "SEND", ProgramFont());
  Screen("10-SEND");
  Click(finish);
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 0u);
  EXPECT_EQ(FsReadAll(target + "\\a.txt", fsModeRead), "base file");
  ASSERT_TRUE(machine::Exists(target + "\\b.txt"));
  WalkUninstaller(lang);
}

// The pages of the tests below: the licence, the ready page, the end.
const char kShortPages[] = "CPYR;INST;SEND";
// The three languages the language dialog offers: English, German and the
// system's (French on an English or German system), so that the dialog
// speaks the system's language.
std::string ThirdLanguage() {
  const std::string code = BuiltInLanguages()[SystemLanguage()].code;
  return code == "EN" || code == "DE" ? "FR" : code;
}
std::string Three() { return "Languages=EN;DE;" + ThirdLanguage() + "\r\n"; }

TEST_F(BuiltInTexts, LanguageDialogPreselectsTheUsersLanguageAndTheChoiceReachesTheUninstaller) {
  Build(Script(kShortPages, Three()));
  const size_t system = SystemLanguage();
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND dlg = setup.Wait(kMain, Shown(system, "DLG_LANGUAGE", "Title"));
  ASSERT_TRUE(dlg);
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return ShownChild(dlg, Shown(system, "DLG_LANGUAGE", "Text")) && (list = FindChild(dlg, "ListBox", ""));
  }));
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  // English, Deutsch and the third: the system's language preselected.
  const std::string code = BuiltInLanguages()[system].code;
  const int preselected = code == "DE" ? 1 : code == ThirdLanguage() ? 2 : 0;
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), preselected);
  // All three rows show at once.
  RECT rows;
  GetClientRect(list, &rows);
  EXPECT_GE(rows.bottom, 3 * SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  setup.Settle(dlg);
  ExpectSoundLayout(dlg, dpiDesign, "dlg-language", (HFONT)GetStockObject(DEFAULT_GUI_FONT));
  Screen("dlg-language");
  // Another language than the system's.
  const int pick = preselected == 1 ? 2 : 1;
  const std::string chosenCode = pick == 1 ? "DE" : ThirdLanguage();
  const size_t chosen = Language(chosenCode.c_str());
  SelectItem(list, pick, true, false);
  Click(FindChild(dlg, "Button", Shown(system, "DIALOGS", "DlgBtnOk")));
  HWND w = setup.Wait(kMain, Shown(chosen, "GLOBAL", "FormTitle"));
  if (!w) Screen("failed-chosen");
  ASSERT_TRUE(w);
  // The window shows before its first page is filled in.
  HWND accept = nullptr, next = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (accept = FindChild(w, "Button", Shown(chosen, "PAGE_CPYR", "TextAccept"))) &&
           (next = FindChild(w, "Button", Button(chosen, "CPYR", "BtnNext")));
  }));
  Click(accept);
  ASSERT_TRUE(WaitFor([&] { return IsEnabled(next); }));
  Click(next);
  HWND install = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (install = FindChild(w, "Button", Button(chosen, "INST", "BtnNext"))) != nullptr; }));
  Click(install);
  HWND finish = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (finish = FindChild(w, "Button", Button(chosen, "SEND", "BtnCanc"))) != nullptr; }));
  Click(finish);
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 0u);
  // The log names the language, and holds the uninstaller's texts in it.
  const std::string log = Log();
  EXPECT_NE(log.find("\r\nLanguage=^" + chosenCode + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nTitle=" + Shown(chosen, "UNINSTALLCMD", "Title") + "\r\n"), std::string::npos) << log;
  ExpectUninstallerSpeaks(chosen);
}

TEST_F(BuiltInTexts, NoLanguageDialogWithLangOrUnattendedAndLeavingItInstallsNothing) {
  Build(Script(kShortPages, Three()));
  const size_t german = Language("DE");
  // /LANG=DE: German at once.
  ASSERT_TRUE(setup.Start(exe, "/LANG=DE"));
  HWND w = setup.Wait(kMain, Shown(german, "GLOBAL", "FormTitle"));
  if (!w) Screen("failed-lang-de");
  ASSERT_TRUE(w);
  EXPECT_FALSE(setup.Find(kMain, Shown(SystemLanguage(), "DLG_LANGUAGE", "Title")));
  HWND cancel = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (cancel = FindChild(w, "Button", Button(german, "CPYR", "BtnCanc"))) != nullptr; }));
  Click(cancel);
  AnswerDialog(german, "DLG_EXIT", {"DlgBtnYes", "DlgBtnNo"}, "DlgBtnYes", "dlg-exit-lang-de");
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 1602u);
  // Unattended: neither the language nor the licence is asked.
  TSetupProcess silent;
  ASSERT_TRUE(silent.Start(exe, "/VERYSILENT"));
  ASSERT_TRUE(silent.WaitExit());
  EXPECT_EQ(silent.ExitCode(), 0u);
  EXPECT_TRUE(machine::Exists(target + "\\a.txt"));
  machine::RemoveTree(base + "\\App");
  // Cancel in the language dialog leaves the setup: nothing installed.
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND dlg = setup.Wait(kMain, Shown(SystemLanguage(), "DLG_LANGUAGE", "Title"));
  ASSERT_TRUE(dlg);
  HWND leave = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (leave = FindChild(dlg, "Button", Shown(SystemLanguage(), "DIALOGS", "DlgBtnCancel"))) != nullptr;
  }));
  Click(leave);
  ASSERT_TRUE(setup.WaitExit());
  EXPECT_EQ(setup.ExitCode(), 1602u);
  EXPECT_FALSE(machine::Exists(target + "\\a.txt"));
}

TEST_F(BuiltInTexts, LicenceChoicesHoldNextUntilAcceptedAndAcceptFalseTurnsThemOff) {
  const size_t lang = SystemLanguage();
  Build(Script(kShortPages));
  ASSERT_TRUE(setup.Start(exe, ""));
  HWND w = setup.Wait(kMain, Shown(lang, "GLOBAL", "FormTitle"));
  ASSERT_TRUE(w);
  HWND accept = nullptr, decline = nullptr, next = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    accept = FindChild(w, "Button", Shown(lang, "PAGE_CPYR", "TextAccept"));
    decline = FindChild(w, "Button", Shown(lang, "PAGE_CPYR", "TextDecline"));
    next = FindChild(w, "Button", Button(lang, "CPYR", "BtnNext"));
    return accept && decline && next;
  }));
  EXPECT_EQ(SendMessageA(decline, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(accept, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(IsEnabled(next));
  Click(accept);
  ASSERT_TRUE(WaitFor([&] { return IsEnabled(next); }));
  EXPECT_EQ(SendMessageA(decline, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(decline);
  ASSERT_TRUE(WaitFor([&] { return !IsEnabled(next); }));
  Click(accept);
  ASSERT_TRUE(WaitFor([&] { return IsEnabled(next); }));
  Click(next);
  bool inst = WaitFor([&] { return ShownChild(w, Shown(lang, "PAGE_INST", "Title")) != nullptr; });
  if (!inst) Screen("failed-licence-next");
  ASSERT_TRUE(inst);
  setup.Kill();

  // An information page: no choices, Next as on any page.
  Build(Script(kShortPages, "", "Accept=False\r\n"));
  ASSERT_TRUE(setup.Start(exe, ""));
  w = setup.Wait(kMain, Shown(lang, "GLOBAL", "FormTitle"));
  ASSERT_TRUE(w);
  next = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (next = FindChild(w, "Button", Button(lang, "CPYR", "BtnNext"))) != nullptr; }));
  EXPECT_TRUE(IsEnabled(next));
  EXPECT_FALSE(FindChild(w, "Button", Shown(lang, "PAGE_CPYR", "TextAccept")));
  EXPECT_FALSE(FindChild(w, "Button", Shown(lang, "PAGE_CPYR", "TextDecline")));
}

}  // namespace
