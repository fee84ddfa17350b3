// The acceptance scenarios' world: a product described as data (its files,
// shortcuts and registry values), packed by the package builder onto the
// real setup program, installed by running that program without pages (the
// run needs no clicks; only the dialogs it raises are answered), and removed
// by the real uninstaller started from the product's uninstall registration.
// Each scenario owns the folder 'C:\qvaccept\<scenario>', the keys below
// 'HKEY_CURRENT_USER\Software\QvAcceptTest\<scenario>', its uninstall keys
// and its start-menu folder; the machine text of all of them (with the
// shared-library files and counts the scenario names) is compared before the
// install and after the removal.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "EngineKit.h"
#include "FilesUt.h"
#include "MachineKit.h"
#include "PackageBytes.h"
#include "WizardDriver.h"

namespace acc {

const char kRoot[] = "C:\\qvaccept";
const char kKeys[] = "Software\\QvAcceptTest";
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
using machine::kSharedDlls;
const char kProgress[] = "Installing";  // the progress window's caption
const char kBox[] = "#32770";           // the system's message boxes
const char kWizard[] = "WNDMAIN";       // the toolkit's main and dialog windows

// Every dialog section of the setup program: each dialog's title is its
// section name, its text the item it is about.
inline const char* const* DialogSections() {
  static const char* const names[] = {
      "DLG_EXIT", "DLG_CONFIRMSETUPCANCEL", "DLG_FILENAMEERROR", "DLG_OWNEDFOLDER",
      "DLG_PRGRMCONFLICT_ABORT", "DLG_PRGRMNOTEXIST_ABORT", "DLG_PRGRMEXIST_UPDATE",
      "DLG_PRGRMEXIST_NOUPDATE", "DLG_NOTENOUGHSPACE", "DLG_DISKFULL", "DLG_OUTOFMEMORY",
      "DLG_FILEUSEDBYWINDOWS", "DLG_FILECORRUPTED", "DLG_FILEWRITEERROR", "DLG_FILEOLDER",
      "DLG_FILELANGUAGEDIFFERS", "DLG_FILEWRITEPROTECTED", "DLG_RUNRESTORED", nullptr};
  return names;
}

using machine::ProgramsFolder;
using machine::SharedCount;
using machine::SharedTarget;

// One payload file: its path below the target folder, its bytes (or those of
// another file) and further record fields (each "÷÷Key=Value", UTF-8 source
// text); or, missing, a record whose "Pack id" names no entry of the package.
struct TPayload {
  std::string name;
  std::string bytes;
  std::string fields;
  std::string fromFile;  // a file whose bytes the package carries instead
  bool missing = false;
  std::string groups = "BASE";  // its "Groups"
  TPayload(const std::string& n, const std::string& b, const std::string& f = "", const std::string& from = "")
      : name(n), bytes(b), fields(f), fromFile(from) {}
};

// One product: texts become the script; the target folder and the
// uninstaller's place are absolute.
struct TProduct {
  std::string key;          // uninstall key name, also names the keys and folders
  std::string product;      // "Product" (ANSI bytes)
  std::string target;       // the folder the run installs into
  std::string obsoletes;    // "Obsoletes" of [GLOBAL], UTF-8 source text
  std::string builderOptions;  // further options of the package builder, e.g. "--compress=none"
  std::vector<TPayload> files;
  std::vector<std::pair<std::string, std::string>> links;  // name below the menu folder, file below @T
  std::string uninstaller;  // where the package's uninstaller goes; empty: none in the package
  bool uninstallerListed = false;  // the log lists it (no LogWritten=False), as the guide shows
  std::string registrationProgram;  // the registration's program (default: uninstaller)
  std::string groupsScript;  // the [FILES_GROUPS] section (UTF-8); empty: BASE in type FULL
  std::string pages;         // "Pages" of [GLOBAL]; empty: none
  std::string extraScript;   // further sections (UTF-8), e.g. [EXECUTE] or [USER_FIELDS]
  std::string registerRecords;  // further REGISTER records (UTF-8 lines)
  std::string setupLibrary;     // a DLL the package carries as its [SETUPDLL]
  std::string globalLines;      // further [GLOBAL] lines (UTF-8), e.g. "Version=2.0\r\n"
  // The engine registers the product (Register=True, in the root of the
  // run's scope) in place of the REGISTER records under HKEY_LOCAL_MACHINE.
  bool engineRegistration = false;
  std::string package;  // the folder of its package below the scenario's (empty: key)
  bool uninstallTexts = true;   // the script gives the uninstaller's texts
  bool menuFolder = true;       // [MENU] names a DefaultDir
  std::string menuParent;       // the program group is nested below this folder ("" : not nested)
  bool cp1252Script = false;    // the script is stored in Windows-1252, as older scripts are
};

// The uninstaller's texts; the ready page is the first one (no choice).
inline std::string UninstallTexts(const std::string& product) {
  return "[UNINSTALLCMD]\r\nTitle=Uninstall " + product + "\r\nPAGE3=Ready to remove " + product +
         ".\r\nDLGCANCEL=Leave?\r\nDLGSTART=Remove " + product +
         " now?\r\nDLGDLLREMOVE=No program uses %FILE% any more. Remove it?\r\nDLGENDOK=" + product +
         " was removed.\r\nDLGENDOKNC=Some items of " + product +
         " were kept.\r\nUNBTNPREV=< &Back\r\nUNBTNNEXT=&Next >\r\nUNBTNCANC=E&xit\r\nUNBTNSTART=&Remove\r\n";
}

inline std::string MenuDirOf(const TProduct& p) {
  return (p.menuParent.empty() ? std::string() : p.menuParent + "\\") + "QvAcc_" + p.key;
}
inline std::string MenuFolderOf(const TProduct& p) { return ProgramsFolder() + "\\" + MenuDirOf(p); }

// A file the package lacks is packed under this name, which the built
// package then loses (the builder refuses a Pack id that names no entry).
inline std::string MissingEntry(size_t i) { return "Pack id=[MISS" + std::to_string(i) + "]"; }

// The package's own entry of that name renamed in its index, its checks made
// to hold again, so that the script's Pack id finds nothing in a package that
// is otherwise whole: an entry lost by its builder.
inline bool LoseEntry(const std::string& exe, size_t i) {
  std::string id = "[MISS" + std::to_string(i) + "]", gone = "[GONE" + std::to_string(i) + "]";
  std::string bytes = engine::ReadBytes(exe);
  bool found = false;
  bool whole = PackRewrite(bytes, [&](TPackIndex& index) {
    for (TPackEntry& e : index.entries)
      if (e.name == id) {
        e.name = gone;
        found = true;
      }
  });
  return whole && found && FsWriteAll(exe, bytes, fsModeReadWrite);
}

// The setup script of the product; the files' sources are named "s<index>".
inline std::string ScriptOf(const TProduct& p) {
  const std::string j = "\xC3\xB7\xC3\xB7";
  std::string parent = FsDirPart(p.target), leaf = FsNamePart(p.target);
  while (!parent.empty() && parent.back() == '\\') parent.pop_back();
  std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=" + p.product + "\r\nProductId=" + p.key +
                  "\r\nPageTitle=False\r\nFormTitle=Setup " + p.key + "\r\nUninstall=" + p.key +
                  "\r\nUninstall text=" + p.product + "\r\nPages=" + p.pages + "\r\n";
  if (!p.obsoletes.empty()) s += "Obsoletes=" + Ansi(p.obsoletes) + "\r\n";
  if (p.engineRegistration) s += "Register=True\r\n";
  s += Ansi(p.globalLines);
  s += p.groupsScript.empty() ? "[FILES_GROUPS]\r\nGroups=BASE\r\nTypes=FULL\r\nGRPS_FULL=BASE\r\nCPTN_FULL=Full\r\n"
                              : Ansi(p.groupsScript);
  s += "[PAGE_SHRT]\r\nTextLink=No shortcuts\r\n";
  s += "[FILES]\r\nDefaultPath=" + parent + "\r\nDefaultDir=" + leaf + "\r\nList=\r\n";
  for (size_t i = 0; i < p.files.size(); ++i)
    s += "\"Groups=" + p.files[i].groups + j + "Name=" + Ansi("«@T»\\") + p.files[i].name + j +
         "Source=s" + std::to_string(i) + (p.files[i].missing ? j + MissingEntry(i) : std::string()) +
         Ansi(p.files[i].fields) + "\r\n";
  if (!p.uninstaller.empty())
    s += "\"Groups=BASE" + j + "Name=" + p.uninstaller + j + "Pack id=[UNINSTALLER]" +
         (p.uninstallerListed ? std::string() : j + "LogWritten=False") + "\r\n";
  std::string program = p.registrationProgram.empty() ? p.uninstaller : p.registrationProgram;
  std::string reg = "\"Groups=BASE" + j + "Key=HKEY_LOCAL_MACHINE\\" + kUninstall + Ansi("«@UNINSTKEY»") + j;
  if (p.engineRegistration) reg.clear();
  s += "[REGISTER]\r\nList=\r\n";
  if (!reg.empty())
    s += reg + "Name=UninstallString" + j + "Type=TEXT" + j + "Data=" + program +
         Ansi(" «@T»\\Instlog.lsl\r\n") + reg + "Name=QuietUninstallString" + j + "Type=TEXT" + j + "Data=" +
         program + Ansi(" /S «@T»\\Instlog.lsl\r\n") + reg + "Name=DisplayName" + j + "Type=TEXT" + j +
         Ansi("Data=«@UNINSTDSP»\r\n");
  s += "\"Groups=BASE" + j + "Key=HKEY_CURRENT_USER\\" + kKeys + "\\" + p.key +
       "\\Settings" + j + "Name=Folder" + j + "Type=TEXT" + j + Ansi("Data=«@T»\r\n") + Ansi(p.registerRecords);
  s += "[MENU]\r\n" + (p.menuFolder ? "DefaultDir=" + MenuDirOf(p) + "\r\n" : std::string()) + "List=\r\n";
  for (const auto& l : p.links)
    s += "\"Groups=BASE" + j + "Name=" + Ansi("«@SMFOLDER»\\") + l.first + j + "Link=" + Ansi("«@T»\\") +
         l.second + "\r\n";
  for (const char* const* n = DialogSections(); *n; ++n)
    s += std::string("[") + *n + "]\r\nTitle=" + *n + Ansi("\r\nText=«@INSTITEM»\r\n");
  s += "[DLG_INSTALL]\r\nTitle=" + std::string(kProgress) + Ansi("\r\nTextFile=Copying «@INSTITEM»\r\n");
  return s + Ansi(p.extraScript) + (p.uninstallTexts ? UninstallTexts(p.product) : std::string());
}

// Packs the product onto the setup program as exe, with its sources in
// folder (both outside the scenario's machine folder). Answers the
// builder's exit code.
inline int BuildPackage(const TProduct& p, const std::string& folder, const std::string& exe) {
  std::string src = folder + "\\src";
  engine::RemoveTree(folder);
  FsForceDirs(src);
  for (size_t i = 0; i < p.files.size(); ++i) {
    const TPayload& f = p.files[i];
    std::string bytes = f.fromFile.empty() ? f.bytes : engine::ReadBytes(f.fromFile);
    if (!FsWriteAll(src + "\\s" + std::to_string(i), bytes, fsModeReadWrite)) return -2;
  }
  std::string script = ScriptOf(p);
  if (p.cp1252Script && !TxtUtf8ToCp1252(ScriptOf(p), script)) return -2;
  if (!FsWriteAll(folder + "\\product.ini", script, fsModeReadWrite)) return -2;
  std::string cmd = "\"" + wiz::HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" +
                    wiz::HostPath(QV_INSTALLER_EXE) + "\" --script \"" + folder + "\\product.ini\" --root \"" +
                    src + "\" --out \"" + exe + "\"";
  if (!p.uninstaller.empty()) cmd += " --entry [UNINSTALLER]=\"" + wiz::HostPath(QV_UNINST_EXE) + "\"";
  if (!p.setupLibrary.empty()) cmd += " --entry [SETUPDLL]=\"" + p.setupLibrary + "\"";
  if (!p.builderOptions.empty()) cmd += " " + p.builderOptions;
  int status = wiz::RunToEnd(cmd);
  for (size_t i = 0; i < p.files.size() && status == 0; ++i)
    if (p.files[i].missing && !LoseEntry(exe, i)) status = -3;
  return status;
}

// One answer to a window the programs show: the setup program's dialogs by
// their caption and the caption of the button to press, the system's
// message boxes by their text and the id of the button.
struct TAnswer {
  std::string what;
  std::string button;
  int id = 0;
};

inline std::string BoxText(HWND box) { return wiz::TextOf(GetDlgItem(box, 0xFFFF)); }

struct TWindowQuery {
  DWORD pid;
  HWND ignored;
  HWND found;
};
// A visible dialog-like window of the process: a message box, or a toolkit
// window with a caption other than the progress window's and the ignored one.
inline BOOL CALLBACK MatchDialog(HWND h, LPARAM lp) {
  TWindowQuery& q = *(TWindowQuery*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != q.pid || h == q.ignored || !IsWindowVisible(h)) return TRUE;
  std::string cls = wiz::ClassOf(h), caption = wiz::TextOf(h);
  bool box = cls == kBox;
  bool dialog = cls == kWizard && !caption.empty() && caption != kProgress;
  if (!box && !dialog) return TRUE;
  q.found = h;
  return FALSE;
}

// Operates a running program to its end: every dialog it shows must be the
// next one of the answers (a message box's text, a dialog's caption); the
// one shown is answered and recorded. An unexpected window ends the program
// at once. Answers what was shown, in order.
inline std::vector<std::string> Operate(wiz::TSetupProcess& proc, const std::vector<TAnswer>& answers,
                                        HWND ignored = nullptr) {
  std::vector<std::string> shown;
  for (;;) {
    TWindowQuery q = {proc.Pid(), ignored, nullptr};
    bool seen = wiz::WaitFor([&] {
      q.found = nullptr;
      EnumWindows(MatchDialog, (LPARAM)&q);
      return q.found != nullptr || !proc.Running();
    }, 5 * wiz::kWaitMs);
    if (!seen) {
      shown.push_back("<no end>");
      break;
    }
    if (!q.found) break;
    HWND w = q.found;
    bool box = wiz::ClassOf(w) == kBox;
    std::string what = box ? BoxText(w) : wiz::TextOf(w);
    shown.push_back(what);
    size_t i = shown.size() - 1;
    if (i >= answers.size() || answers[i].what != what) break;
    HWND button = box ? GetDlgItem(w, answers[i].id) : wiz::FindChild(w, "Button", answers[i].button);
    if (!button) {
      shown.push_back("<no button " + answers[i].button + ">");
      break;
    }
    wiz::Click(button);
    if (!wiz::WaitFor([&] { return !IsWindow(w) || !IsWindowVisible(w); })) {
      shown.push_back("<stays>");
      break;
    }
  }
  proc.Kill();
  return shown;
}

inline std::vector<std::string> Whats(const std::vector<TAnswer>& answers) {
  std::vector<std::string> w;
  for (const TAnswer& a : answers) w.push_back(a.what);
  return w;
}

inline std::string RegText(HKEY root, const std::string& key, const std::string& name) {
  wchar_t buf[2048] = L"";
  DWORD size = sizeof buf;
  if (RegGetValueW(root, TxtWide(key).c_str(), TxtWide(name).c_str(), RRF_RT_REG_SZ, nullptr, buf, &size) !=
      ERROR_SUCCESS)
    return "<none>";
  return TxtUtf8(buf);
}

// The log's list as stored (records behind CR LF 0x22), read by hand.
inline std::string LogList(const std::string& log, const std::string& section, const std::string& list) {
  size_t at = log.find("\r\n[" + section + "]\r\n");
  if (at == std::string::npos) return "";
  size_t end = log.find("\r\n\r\n[", at + 4);
  std::string body = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  size_t k = body.find("\r\n" + list + "=\r\n");
  if (k == std::string::npos) return "";
  std::string out;
  for (size_t p = k + list.size() + 3; p + 2 < body.size() && body.compare(p, 3, "\r\n\"") == 0;) {
    size_t next = body.find("\r\n", p + 3);
    if (next == std::string::npos) next = body.size();
    out += body.substr(p + 3, next - p - 3) + "\n";
    p = next;
  }
  return out;
}

struct TRunResult {
  int code;
  std::vector<std::string> shown;  // windows that waited for a person
};

// Runs a program with args to its end, its dialogs answered (Operate); its
// exit code is read on the Windows side (Unix sees only its low 8 bits):
// -1 when it did not start or did not end.
inline TRunResult RunToExit(const std::string& exe, const std::string& args,
                            const std::vector<TAnswer>& answers = {}) {
  wiz::TSetupProcess setup;
  if (!setup.Start(exe, args)) return {-1, {"<not started>"}};
  // Operate lets go of the process when it ends: the exit code is read
  // through a handle of our own.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, setup.Pid());
  std::vector<std::string> shown = Operate(setup, answers);
  DWORD code = (DWORD)-1;
  if (process) {
    if (WaitForSingleObject(process, wiz::kWaitMs) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code))
      code = (DWORD)-1;
    CloseHandle(process);
  }
  return {(int)code, shown};
}

