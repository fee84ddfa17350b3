// The uninstaller's private copy: started by the original in the product's
// folder, it removes the original once the product is gone.
#include "Uuninst_SelfRemove.h"

#include "FilesUt.h"
#include "Strut.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

// The copy learns from its environment which process and file it stands in for.
const char kOriginalVariable[] = "QVUNINST_ORIGINAL";
const DWORD kOriginalEndMs = 60000;

std::string OwnPath() {
  char path[MAX_PATH * 2] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

// The file lies in folder or below it (ASCII case ignored).
bool Inside(const std::string& file, const std::string& folder) {
  if (folder.empty() || file.size() <= folder.size() + 1) return false;
  return TxtSame(file.substr(0, folder.size()), folder, 0) && file[folder.size()] == '\\';
}

// The install folder of the log that the command line names.
std::string InstallFolderOfOwnLog() {
  std::string program, arguments;
  if (!FsSplitOwnCommandLine(program, arguments)) return "";
  std::string log = FsReadAll(FsArgumentPath(arguments), fsModeRead);
  return log.empty() ? "" : NoTrailingBackslash(UninstallFolder(log));
}

// The command line's arguments exactly as given, after the program's path.
std::string RawArguments() {
  std::string line = GetCommandLineA(), program, arguments;
  if (!FsSplitOwnCommandLine(program, arguments)) return "";
  size_t at = line.find(program);
  if (at == std::string::npos) return "";
  at += program.size();
  if (at < line.size() && line[at] == '"') ++at;
  return line.substr(at);
}

// A new folder of this process in the temporary folder.
std::string NewPrivateFolder() {
  char temp[MAX_PATH] = "";
  if (!GetTempPathA(sizeof temp, temp)) return "";
  for (unsigned n = 0; n < 100; ++n) {
    std::string folder = NoTrailingBackslash(temp) + "\\qvun" + std::to_string(GetCurrentProcessId()) + "_" +
                         std::to_string(GetTickCount() + n);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

bool StartCopy(const std::string& copy, const std::string& folder, const std::string& original) {
  std::string origin = std::to_string(GetCurrentProcessId()) + "|" + original;
  if (!SetEnvironmentVariableA(kOriginalVariable, origin.c_str())) return false;
  std::string line = "\"" + copy + "\"" + RawArguments();
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // The copy works in its own folder, so that no process holds the install
  // folder as its current folder.
  bool started = CreateProcessA(copy.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                                &pi) != 0;
  SetEnvironmentVariableA(kOriginalVariable, nullptr);
  if (!started) return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::string x = FsReadAll(a, fsModeRead);
  return !x.empty() && x == FsReadAll(b, fsModeRead);
}

void WaitForProcess(DWORD pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) return;
  WaitForSingleObject(h, kOriginalEndMs);
  CloseHandle(h);
}

// The original's file, then each folder it leaves empty up to the install folder.
void RemoveOriginal(const std::string& original, const std::string& folder) {
  SetFileAttributesA(original.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileA(original.c_str())) return;
  for (std::string dir = NoTrailingBackslash(FsDirPart(original)); Inside(dir, folder) || TxtSame(dir, folder, 0);
       dir = NoTrailingBackslash(FsDirPart(dir)))
    if (!RemoveDirectoryA(dir.c_str()) || TxtSame(dir, folder, 0)) break;
}

}  // namespace

bool UninstallMoveToPrivateCopy() {
  if (GetEnvironmentVariableA(kOriginalVariable, nullptr, 0) > 0) return false;
  std::string own = OwnPath();
  if (!Inside(own, InstallFolderOfOwnLog())) return false;
  std::string folder = NewPrivateFolder();
  if (folder.empty()) return false;
  std::string copy = folder + "\\" + FsNamePart(own);
  if (CopyFileA(own.c_str(), copy.c_str(), TRUE) && StartCopy(copy, folder, own)) return true;
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
  return false;
}

void UninstallRemoveOriginal(const TUninstallState& state) {
  char origin[MAX_PATH * 2 + 16] = "";
  DWORD n = GetEnvironmentVariableA(kOriginalVariable, origin, sizeof origin);
  if (n == 0 || n >= sizeof origin) return;
  std::string text(origin, n);
  size_t bar = text.find('|');
  std::string original = bar == std::string::npos ? "" : text.substr(bar + 1);
  std::string folder = NoTrailingBackslash(UninstallFolder(state.fullLog));
  std::string own = OwnPath();
  if (state.done && state.everythingSelected && !UninstallTestFlag(state.fullLog) && Inside(original, folder) &&
      SameBytes(original, own)) {
    WaitForProcess((DWORD)std::strtoul(text.c_str(), nullptr, 10));
    RemoveOriginal(original, folder);
  }
  MoveFileExA(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  MoveFileExA(NoTrailingBackslash(FsDirPart(own)).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
#endif
