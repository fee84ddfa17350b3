// InstallMode: the script keys and log lines of a run's architecture and
// scope (portable), and the process-wide mode with what follows from it.
#include "InstallMode.h"

#include "PathRules.h"
#include "Strut.h"

namespace {

const char kArchitectureKey[] = "Architecture";
const char kScopeKey[] = "Scope";

bool Is(const std::string& text, const char* word) { return TxtSame(text, word, 0); }

}  // namespace

TPrivileges PrivilegesFromText(const std::string& text) {
  if (text.empty()) return privAbsent;
  if (Is(text, "admin")) return privAdmin;
  if (Is(text, "user")) return privUser;
  if (Is(text, "choose")) return privChoose;
  return privInvalid;
}

bool ArchitectureFromText(const std::string& text, bool& x64) {
  if (text.empty() || Is(text, "x86")) {
    x64 = false;
    return true;
  }
  if (!Is(text, "x64")) return false;
  x64 = true;
  return true;
}

const char kAllUsersSwitch[] = "/ALLUSERS";
const char kCurrentUserSwitch[] = "/CURRENTUSER";

bool ScopeFromSwitches(const std::string& arguments, TInstallScope& scope) {
  static const struct {
    const char* word;
    TInstallScope scope;
  } kSwitches[] = {{kAllUsersSwitch, scopeAllUsers}, {kCurrentUserSwitch, scopeCurrentUser}};
  bool found = false;
  std::string word;
  for (int32_t i = 0, n = TxtCountTkns(arguments, " "); i < n; ++i) {
    TxtGetTkn(arguments, word, " ", i, 0);
    for (const auto& s : kSwitches)
      if (Is(word, s.word)) {
        scope = s.scope;
        found = true;
      }
  }
  return found;
}

TInstallScope ScopeOfPrivileges(TPrivileges privileges) {
  if (privileges == privUser) return scopeCurrentUser;
  if (privileges == privAdmin || privileges == privChoose) return scopeAllUsers;
  return scopeLegacy;
}

std::string InstallModeLogLines(const TInstallMode& mode) {
  std::string lines;
  if (mode.x64) lines += std::string(kArchitectureKey) + "=x64\r\n";
  if (mode.scope != scopeLegacy)
    lines += std::string(kScopeKey) + (mode.scope == scopeCurrentUser ? "=user\r\n" : "=all\r\n");
  return lines;
}

TInstallMode InstallModeFromLog(const std::string& log) {
  // Only the header counts: the key reader would go on into the sections,
  // whose texts (UNINSTALLCMD) are the publisher's.
  const std::string header = log.substr(0, log.find("\r\n["));
  TInstallMode mode;
  ArchitectureFromText(TxtReadKey(header, "", kArchitectureKey, fmtText), mode.x64);
  std::string scope = TxtReadKey(header, "", kScopeKey, fmtText);
  if (Is(scope, "user")) mode.scope = scopeCurrentUser;
  if (Is(scope, "all")) mode.scope = scopeAllUsers;
  return mode;
}

std::string FolderHolding(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders)
    if (FsPathInside(path, folder)) return folder;
  return std::string();
}

#ifdef _WIN32

#include "Elevation.h"
#include "RegUt.h"
#include "SysLibs.h"
#include "SysText.h"

namespace {

TInstallMode g_mode;

}  // namespace

bool SysIs64BitWindows() {
  typedef BOOL(WINAPI * TIsWow64Process)(HANDLE, PBOOL);
  static const TIsWow64Process isWow64 =
      (TIsWow64Process)(void*)SysLibProc("kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

void ApplyInstallMode(const TInstallMode& mode) {
  g_mode = mode;
  // The version services are loaded now: while the redirection is off
  // (TNativeFileSystem) a system library loaded would be the 64-bit one.
  if (InstallModeNative64()) SysVersionApi();
  RegSetView64(InstallModeNative64());
  RegSetAutoRoot(mode.scope == scopeCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
}

const TInstallMode& CurrentInstallMode() { return g_mode; }

bool InstallModeNative64() { return g_mode.x64 && SysIs64BitWindows(); }

bool ProcessRunsForMachine() { return SysIsElevated() || g_mode.scope != scopeCurrentUser; }

namespace {

std::string WindowsFolder() {
  return SysFilledText([](wchar_t* buf, DWORD room) { return GetWindowsDirectoryW(buf, room); });
}

}  // namespace

std::vector<std::string> MachineFolders() {
  std::vector<std::string> folders;
  std::string windows = WindowsFolder();
  if (!windows.empty()) folders.push_back(windows);
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    std::string folder = SysEnvironment(name);
    if (!folder.empty()) folders.push_back(folder);
  }
  return folders;
}

namespace {

typedef BOOL(WINAPI* TDisableCall)(PVOID*);
typedef BOOL(WINAPI* TRevertCall)(PVOID);

}  // namespace

TNativeFileSystem::TNativeFileSystem() {
  if (!InstallModeNative64()) return;
  static const TDisableCall disable =
      (TDisableCall)(void*)SysLibProc("kernel32.dll", "Wow64DisableWow64FsRedirection");
  off_ = disable && disable(&old_);
}

TNativeFileSystem::~TNativeFileSystem() {
  if (!off_) return;
  static const TRevertCall revert =
      (TRevertCall)(void*)SysLibProc("kernel32.dll", "Wow64RevertWow64FsRedirection");
  if (revert) revert(old_);
}

#endif