// Every file below the folder with a hash of all its bytes, one line each
// (a file named skip left out).
inline void HashTree(const std::string& folder, std::vector<std::string>& lines, const std::string& skip = "") {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(TxtWide(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = TxtUtf8(found.cFileName), path = folder + "\\" + name;
    if (name == "." || name == ".." || (!skip.empty() && name == skip)) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      lines.push_back("folder " + path);
      HashTree(path, lines, skip);
      continue;
    }
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : engine::ReadBytes(path)) hash = (hash ^ c) * 1099511628211ull;
    lines.push_back("hash " + path + " " + std::to_string(hash));
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

inline std::string Contents(const std::string& folder, const std::string& skip = "") {
  std::vector<std::string> lines;
  HashTree(folder, lines, skip);
  return machine::SortedLines(lines);
}

// The fixture of one scenario: its folders, keys and the products it installs.
class TScenario : public ::testing::Test {
 protected:
  std::string name, base, pkgs, keys;
  std::vector<TProduct> products;      // every product the scenario may install
  std::vector<std::string> sharedLibs;  // shared-library paths it watches

  void SetUp() override {
    name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    base = std::string(kRoot) + "\\" + name;
    pkgs = std::string(kRoot) + "\\pkg-" + name;
    keys = std::string(kKeys) + "\\" + name;
    CleanUp();
    FsForceDirs(base);
  }
  void TearDown() override { CleanUp(); }
  void CleanUp() {
    engine::RemoveTree(base);
    engine::RemoveTree(pkgs);
    engine::DeleteTree(HKEY_CURRENT_USER, keys);
    for (const TProduct& p : products) {
      engine::DeleteTree(HKEY_LOCAL_MACHINE, kUninstall + p.key);
      engine::DeleteTree(HKEY_CURRENT_USER, kUninstall + p.key);
      engine::DeleteTree(HKEY_CURRENT_USER, std::string(kKeys) + "\\" + p.key);
      engine::RemoveTree(MenuFolderOf(p));
    }
    for (const std::string& lib : sharedLibs) {
      SetFileAttributesA(lib.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(lib.c_str());
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kSharedDlls, lib.c_str());
    }
  }

  // A product of this scenario: key "QvAcc_<scenario><suffix>", folder
  // base\App<suffix>, uninstaller base\Uninst<suffix>\qvuninst.exe.
  TProduct& Product(const std::string& suffix = "") {
    TProduct p;
    p.key = "QvAcc_" + name + suffix;
    p.product = "Acceptance " + name + suffix;
    p.target = base + "\\App" + suffix;
    p.uninstaller = base + "\\Uninst" + suffix + "\\qvuninst.exe";
    products.push_back(p);
    return products.back();
  }

  // Everything the scenario may touch, as one text.
  std::string Machine(const std::vector<std::string>& left = {}) {
    std::string text = engine::Snapshot(base) + engine::SnapshotKeys(HKEY_CURRENT_USER, keys);
    for (const TProduct& p : products) {
      text += engine::SnapshotKeys(HKEY_LOCAL_MACHINE, kUninstall + p.key) +
              engine::SnapshotKeys(HKEY_CURRENT_USER, kUninstall + p.key) +
              engine::SnapshotKeys(HKEY_CURRENT_USER, std::string(kKeys) + "\\" + p.key);
      std::string menu = MenuFolderOf(p);
      text += menu + (engine::Exists(menu) ? " there\n" : " gone\n") + engine::Snapshot(menu);
    }
    for (const std::string& lib : sharedLibs)
      text += lib + (engine::Exists(lib) ? " there" : " gone") + " count " + std::to_string(SharedCount(lib)) +
              "\n";
    // Lines naming the paths left out (files whose change the scenario checks itself).
    std::string kept;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      std::string line = text.substr(at, end - at);
      bool drop = false;
      for (const std::string& l : left) drop = drop || line.find(l + " ") != std::string::npos;
      if (!drop) kept += line + "\n";
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return kept;
  }

  std::string PackageDir(const TProduct& p) { return pkgs + "\\" + (p.package.empty() ? p.key : p.package); }
  std::string Exe(const TProduct& p) { return PackageDir(p) + "\\setup.exe"; }
  void Build(const TProduct& p) {
    ASSERT_EQ(BuildPackage(p, PackageDir(p), Exe(p)), 0) << p.key;
  }
  std::string LogPath(const TProduct& p) { return p.target + "\\Instlog.lsl"; }
  std::string Log(const TProduct& p) { return LogFileText(engine::ReadBytes(LogPath(p))); }

  // Runs the product's setup program to its end, answering its dialogs.
  std::vector<std::string> Install(const TProduct& p, const std::vector<TAnswer>& answers = {}) {
    return RunToExit(Exe(p), "", answers).shown;
  }

  // Starts the uninstaller as the system does (the registration's
  // "UninstallString": program, a blank, the log path), presses Remove and
  // answers the message boxes: the start question, then the given ones, then
  // the closing message (the given one, else the one for everything removed
  // or for items kept).
  std::vector<std::string> Remove(const TProduct& p, const std::vector<TAnswer>& more = {},
                                  bool keptSome = false, const std::string& closing = "") {
    std::string program = p.registrationProgram.empty() ? p.uninstaller : p.registrationProgram;
    std::string cmd = RegText(HKEY_LOCAL_MACHINE, kUninstall + p.key, "UninstallString");
    if (cmd != program + " " + LogPath(p)) return {"<registration " + cmd + ">"};
    wiz::TSetupProcess un;
    if (!un.Start(program, LogPath(p))) return {"<not started>"};
    HWND main = un.Wait(kWizard, "Uninstall " + p.product);
    if (!main) return {"<no uninstaller window>"};
    HWND start = nullptr;
    if (!wiz::WaitFor([&] { return (start = wiz::FindChild(main, "Button", "&Remove")) != nullptr; }))
      return {"<no Remove button>"};
    wiz::Click(start);
    std::vector<TAnswer> answers = {{"Remove " + p.product + " now?", "", IDYES}};
    answers.insert(answers.end(), more.begin(), more.end());
    std::string end = keptSome ? "Some items of " + p.product + " were kept." : p.product + " was removed.";
    answers.push_back({closing.empty() ? end : closing, "", IDOK});
    std::vector<std::string> shown = Operate(un, answers, main);
    std::vector<std::string> expected = Whats(answers);
    EXPECT_EQ(shown, expected);
    return shown;
  }

  // Starts the uninstaller as a distribution tool does (the registration's
  // "QuietUninstallString": program, " /S ", the log path), with more
  // switches in front (a diagnostic log); waits for its end. Answers its exit
  // code (-1: not started or not ended).
  int RemoveSilently(const TProduct& p, const std::string& more = "") {
    std::string program = p.registrationProgram.empty() ? p.uninstaller : p.registrationProgram;
    std::string cmd = RegText(HKEY_LOCAL_MACHINE, kUninstall + p.key, "QuietUninstallString");
    EXPECT_EQ(cmd, program + " /S " + LogPath(p));
    if (cmd.compare(0, program.size(), program) != 0) return -1;
    wiz::TSetupProcess un;
    if (!un.Start(program, more + cmd.substr(program.size()))) return -1;
    if (!un.WaitExit(5 * wiz::kWaitMs)) return -1;
    return (int)un.ExitCode();
  }

  // A file the machine holds where the product installs one: the product
  // installs first.txt, the file (its text "new", or the older library
  // when the machine's is the newer one) and last.txt; the machine's file
  // is made with an old time and its attributes.
  struct TMachineFile {
    std::string path, machineBytes, incomingBytes;
  };
  TMachineFile PlaceMachineFile(TProduct& p, const std::string& file, bool newerLibrary, DWORD attributes,
                                const std::string& fields = "") {
    TMachineFile m;
    m.path = p.target + "\\" + file;
    m.machineBytes = newerLibrary ? engine::ReadBytes(wiz::HostPath(QV_PAY_V2)) : "old";
    m.incomingBytes = newerLibrary ? engine::ReadBytes(wiz::HostPath(QV_PAY_V1)) : "new";
    TPayload incoming = {file, "new", fields};
    if (newerLibrary) incoming = {file, "", fields, wiz::HostPath(QV_PAY_V1)};
    p.files = {{"first.txt", "first"}, incoming, {"last.txt", "last"}};
    Build(p);
    engine::MakeFile(m.path, m.machineBytes, "2000/01/01 00:00:00");
    if (attributes) SetFileAttributesA(m.path.c_str(), attributes);
    return m;
  }
  // The file held open as another process would, sharing nothing (when
  // asked; INVALID_HANDLE_VALUE otherwise); the caller closes it.
  static HANDLE HoldOpen(const std::string& path, bool hold) {
    if (!hold) return INVALID_HANDLE_VALUE;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
    return h;
  }

  // The uninstaller the package installed (outside every log) goes by hand.
  void TakeAwayUninstaller(const TProduct& p) {
    if (p.uninstaller.empty()) return;
    EXPECT_TRUE(engine::Exists(p.uninstaller));
    engine::RemoveTree(FsDirPart(p.uninstaller));
  }

  // The installed product as its files, log and registration show it.
  void ExpectInstalled(const TProduct& p) {
    for (const TPayload& f : p.files) {
      if (f.missing) continue;
      std::string bytes = f.fromFile.empty() ? f.bytes : engine::ReadBytes(f.fromFile);
      if (f.fields.find("Shared=True") == std::string::npos) {
        EXPECT_EQ(engine::ReadBytes(p.target + "\\" + f.name), bytes) << f.name;
      }
    }
    for (const auto& l : p.links) EXPECT_TRUE(engine::Exists(MenuFolderOf(p) + "\\" + l.first + ".lnk")) << l.first;
    EXPECT_NE(Log(p).find("Signature=QV10C\r\n"), std::string::npos);
    EXPECT_EQ(RegText(HKEY_CURRENT_USER, std::string(kKeys) + "\\" + p.key + "\\Settings", "Folder"), p.target);
  }
};

// A scenario whose runs are unattended: the exit code read on the Windows
// side, the diagnostic log at hand.
class TUnattendedScenario : public TScenario {
 protected:
  std::string DiagPath() { return pkgs + "\\setup.log"; }
  std::string Diag() { return engine::ReadBytes(DiagPath()); }
  std::string LogSwitch() { return "/LOG=\"" + DiagPath() + "\""; }
  void ExpectDiag(const std::string& line) {
    EXPECT_NE(Diag().find(line), std::string::npos) << "no line\n" << line << "\nin\n" << Diag();
  }

  // Runs the product's setup program with args to its end.
  TRunResult Run(const TProduct& p, const std::string& args) { return RunToExit(Exe(p), args); }
  void ExpectRun(const TProduct& p, const std::string& args, int code) {
    TRunResult r = Run(p, args);
    EXPECT_EQ(r.shown, std::vector<std::string>{}) << args;
    EXPECT_EQ(r.code, code) << args << "\n" << Diag();
  }
  // The silent removal leaves the machine as it was.
  void RemoveAndCompare(const TProduct& p, const std::string& before) {
    EXPECT_EQ(RemoveSilently(p), 0);
    TakeAwayUninstaller(p);
    EXPECT_FALSE(engine::Exists(p.target));
    EXPECT_EQ(Machine(), before);
  }
};

}  // namespace acc
