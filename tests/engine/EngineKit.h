// The world of one engine test: a folder 'C:\qvengine\<name>' (target folder
// and start-menu folder below it), registry keys below
// 'HKEY_CURRENT_USER\Software\QvEngineTest\<name>' and the uninstall key
// 'QvEngTest_<name>', a setup script with every dialog section (each dialog's
// title is its section name, its text «@INSTITEM»), an in-memory package, and
// scripted dialog windows. Each test cleans its folder and keys before and
// after it runs.
#pragma once
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnsiText.h"
#include "FilesUt.h"
#include "InstallLogFixture.h"
#include "RegUt.h"
#include "ScriptedWindows.h"
#include "TimeUt.h"
#include "UTail.h"
#include "Uinstall_Engine.h"

namespace engine {

const char kRoot[] = "C:\\qvengine";
const char kTestKeys[] = "Software\\QvEngineTest";
const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kJoin = "\xF7\xF7";

using logfx::Rec;

// ---- files ----

inline DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
inline bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

inline std::string ReadBytes(const std::string& path) { return FsReadAll(path, fsModeRead); }

inline void MakeFolders(const std::string& folder) { FsForceDirs(folder); }

// Creates the file (and its folders) with the bytes; with a time, gives it
// that local time (creation, access and write).
inline void MakeFile(const std::string& path, const std::string& bytes,
                     const char* localTime = nullptr) {
  MakeFolders(FsDirPart(path));
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  FsWriteAll(path, bytes, fsModeReadWrite);
  if (localTime) {
    SYSTEMTIME st = TimeParse(localTime);
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    FsSetTime(path, ft, fsModeReadWrite);
  }
}

// The file's last-write time as local time, '2001/01/15 10:00:00'.
inline std::string LocalTimeText(const std::string& path) {
  FILETIME ft;
  if (!FsGetTime(path, ft)) return "none";
  SYSTEMTIME st;
  FileTimeToSystemTime(&ft, &st);
  char buf[64];
  wsprintfA(buf, "%04d/%02d/%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
            st.wMinute, st.wSecond);
  return buf;
}

// The log's text of a local time given as '2001/01/15 10:00:00'.
inline std::string LogTimeText(const char* localTime) {
  SYSTEMTIME st = TimeParse(localTime);
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  return TimeFileText(ft);
}

inline void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

// Every file and folder below folder with size, attributes, write time and
// contents, one line each, sorted: two snapshots compare as texts.
inline void SnapshotTree(const std::string& folder, std::vector<std::string>& lines) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      lines.push_back("dir " + path);
      SnapshotTree(path, lines);
    } else {
      char head[64];
      wsprintfA(head, "file %lu %lx ", found.nFileSizeLow, found.dwFileAttributes);
      lines.push_back(head + path + " " + LocalTimeText(path) + " " +
                      TxtHexEncode(ReadBytes(path).data(), (int32_t)std::min<size_t>(64, found.nFileSizeLow)));
    }
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

inline std::string Snapshot(const std::string& folder) {
  std::vector<std::string> lines;
  SnapshotTree(folder, lines);
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// ---- registry ----

inline void SnapshotKey(HKEY root, const std::string& subkey, std::vector<std::string>& lines) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  lines.push_back("key " + subkey);
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameLen = sizeof name, type = 0, size = 0;
    BYTE data[4096];
    size = sizeof data;
    if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    lines.push_back("value " + subkey + " [" + name + "] " + std::to_string(type) + " " +
                    TxtHexEncode(data, (int32_t)size));
  }
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameLen = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    SnapshotKey(root, subkey + "\\" + name, lines);
  }
  RegCloseKey(key);
}

inline std::string SnapshotKeys(HKEY root, const std::string& subkey) {
  std::vector<std::string> lines;
  SnapshotKey(root, subkey, lines);
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

inline void DeleteTree(HKEY root, const std::string& subkey) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    char name[512];
    DWORD nameLen = sizeof name;
    if (RegEnumKeyExA(key, 0, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    DeleteTree(root, subkey + "\\" + name);
  }
  RegCloseKey(key);
  RegDeleteKeyA(root, subkey.c_str());
}

inline std::string ValueText(HKEY root, const std::string& subkey, const std::string& name) {
  std::string text, type;
  if (!RegValueReadText(root, subkey, name, text, type)) return "<none>";
  return type + ":" + text;
}

inline int32_t SharedCount(const std::string& path) {
  int32_t n = 0;
  RegValueReadInt(HKEY_LOCAL_MACHINE, kSharedDlls, path, n);
  return n;
}

// ---- shortcuts ----

struct TLinkInfo {
  bool loaded = false;
  std::string target, arguments, workDir;
};

inline TLinkInfo ReadLink(const std::string& path) {
  TLinkInfo info;
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 (void**)&link))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file))) {
      WCHAR wide[MAX_PATH];
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
      if (SUCCEEDED(file->Load(wide, STGM_READ))) {
        char buf[MAX_PATH * 2] = {0};
        info.loaded = true;
        if (SUCCEEDED(link->GetPath(buf, sizeof buf, nullptr, SLGP_RAWPATH))) info.target = buf;
        buf[0] = 0;
        if (SUCCEEDED(link->GetArguments(buf, sizeof buf))) info.arguments = buf;
        buf[0] = 0;
        if (SUCCEEDED(link->GetWorkingDirectory(buf, sizeof buf))) info.workDir = buf;
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return info;
}

// ---- fixtures built beside the test program ----

inline std::string ModuleDir() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  std::string path(buf, n);
  return path.substr(0, path.rfind('\\'));
}

