// Acceptance of any language's names through the real programs: a product
// whose files, folders, registry names, registration texts, shortcut and
// uninstaller texts are Japanese, Cyrillic, Polish, Greek, Chinese and an
// emoji beyond the BMP is packed from a UTF-8 script, installed (silently
// and in front of a person), updated and removed. Every check reads the
// machine through the W calls and compares the exact names; every row ends
// with a machine that holds nothing of the product.
//
// The compatibility rows keep what ran before: a Windows-1252 script (its
// separators the bytes 0xF7 0xF7, 0xAB and 0xBB) installs, updates and
// removes as before, and so does an install log written by the setup
// program before it wrote UTF-8 (unicode/today-Instlog.lsl, made by the
// disabled MakeTodaysLogFixture below with the programs of that time).
#include <shlobj.h>

#include <algorithm>
#include <functional>

#include "AcceptanceKit.h"
#include "LogFingerprint.h"
#include "TextCodec.h"

namespace {

using acc::kUninstall;

// ---- the machine through the W calls ----

std::string U(const std::wstring& w) { return TxtUtf8(w); }
std::wstring W(const std::string& s) { return TxtWide(s); }
// The prefixed form of an absolute path: no length limit, no clean-up.
std::wstring Long(const std::string& path) { return L"\\\\?\\" + W(path); }

DWORD AttributesW(const std::string& path) { return GetFileAttributesW(Long(path).c_str()); }
bool ExistsW(const std::string& path) { return AttributesW(path) != INVALID_FILE_ATTRIBUTES; }

std::string ReadW(const std::string& path) {
  HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<unreadable>";
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(h, &bytes[0], (DWORD)bytes.size(), &got, nullptr);
  CloseHandle(h);
  bytes.resize(got);
  return bytes;
}

bool WriteW(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size();
  CloseHandle(h);
  return ok;
}

void MakeFoldersW(const std::string& folder) {
  for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryW(Long(folder.substr(0, at)).c_str(), nullptr);
  CreateDirectoryW(Long(folder).c_str(), nullptr);
}

// Each entry below folder as the file system names it: "dir <path>" or
// "file <path> <size>", paths below folder, in UTF-8, sorted.
void ListW(const std::string& folder, const std::string& below, std::vector<std::string>& lines) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Long(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = U(found.cFileName);
    if (name == "." || name == "..") continue;
    std::string rel = below.empty() ? name : below + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      lines.push_back("dir " + rel);
      ListW(folder + "\\" + name, rel, lines);
    } else {
      lines.push_back("file " + rel + " " + std::to_string(found.nFileSizeLow));
    }
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

std::vector<std::string> ListingW(const std::string& folder) {
  std::vector<std::string> lines;
  ListW(folder, "", lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

void RemoveTreeW(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Long(folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = U(found.cFileName), path = folder + "\\" + name;
      if (name == "." || name == "..") continue;
      SetFileAttributesW(Long(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTreeW(path);
      else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(Long(path).c_str());
      else
        DeleteFileW(Long(path).c_str());
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(Long(folder).c_str());
}

// A text value as the registry holds it; "<none>" when there is none.
std::string RegTextW(HKEY root, const std::string& key, const std::string& name) {
  DWORD size = 0;
  std::wstring k = W(key), n = W(name);
  if (RegGetValueW(root, k.c_str(), n.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return "<none>";
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(root, k.c_str(), n.c_str(), RRF_RT_REG_SZ, nullptr, &value[0], &size) != ERROR_SUCCESS)
    return "<none>";
  return U(value.c_str());
}

void SetTextW(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  std::wstring v = W(value);
  RegSetKeyValueW(root, W(key).c_str(), W(name).c_str(), REG_SZ, v.c_str(), (DWORD)(v.size() + 1) * sizeof(wchar_t));
}

bool KeyExistsW(HKEY root, const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, W(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

std::string ShellFolderW(int csidl) {
  wchar_t buf[MAX_PATH] = L"";
  return SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf) == S_OK ? U(buf) : std::string();
}

// ---- running the programs with wide command lines ----

// One program started with a wide command line (with the user's ordinary
// rights when limited: the limited half of the split token, as a person's
// program list starts a per-user removal).
class TWideProcess {
 public:
  ~TWideProcess() {
    if (pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
  }
  bool Start(const std::string& commandLine, bool limited = false) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::wstring line = W(commandLine);
    if (!limited)
      return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
    HANDLE own = nullptr, primary = nullptr;
    TOKEN_LINKED_TOKEN linked = {};
    DWORD size = 0;
    bool ok = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own) &&
              GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size) &&
              DuplicateTokenEx(linked.LinkedToken, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                               TokenPrimary, &primary);
    ok = ok && CreateProcessAsUserW(primary, nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    &si, &pi_) != 0;
    if (own) CloseHandle(own);
    if (linked.LinkedToken) CloseHandle(linked.LinkedToken);
    if (primary) CloseHandle(primary);
    return ok;
  }
  // The exit code once it has ended (read on the Windows side); -1 when it
  // did not start or did not end within the bound (each run here takes
  // about a second).
  int Wait(DWORD bound = wiz::kWaitMs) {
    DWORD code = (DWORD)-1;
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, bound) != WAIT_OBJECT_0) return -1;
    GetExitCodeProcess(pi_.hProcess, &code);
    return (int)code;
  }

 private:
  PROCESS_INFORMATION pi_ = {};
};

int RunW(const std::string& commandLine, bool limited = false) {
  TWideProcess p;
  if (!p.Start(commandLine, limited)) return -1;
  return p.Wait();
}

std::string ClassW(HWND h) {
  wchar_t buf[64] = L"";
  GetClassNameW(h, buf, 64);
  return U(buf);
}

std::string TextW(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::wstring text(n + 1, L'\0');
  GetWindowTextW(h, &text[0], n + 1);
  return U(text.c_str());
}

struct TWindowQuery {
  std::string cls;   // empty: any
  std::string text;  // the caption, or a message box's text
  HWND found;
};

BOOL CALLBACK MatchWindowW(HWND h, LPARAM lp) {
  TWindowQuery& q = *(TWindowQuery*)lp;
  if (!IsWindowVisible(h) || (!q.cls.empty() && ClassW(h) != q.cls)) return TRUE;
  std::string shown = q.cls == acc::kBox ? TextW(GetDlgItem(h, 0xFFFF)) : TextW(h);
  if (shown != q.text) return TRUE;
  q.found = h;
  return FALSE;
}

// A visible top-level window of that class whose caption, or whose message
// text for a message box, is text; null when there is none.
HWND FindTopW(const std::string& cls, const std::string& text) {
  TWindowQuery q = {cls, text, nullptr};
  EnumWindows(MatchWindowW, (LPARAM)&q);
  return q.found;
}

// A visible descendant of top with that text; null when there is none.
HWND FindChildW(HWND top, const std::string& text) {
  TWindowQuery q = {"", text, nullptr};
  EnumChildWindows(top, MatchWindowW, (LPARAM)&q);
  return q.found;
}

// Waits for the message box of that text and presses the button of that id.
bool AnswerBox(const std::string& text, int id) {
  HWND box = nullptr;
  if (!wiz::WaitFor([&] { return (box = FindTopW(acc::kBox, text)) != nullptr; })) return false;
  PostMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
  return wiz::WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// ---- the Unicode product ----

// The names of the table, as UTF-8.
const std::string kJapanese = U(L"\u8AAD\u3093\u3067\u304F\u3060\u3055\u3044.txt");
const std::string kCyrillic = U(L"\u041F\u0440\u043E\u0447\u0442\u0438 \u043C\u0435\u043D\u044F.txt");
const std::string kPolish = U(L"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144.txt");
const std::string kGreek = U(L"\u0394\u03B9\u03AC\u03B2\u03B1\u03C3\u03AD \u03BC\u03B5.txt");
const std::string kEmoji = U(L"launch \U0001F680 notes.txt");  // a surrogate pair in UTF-16
const std::string kChinese = U(L"\u4EA7\u54C1");                // the product's folder
const std::string kDisplayName = U(L"\u0422\u0435\u043A\u0441\u0442\u043E\u0432\u044B\u0439 \u0440\u0435\u0434\u0430\u043A\u0442\u043E\u0440");
// (Quotes of its own: guillemets would read as a variable of the script.)
const std::string kPublisher = U(L"\u041E\u041E\u041E \u201E\u0420\u043E\u043C\u0430\u0448\u043A\u0430\u201C");
const std::string kShortcut = U(L"\u0417\u0430\u043F\u0443\u0441\u043A");
const std::string kSettingsKey = U(L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438");
const std::string kValueName = U(L"\u041F\u0430\u043F\u043A\u0430");
const std::string kDirFolder = U(L"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B\\\u88FD\u54C1");
const std::string kProfile = U(L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C");
// The uninstaller's texts.
const std::string kTitle = U(L"\u0423\u0434\u0430\u043B\u0435\u043D\u0438\u0435");
const std::string kStartButton = U(L"&\u0423\u0434\u0430\u043B\u0438\u0442\u044C");
const std::string kAskStart = U(L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C \u0432\u0441\u0451? \u5168\u90E8\u524A\u9664\u3057\u307E\u3059\u304B?");
const std::string kRemoved = U(L"\u0413\u043E\u0442\u043E\u0432\u043E: \u03CC\u03BB\u03B1 \u03AD\u03C6\u03C5\u03B3\u03B1\u03BD \U0001F44D");

// The script's separators in UTF-8.
const std::string kJoin = "\xC3\xB7\xC3\xB7";
std::string Var(const std::string& name) { return "\xC2\xAB" + name + "\xC2\xBB"; }

struct TUniProduct {
  std::string key;     // the uninstall key's name (ASCII), also the menu folder's
  std::string target;  // the folder the script names (DefaultPath\DefaultDir)
  std::string version = "1.0";
  bool perUser = false;
  std::vector<std::pair<std::string, std::string>> files;  // name below @T, bytes
};

std::string MenuDir(const TUniProduct& p) { return "QvAcc_" + p.key; }

std::string UniScript(const TUniProduct& p) {
  std::string parent = FsDirPart(p.target), leaf = FsNamePart(p.target);
  while (!parent.empty() && parent.back() == '\\') parent.pop_back();
  if (p.perUser) parent = Var("@PF");
  std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=" + kDisplayName + "\r\nProductId=" + p.key +
                  "\r\nPageTitle=False\r\nFormTitle=Setup " + p.key + "\r\nUninstall=" + p.key +
                  "\r\nUninstall text=" + kDisplayName + "\r\nPublisher=" + kPublisher + "\r\nVersion=" + p.version +
                  "\r\nRegister=True\r\nPages=\r\n" + (p.perUser ? "Privileges=user\r\n" : "");
  s += "[FILES_GROUPS]\r\nGroups=BASE\r\nTypes=FULL\r\nGRPS_FULL=BASE\r\nCPTN_FULL=Full\r\n";
  s += "[PAGE_SHRT]\r\nTextLink=No shortcuts\r\n";
  s += "[FILES]\r\nDefaultPath=" + parent + "\r\nDefaultDir=" + leaf + "\r\nList=\r\n";
  for (size_t i = 0; i < p.files.size(); ++i)
    s += "\"Groups=BASE" + kJoin + "Name=" + Var("@T") + "\\" + p.files[i].first + kJoin + "Source=s" +
         std::to_string(i) + "\r\n";
  s += "\"Groups=BASE" + kJoin + "Name=" + Var("@T") + "\\QvUninst.exe" + kJoin + "Pack id=[UNINSTALLER]" + kJoin +
       "LogWritten=False\r\n";
  s += "[REGISTER]\r\nList=\r\n\"Groups=BASE" + kJoin + "Key=HKEY_CURRENT_USER\\" + acc::kKeys + "\\" + p.key +
       "\\" + kSettingsKey + kJoin + "Name=" + kValueName + kJoin + "Type=TEXT" + kJoin + "Data=" + Var("@T") +
       "\r\n";
  s += "[MENU]\r\nDefaultDir=" + MenuDir(p) + "\r\nList=\r\n\"Groups=BASE" + kJoin + "Name=" + Var("@SMFOLDER") +
       "\\" + kShortcut + kJoin + "Link=" + Var("@T") + "\\" + p.files[0].first + "\r\n";
  s += "[UNINSTALLCMD]\r\nTitle=" + kTitle + "\r\nPAGE3=" + kDisplayName + "\r\nDLGCANCEL=?\r\nDLGSTART=" +
       kAskStart + "\r\nDLGENDOK=" + kRemoved + "\r\nDLGENDOKNC=" + kRemoved +
       " (-)\r\nUNBTNPREV=< &Back\r\nUNBTNNEXT=&Next >\r\nUNBTNCANC=E&xit\r\nUNBTNSTART=" + kStartButton + "\r\n";
  return s;
}

class Unicode : public acc::TScenario {
 protected:
  std::vector<std::string> menus;  // the menu folders the rows may have made
  std::string shellValue;          // the per-user row's shell folder, as it was

  void SetUp() override {
    acc::TScenario::SetUp();
    // What an interrupted run left, named in any script.
    CleanUpW();
    MakeFoldersW(base);
  }
  void TearDown() override {
    CleanUpW();
    acc::TScenario::TearDown();
  }
  void CleanUpW() {
    RemoveTreeW(base);
    RemoveTreeW(pkgs);
    for (const std::string& m : menus) RemoveTreeW(m);
  }

  TUniProduct Uni(const std::string& suffix = "") {
    TUniProduct p;
    p.key = "QvAcc_Uni_" + name + suffix;
    p.target = base + "\\" + kChinese;
    p.files = {{kJapanese, "ja"}, {kCyrillic, "ru"}, {kPolish, "pl"}, {kGreek, "el"}, {kEmoji, "emoji"}};
    for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) menus.push_back(ShellFolderW(csidl) + "\\" + MenuDir(p));
    acc::TProduct cleanup;  // the kit removes its keys and registrations too
    cleanup.key = p.key;
    products.push_back(cleanup);
    return p;
  }

  std::string UniExe(const TUniProduct& p) { return pkgs + "\\" + p.key + "-" + p.version + "\\setup.exe"; }

  // Packs the product from its UTF-8 script; answers the builder's exit code.
  int BuildUni(const TUniProduct& p) {
    std::string folder = FsDirPart(UniExe(p)), src = folder + "src";
    MakeFoldersW(src);
    for (size_t i = 0; i < p.files.size(); ++i)
      if (!WriteW(src + "\\s" + std::to_string(i), p.files[i].second)) return -2;
    if (!WriteW(folder + "product.ini", UniScript(p))) return -2;
    return wiz::RunToEnd("\"" + wiz::HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" +
                         wiz::HostPath(QV_INSTALLER_EXE) + "\" --script \"" + folder + "product.ini\" --root \"" +
                         src + "\" --out \"" + UniExe(p) + "\" --entry [UNINSTALLER]=\"" +
                         wiz::HostPath(QV_UNINST_EXE) + "\"");
  }

  HKEY Root(const TUniProduct& p) { return p.perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }
  std::string Registration(const TUniProduct& p) { return std::string(kUninstall) + p.key; }

  // The product as the machine holds it in the folder it went to: exactly
  // its files (and log and uninstaller) by their names, the registration's
  // texts, the registry value and the shortcut.
  void ExpectInstalled(const TUniProduct& p, const std::string& folder) {
    std::vector<std::string> expected = {"file Instlog.lsl", "file QvUninst.exe"};
    for (const auto& f : p.files) {
      expected.push_back("file " + f.first + " " + std::to_string(f.second.size()));
      for (size_t at = f.first.find('\\'); at != std::string::npos; at = f.first.find('\\', at + 1))
        expected.push_back("dir " + f.first.substr(0, at));
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::string> listed = ListingW(folder);
    for (std::string& line : listed)  // the log's and the uninstaller's sizes vary
      if (line.compare(0, 17, "file Instlog.lsl ") == 0 || line.compare(0, 18, "file QvUninst.exe ") == 0)
        line = line.substr(0, line.rfind(' '));
    EXPECT_EQ(listed, expected) << folder;
    for (const auto& f : p.files) EXPECT_EQ(ReadW(folder + "\\" + f.first), f.second) << f.first;
    EXPECT_EQ(RegTextW(Root(p), Registration(p), "DisplayName"), kDisplayName);
    EXPECT_EQ(RegTextW(Root(p), Registration(p), "Publisher"), kPublisher);
    EXPECT_EQ(RegTextW(Root(p), Registration(p), "DisplayVersion"), p.version);
    EXPECT_EQ(RegTextW(Root(p), Registration(p), "InstallLocation"), folder);
    EXPECT_EQ(RegTextW(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p.key + "\\" + kSettingsKey, kValueName),
              folder);
    bool linked = false;
    for (const std::string& m : menus) linked = linked || ExistsW(m + "\\" + kShortcut + ".lnk");
    EXPECT_TRUE(linked) << kShortcut;
  }

  // Nothing of the product is left: no folder, registration, value or shortcut.
  void ExpectGone(const TUniProduct& p, const std::string& folder) {
    EXPECT_TRUE(wiz::WaitFor([&] { return !ExistsW(folder); })) << "left: " << folder;
    EXPECT_EQ(ListingW(folder), std::vector<std::string>{});
    EXPECT_FALSE(KeyExistsW(Root(p), Registration(p)));
    EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p.key));
    for (const std::string& m : menus) EXPECT_FALSE(ExistsW(m)) << m;
  }

  // The registration's command line (its program quoted, then the rest).
  std::string Command(const TUniProduct& p, const char* value) {
    std::string line = RegTextW(Root(p), Registration(p), value);
    EXPECT_EQ(line.compare(0, 1, "\""), 0) << value << ": " << line;
    return line;
  }

  // Installs silently, then removes silently; the folder the product goes to.
  void SilentRoundTrip(const TUniProduct& p, const std::string& args, const std::string& folder) {
    ASSERT_EQ(BuildUni(p), 0);
    ASSERT_EQ(RunW("\"" + UniExe(p) + "\" /VERYSILENT" + args), 0);
    ExpectInstalled(p, folder);
    EXPECT_EQ(RunW(Command(p, "QuietUninstallString"), p.perUser), 0);
    ExpectGone(p, folder);
  }
};

// ---- the table ----

TEST_F(Unicode, NamesInstalledAndRemovedSilently) {
  TUniProduct p = Uni();
  SilentRoundTrip(p, "", p.target);
}

TEST_F(Unicode, NamesInstalledAndRemovedInFrontOfAPerson) {
  TUniProduct p = Uni();
  ASSERT_EQ(BuildUni(p), 0);
  // No pages: the run shows its progress window and needs no click.
  ASSERT_EQ(RunW("\"" + UniExe(p) + "\""), 0);
  ExpectInstalled(p, p.target);
  // The wizard of the uninstaller's private copy, its texts from the log.
  TWideProcess un;
  ASSERT_TRUE(un.Start(Command(p, "UninstallString")));
  HWND main = nullptr;
  ASSERT_TRUE(wiz::WaitFor([&] { return (main = FindTopW(acc::kWizard, kTitle)) != nullptr; })) << kTitle;
  HWND start = nullptr;
  ASSERT_TRUE(wiz::WaitFor([&] { return (start = FindChildW(main, kStartButton)) != nullptr; })) << kStartButton;
  PostMessageW(start, BM_CLICK, 0, 0);
  EXPECT_TRUE(AnswerBox(kAskStart, IDYES)) << kAskStart;
  EXPECT_TRUE(AnswerBox(kRemoved, IDOK)) << kRemoved;
  ExpectGone(p, p.target);
}

TEST_F(Unicode, PathLongerThanMaxPath) {
  TUniProduct p = Uni();
  std::string deep;
  const std::string part = U(L"\u0433\u043B\u0443\u0431\u043E\u043A\u0430\u044F \u043F\u0430\u043F\u043A\u0430 ") +
                           std::string(40, 'x');
  for (int i = 0; i < 5; ++i) deep += part + std::to_string(i) + "\\";
  p.files.push_back({deep + kGreek, "deep"});
  ASSERT_GT(TxtWide(p.target + "\\" + p.files.back().first).size(), 260u);
  SilentRoundTrip(p, "", p.target);
}

TEST_F(Unicode, DirSwitchIntoANonLatinFolder) {
  TUniProduct p = Uni();
  const std::string folder = base + "\\" + kDirFolder;
  SilentRoundTrip(p, " \"/DIR=" + folder + "\"", folder);
}

// One of the user's shell folders set to another path for the life of the
// object, then set back as it was.
class TShellFolderChange {
 public:
  TShellFolderChange(const wchar_t* name, const std::string& path) : name_(name) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                      KEY_READ | KEY_WRITE, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof was_;
    had_ = RegQueryValueExW(key_, name_, nullptr, &type_, (BYTE*)was_, &size) == ERROR_SUCCESS;
    wasSize_ = size;
    std::wstring now = W(path);
    RegSetValueExW(key_, name_, 0, REG_SZ, (const BYTE*)now.c_str(), (DWORD)(now.size() + 1) * sizeof(wchar_t));
  }
  ~TShellFolderChange() {
    if (!key_) return;
    if (had_)
      RegSetValueExW(key_, name_, 0, type_, (const BYTE*)was_, wasSize_);
    else
      RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }

 private:
  const wchar_t* name_;
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD type_ = 0, wasSize_ = 0;
  wchar_t was_[1024] = L"";
};

// The user's profile under a Cyrillic name: the local application data
// folder of the user's shell folders, where a per-user product goes. Wine
// reads it from the registry as Windows does, so the row can set it.
TEST_F(Unicode, PerUserInstallUnderANonLatinProfile) {
  const std::string local = base + "\\" + kProfile + "\\AppData\\Local";
  MakeFoldersW(local);
  TShellFolderChange change(L"Local AppData", local);
  if (ShellFolderW(CSIDL_LOCAL_APPDATA) != local)
    GTEST_SKIP() << "this system does not take the user's local application data folder from the registry";
  TUniProduct p = Uni();
  p.perUser = true;
  SilentRoundTrip(p, "", local + "\\Programs\\" + kChinese);
}

TEST_F(Unicode, UpdateThenRemovalLeavesNothing) {
  TUniProduct first = Uni();
  ASSERT_EQ(BuildUni(first), 0);
  TUniProduct second = first;
  second.version = "2.0";
  second.files = {{kJapanese, "ja 2"}, {kPolish, "pl"}, {kGreek, "el"}, {kEmoji, "emoji 2"},
                  {U(L"\u65B0\u3057\u3044 \u0444\u0430\u0439\u043B.txt"), "new"}};
  ASSERT_EQ(BuildUni(second), 0);
  ASSERT_EQ(RunW("\"" + UniExe(first) + "\" /VERYSILENT"), 0);
  ExpectInstalled(first, first.target);
  ASSERT_EQ(RunW("\"" + UniExe(second) + "\" /VERYSILENT"), 0);
  // The Cyrillic file the second version dropped is gone, the rest exact.
  ExpectInstalled(second, second.target);
  EXPECT_EQ(RunW(Command(second, "QuietUninstallString")), 0);
  ExpectGone(second, second.target);
}

// ---- what ran before keeps running ----

const char kAccent[] = "Caf\xE9 cr\xE8me";  // Windows-1252 bytes, as older logs hold it
const std::string kAccentText = U(L"Caf\u00E9 cr\u00E8me");

// A product of the kit: its script stored in Windows-1252 (the separators as
// 0xF7 0xF7, 0xAB and 0xBB), names with letters of that code page, checked
// through the W calls as the characters they stand for.
void MakeCompatProduct(acc::TProduct& p, const std::string& base, const std::string& version) {
  p.cp1252Script = true;
  p.target = base + "\\" + kAccentText;
  p.files = {{kAccentText + ".txt", "v" + version}, {U(L"\u00FCber\\na\u00EFve.dat"), "naive"}};
  p.globalLines = "Version=" + version + "\r\n";
  p.package = "v" + version;
}

TEST_F(Unicode, Windows1252ScriptInstallsUpdatesAndRemoves) {
  acc::TProduct& p = Product();
  MakeCompatProduct(p, base, "1.0");
  Build(p);
  acc::TProduct second = p;
  MakeCompatProduct(second, base, "2.0");
  Build(second);
  const std::string before = Machine();
  const std::string folder = p.target;
  ASSERT_EQ(acc::RunToExit(Exe(p), "/VERYSILENT").code, 0);
  EXPECT_EQ(ReadW(folder + U(L"\\Caf\u00E9 cr\u00E8me.txt")), "v1.0");
  ASSERT_EQ(acc::RunToExit(Exe(second), "/VERYSILENT").code, 0);
  EXPECT_EQ(ReadW(folder + U(L"\\Caf\u00E9 cr\u00E8me.txt")), "v2.0");
  EXPECT_EQ(ReadW(folder + U(L"\\\u00FCber\\na\u00EFve.dat")), "naive");
  EXPECT_EQ(RegTextW(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p.key + "\\Settings", "Folder"), folder);
  EXPECT_EQ(RemoveSilently(second), 0);
  TakeAwayUninstaller(p);
  EXPECT_FALSE(ExistsW(folder));
  EXPECT_EQ(Machine(), before);
}

// The product whose install log the setup program of the time wrote into
// the fixture: its folder is fixed, since the log names it.
const char kFixtureBase[] = "C:\\qvaccept\\UnicodeFixture";
const char kFixtureKey[] = "QvAcc_UnicodeFixture";

void MakeFixtureProduct(acc::TProduct& p, const std::string& version) {
  p.key = kFixtureKey;
  p.product = "Acceptance UnicodeFixture";
  p.target = std::string(kFixtureBase) + "\\" + kAccentText;
  p.uninstaller = std::string(kFixtureBase) + "\\Uninst\\qvuninst.exe";
  MakeCompatProduct(p, kFixtureBase, version);
  p.package = "fixture-v" + version;
}

std::string FixturePath() { return wiz::HostPath(QV_UNICODE_FIXTURES "/today-Instlog.lsl"); }

// Made once with the programs that wrote Windows-1252 logs (it overwrites
// the fixture in the source tree): run with --gtest_also_run_disabled_tests.
TEST_F(Unicode, DISABLED_MakeTodaysLogFixture) {
  RemoveTreeW(kFixtureBase);
  acc::TProduct& p = Product();
  MakeFixtureProduct(p, "1.0");
  Build(p);
  ASSERT_EQ(acc::RunToExit(Exe(p), "/VERYSILENT").code, 0);
  std::string log = engine::ReadBytes(LogPath(p));
  ASSERT_NE(log.find(kAccent), std::string::npos);
  ASSERT_TRUE(FsWriteAll(FixturePath(), log, fsModeReadWrite));
  // Cleared by hand (its keys go with the scenario's): the fixture is the
  // setup program's log, whatever the uninstaller of the time does.
  RemoveTreeW(kFixtureBase);
}

// The machine as that install left it, from the fixture: the files, values
// and registration its log lists, the registration vouching for the log.
void PlaceFixtureInstall(const acc::TProduct& p, const std::string& log) {
  for (const acc::TPayload& f : p.files) engine::MakeFile(p.target + "\\" + f.name, f.bytes);
  ASSERT_TRUE(FsWriteAll(p.target + "\\Instlog.lsl", log, fsModeReadWrite));
  FsForceDirs(FsDirPart(p.uninstaller));
  ASSERT_TRUE(CopyFileW(Long(wiz::HostPath(QV_UNINST_EXE)).c_str(), Long(p.uninstaller).c_str(), FALSE));
  const std::string reg = std::string(kUninstall) + p.key;
  // The log's texts are Windows-1252: the registry gets the characters.
  const std::string& target = p.target;
  SetTextW(HKEY_LOCAL_MACHINE, reg, "UninstallString", p.uninstaller + " " + target + "\\Instlog.lsl");
  SetTextW(HKEY_LOCAL_MACHINE, reg, "QuietUninstallString", p.uninstaller + " /S " + target + "\\Instlog.lsl");
  SetTextW(HKEY_LOCAL_MACHINE, reg, "DisplayName", p.product);
  SetTextW(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p.key + "\\Settings", "Folder", target);
  // The fingerprint as the setup program of the time stored it: the digest
  // of the log's Windows-1252 bytes.
  SetTextW(HKEY_LOCAL_MACHINE, LogFingerprintKey(p.key), kLogFingerprintValue, LogFingerprintOf(log));
}

TEST_F(Unicode, TodaysInstallLogIsRemovedAndUpdated) {
  const std::string log = engine::ReadBytes(FixturePath());
  ASSERT_NE(log.find(std::string("Path=") + kFixtureBase + "\\" + kAccent + "\r\n"), std::string::npos);
  RemoveTreeW(kFixtureBase);
  acc::TProduct& p = Product();
  MakeFixtureProduct(p, "1.0");
  acc::TProduct second = p;
  MakeFixtureProduct(second, "2.0");
  Build(second);
  const std::string before = Machine() + engine::Snapshot(kFixtureBase);
  // Removed by today's uninstaller.
  PlaceFixtureInstall(p, log);
  if (HasFatalFailure()) return;
  EXPECT_EQ(RemoveSilently(p), 0);
  TakeAwayUninstaller(p);
  EXPECT_FALSE(ExistsW(p.target));
  EXPECT_EQ(Machine() + engine::Snapshot(kFixtureBase), before);
  // Updated by today's setup program, which reads the log as the earlier
  // installation's, then removed.
  PlaceFixtureInstall(p, log);
  if (HasFatalFailure()) return;
  ASSERT_EQ(acc::RunToExit(Exe(second), "/VERYSILENT").code, 0);
  const std::string folder = p.target;
  EXPECT_EQ(ReadW(folder + U(L"\\Caf\u00E9 cr\u00E8me.txt")), "v2.0");
  EXPECT_EQ(RemoveSilently(second), 0);
  TakeAwayUninstaller(p);
  EXPECT_FALSE(ExistsW(folder));
  EXPECT_EQ(Machine() + engine::Snapshot(kFixtureBase), before);
  RemoveTreeW(kFixtureBase);
}

}  // namespace
