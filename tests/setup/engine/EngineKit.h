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
#include "MachineKit.h"
#include "PathRules.h"
#include "RegUt.h"
#include "ScriptedWindows.h"
#include "StoredNames.h"
#include "Sha256.h"
#include "TextCodec.h"
#include "TimeUt.h"
#include "Tail.h"
#include "Engine.h"

namespace engine {

const char kRoot[] = "C:\\qvengine";
const char kTestKeys[] = "Software\\QvEngineTest";
using machine::kSharedDlls;
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kJoin = "\xC3\xB7\xC3\xB7";

using logfx::Rec;

// ---- files ----

using machine::Attributes;
using machine::Exists;
using machine::LocalTimeText;
using machine::MakeFile;
using machine::ReadBytes;
using machine::RemoveTree;
using machine::Snapshot;
using machine::SnapshotTree;

inline void MakeFolders(const std::string& folder) { FsForceDirs(folder); }

// The "Digest" a status record holds for the file installed at path.
inline std::string FileDigest(const std::string& path) { return Sha256Hex(ReadBytes(path)); }

// The log's text of a local time given as '2001/01/15 10:00:00'.
inline std::string LogTimeText(const char* localTime) {
  SYSTEMTIME st = TimeParse(localTime);
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  return TimeFileText(ft);
}

// ---- registry ----

using machine::DeleteTree;
using machine::SnapshotKey;
using machine::SnapshotKeys;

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
  std::string target, arguments, workDir, description, iconFile;  // UTF-8
  int iconIndex = 0;
  std::string idlTarget;  // the target as the item list names it
};

// The shortcut file at path read back through IShellLinkW, its texts as
// UTF-8.
inline TLinkInfo ReadLink(const std::string& path) {
  TLinkInfo info;
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 (void**)&link))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file))) {
      if (SUCCEEDED(file->Load(FsWidePath(path).c_str(), STGM_READ))) {
        std::wstring buf(32768, L'\0');
        const int size = (int)buf.size();
        auto text = [&]() { return TxtUtf8(buf.c_str()); };
        info.loaded = true;
        if (SUCCEEDED(link->GetPath(&buf[0], size, nullptr, SLGP_RAWPATH))) info.target = text();
        buf[0] = 0;
        if (SUCCEEDED(link->GetArguments(&buf[0], size))) info.arguments = text();
        buf[0] = 0;
        if (SUCCEEDED(link->GetWorkingDirectory(&buf[0], size))) info.workDir = text();
        buf[0] = 0;
        if (SUCCEEDED(link->GetDescription(&buf[0], size))) info.description = text();
        buf[0] = 0;
        if (SUCCEEDED(link->GetIconLocation(&buf[0], size, &info.iconIndex))) info.iconFile = text();
        LPITEMIDLIST idl = nullptr;
        if (SUCCEEDED(link->GetIDList(&idl)) && idl) {
          buf[0] = 0;
          if (SHGetPathFromIDListW(idl, &buf[0])) info.idlTarget = text();
          CoTaskMemFree(idl);
        }
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return info;
}

// ---- files with any name, through the W calls ----

inline DWORD WideAttributes(const std::string& path) { return GetFileAttributesW(FsWidePath(path).c_str()); }
inline bool WideExists(const std::string& path) { return WideAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Makes every folder of path that is missing (path itself too).
inline void WideMakeFolders(const std::string& folder) {
  for (size_t at = folder.find('\\', 3);; at = folder.find('\\', at + 1)) {
    CreateDirectoryW(FsWidePath(folder.substr(0, at)).c_str(), nullptr);
    if (at == std::string::npos) break;
  }
}

inline void WideMakeFile(const std::string& path, const std::string& bytes = "data") {
  WideMakeFolders(path.substr(0, path.rfind('\\')));
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
  CloseHandle(h);
}

// ---- fixtures built beside the test program ----

using machine::ModuleDir;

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

using machine::TSession;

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
    SetupUseScript(s->ctx, Ansi(BaseScript() + lists));
    return Prepare(groups);
  }
  // A new session on a package file made by the package builder: its
  // entries, and its [SETUPINFO] as the script.
  TSession& StartPackage(const std::string& path, const std::string& groups = "BASE") {
    s.reset(new TSession);
    SetupLoadScriptFrom(s->ctx, path);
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
    PackagePut(s->ctx.package, entry, bytes);
  }
  bool Run() { return RunInstall(s->run); }

  std::string LogPath() const { return target + "\\Instlog.lsl"; }
  std::string Log() const { return LogFileText(ReadBytes(LogPath())); }
  std::string Var(const std::string& v) const { return GetVariable(s->ctx, v); }
  // The run's dialog titles in order.
  std::vector<std::string> Dialogs() const { return s->win.Titles(); }
};

typedef std::initializer_list<std::pair<const char*, std::string>> TFields;

// A record of group BASE: its fields, then further ones.
inline std::string BaseRec(TFields fields, TFields more = {}) {
  std::string r = "Groups=BASE";
  for (const auto& f : fields) r += kJoin + f.first + "=" + f.second;
  for (const auto& f : more) r += kJoin + f.first + "=" + f.second;
  return r;
}

// A file record of group BASE with further fields.
inline std::string FileRec(const std::string& name, const std::string& packId, TFields more = {}) {
  return BaseRec({{"Name", name}, {"Pack id", packId}}, more);
}

// A list of the log as stored: CR LF and the byte 0x22 before each record.
inline std::string Stored(const std::vector<std::string>& records) {
  std::string s;
  for (const std::string& r : records) s += "\r\n\"" + r;
  return s;
}

}  // namespace engine
