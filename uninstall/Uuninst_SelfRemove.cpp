// The uninstaller's private copy: started by the original in the product's
// folder, it removes the original once the product is gone.
#include "Uuninst_SelfRemove.h"

#include "FilesUt.h"
#include "PathRules.h"
#include "UninstallSwitches.h"
#include "Strut.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

// The copy learns from its environment which process and file it stands in for.
const char kOriginalVariable[] = "QVUNINST_ORIGINAL";
// ... and through which inherited pipe handle it reports its exit code.
const char kReportVariable[] = "QVUNINST_REPORT";
const DWORD kOriginalEndMs = 60000;

std::string OwnPath() {
  char path[MAX_PATH * 2] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

// The install folder of the log that the command line names (behind its
// switches, quoted or not).
std::string InstallFolderOfOwnLog() {
  std::string path = ReadUninstallSwitches(FsOwnArguments()).installLog;
  std::string log = path.empty() ? std::string() : FsReadAll(path, fsModeRead);
  return log.empty() ? "" : NoTrailingBackslash(UninstallFolder(log));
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

// Starts the copy with the same arguments; report: where the copy's exit
// code will arrive (the read end of a pipe whose write end only the copy
// holds).
bool StartCopy(const std::string& copy, const std::string& folder, const std::string& original,
               HANDLE& report) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE write = nullptr;
  if (!CreatePipe(&report, &write, &inherit, 0)) return false;
  SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0);
  std::string origin = std::to_string(GetCurrentProcessId()) + "|" + original;
  std::string channel = std::to_string((uintptr_t)write);
  bool started = SetEnvironmentVariableA(kOriginalVariable, origin.c_str()) &&
                 SetEnvironmentVariableA(kReportVariable, channel.c_str());
  std::string line = "\"" + copy + "\" " + FsOwnArguments();
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // The copy works in its own folder, so that no process holds the install
  // folder as its current folder. It inherits the pipe's write end only.
  started = started && CreateProcessA(copy.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &si, &pi) != 0;
  SetEnvironmentVariableA(kOriginalVariable, nullptr);
  SetEnvironmentVariableA(kReportVariable, nullptr);
  CloseHandle(write);
  if (!started) {
    CloseHandle(report);
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// The copy's exit code; a copy that ended without reporting failed.
int32_t AwaitReport(HANDLE report) {
  int32_t code = 0;
  DWORD got = 0;
  bool ok = ReadFile(report, &code, sizeof code, &got, nullptr) && got == sizeof code;
  CloseHandle(report);
  return ok ? code : 1603;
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
  for (std::string dir = FsCanonicalPath(FsDirPart(original)); FsPathInside(dir, folder);
       dir = FsCanonicalPath(FsDirPart(dir)))
    if (!RemoveDirectoryA(dir.c_str()) || !FsPathInside(dir, folder, strictlyInside)) break;
}

}  // namespace

bool UninstallMoveToPrivateCopy(int32_t& exitCode) {
  if (GetEnvironmentVariableA(kOriginalVariable, nullptr, 0) > 0) return false;
  std::string own = OwnPath();
  if (!FsPathInside(own, InstallFolderOfOwnLog(), strictlyInside)) return false;
  std::string folder = NewPrivateFolder();
  if (folder.empty()) return false;
  std::string copy = folder + "\\" + FsNamePart(own);
  HANDLE report = nullptr;
  if (CopyFileA(own.c_str(), copy.c_str(), TRUE) && StartCopy(copy, folder, own, report)) {
    // A person's removal goes on in the copy's window while this program
    // ends at once; a caller of an unattended removal waits for this
    // process, so it waits for the copy's result.
    if (ReadUninstallSwitches(FsOwnArguments()).unattended) {
      exitCode = AwaitReport(report);
    } else {
      CloseHandle(report);
      exitCode = 0;
    }
    return true;
  }
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
  return false;
}

void UninstallReportToOriginal(int32_t exitCode) {
  char channel[32] = "";
  DWORD n = GetEnvironmentVariableA(kReportVariable, channel, sizeof channel);
  if (n == 0 || n >= sizeof channel) return;
  HANDLE write = (HANDLE)(uintptr_t)std::strtoull(channel, nullptr, 10);
  DWORD put = 0;
  WriteFile(write, &exitCode, sizeof exitCode, &put, nullptr);
  CloseHandle(write);
  SetEnvironmentVariableA(kReportVariable, nullptr);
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
  if (state.done && state.everythingSelected && !UninstallTestFlag(state.fullLog) && FsPathInside(original, folder, strictlyInside) &&
      SameBytes(original, own)) {
    WaitForProcess((DWORD)std::strtoul(text.c_str(), nullptr, 10));
    RemoveOriginal(original, folder);
  }
  MoveFileExA(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  MoveFileExA(NoTrailingBackslash(FsDirPart(own)).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
#endif