// The bytes of a payload fixture (pay_v1_en.dll, ...).
inline std::string Fixture(const std::string& name) { return ReadBytes(ModuleDir() + "\\" + name); }

// ---- scripts ----

// A list key of the script: "List=" and one record per continuation line.
inline std::string ListSection(const std::string& section, const std::vector<std::string>& records,
                               const std::string& more = std::string()) {
  std::string text = "[" + section + "]\r\n" + more + "List=\r\n";
  for (const std::string& r : records) text += "\"" + r + "\r\n";
  return text;
}

inline const char* const* DialogSections() {
  static const char* const names[] = {
      "DLG_EXIT", "DLG_CONFIRMSETUPCANCEL", "DLG_NOTENOUGHSPACE", "DLG_DISKFULL",
      "DLG_OUTOFMEMORY", "DLG_FILEUSEDBYWINDOWS", "DLG_FILECORRUPTED", "DLG_FILEWRITEERROR",
      "DLG_FILEOLDER", "DLG_FILELANGUAGEDIFFERS", "DLG_FILEWRITEPROTECTED", nullptr};
  return names;
}

// One install session: script, package, dialogs and the run state.
struct TSession {
  TSetupContext ctx;
  TScriptedWindows win;
  TSetupDialogs dlg{ctx, win};
  TInstallRun run{dlg};
  TSession() { win.dialogs = &dlg; }
};

class TEngine {
 public:
  std::string name;
  std::string root;       // C:\qvengine\<name>
  std::string target;     // its "App" folder: @T
  std::string menu;       // its "Menu\Sample" folder: @SMFOLDER
  std::string keys;       // HKCU subkey of the test's values
  std::string uninstKey;  // the uninstall key name
  std::unique_ptr<TSession> s;

  explicit TEngine(const std::string& testName)
      : name(testName),
        root(std::string(kRoot) + "\\" + testName),
        target(root + "\\App"),
        menu(root + "\\Menu\\Sample"),
        keys(std::string(kTestKeys) + "\\" + testName),
        uninstKey("QvEngTest_" + testName) {
    Clean();
    CreateDirectoryA(kRoot, nullptr);
    CreateDirectoryA(root.c_str(), nullptr);
  }
  ~TEngine() { Clean(); }

  void Clean() {
    RemoveTree(root);
    DeleteTree(HKEY_CURRENT_USER, keys);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstall + uninstKey);
  }

  // The script's fixed part: product, dialogs, progress texts.
  std::string BaseScript() const {
    std::string text = "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Sample Product\r\nProductId=SP1\r\n"
                       "Uninstall=" + uninstKey + "\r\nUninstall text=Sample Product\r\n";
    for (const char* const* n = DialogSections(); *n; ++n)
      text += std::string("[") + *n + "]\r\nTitle=" + *n + "\r\nText=«@INSTITEM»\r\n";
    text += "[DLG_INSTALL]\r\nTitle=Installing\r\nTextFile=File «@INSTITEM»\r\n"
            "TextReg=Value «@INSTITEM»\r\nTextLink=Link «@INSTITEM»\r\n";
    return text;
  }

  // A new session with the script's lists; the variables as the wizard
  // leaves them: target and start-menu folders, the selected groups.
  TSession& Start(const std::string& lists, const std::string& groups = "BASE") {
    s.reset(new TSession);
    s->ctx.script = Ansi(BaseScript() + lists);
    return Prepare(groups);
  }
  // A new session on a package file made by the package builder: its
  // entries, and its [SETUPINFO] as the script.
  TSession& StartPackage(const std::string& path, const std::string& groups = "BASE") {
    s.reset(new TSession);
    TailReadFile(path, s->ctx.package);
    TailStripToEntries(s->ctx.package);
    TailEntryLoc script = TailFindEntry(s->ctx.package, "[SETUPINFO]", false);
    TxtFromBuf(s->ctx.script, script.data, script.dataLength);
    return Prepare(groups);
  }
  TSession& Prepare(const std::string& groups) {
    s->ctx.suffix = "^EN";
    SetupFillSystemVariables(s->ctx);
    SetupSetScriptVariables(s->ctx);
    SetVariable(s->ctx, "@T", target);
    SetVariable(s->ctx, "@SMFOLDERSUB", "Sample");
    SetVariable(s->ctx, "@SMFOLDER", menu);
    SetVariable(s->ctx, "@GROUPS", groups);
    s->run.totalSize = 0;
    s->run.freeSpace = 1;
    return *s;
  }
  // The session's answers and previous log come from the caller.
  void Add(const std::string& entry, const std::string& bytes) {
    TailAddEntry(s->ctx.package, entry, bytes.data(), (int32_t)bytes.size(), false);
  }
  bool Run() { return RunInstall(s->run); }

  std::string LogPath() const { return target + "\\Instlog.lsl"; }
  std::string Log() const { return ReadBytes(LogPath()); }
  std::string Var(const std::string& v) const { return GetVariable(s->ctx, v); }
  // The run's dialog titles in order.
  std::vector<std::string> Dialogs() const { return s->win.Titles(); }
};

// A file record of group BASE with further fields.
inline std::string FileRec(const std::string& name, const std::string& packId,
                           std::initializer_list<std::pair<const char*, std::string>> more = {}) {
  std::string r = Rec({{"Groups", "BASE"}, {"Name", name}, {"Pack id", packId}});
  for (const auto& f : more) r += kJoin + f.first + "=" + f.second;
  return r;
}

}  // namespace engine
