// The uninstaller's private copy: started by the original in the product's
// folder, it removes the original once the product is gone.
#include "SelfRemove.h"

#include "Strut.h"

const char kPrivateCopySwitch[] = "/PRIVATECOPY=";

namespace {

// The marker's value: the text after it up to the first blank; npos when
// arguments do not open with it.
size_t MarkerValueEnd(const std::string& arguments) {
  const size_t n = sizeof kPrivateCopySwitch - 1;
  if (arguments.size() < n || !TxtSame(arguments.substr(0, n), kPrivateCopySwitch, 0)) return std::string::npos;
  size_t end = arguments.find(' ', n);
  return end == std::string::npos ? arguments.size() : end;
}

}  // namespace

bool TakePrivateCopyMarker(std::string& arguments) {
  size_t end = MarkerValueEnd(arguments);
  if (end == std::string::npos) return false;
  while (end < arguments.size() && arguments[end] == ' ') ++end;
  arguments.erase(0, end);
  return true;
}

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Elevation.h"
#include "FaultSeam.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "LinkSafe.h"
#include "LogFingerprint.h"
#include "Owned.h"
#include "PathRules.h"
#include "ProtectedFolder.h"
#include "DiagLog.h"
#include "RegUt.h"
#include "RestartOps.h"
#include "SysResult.h"
#include "TextCodec.h"
#include "Start.h"

namespace {

const DWORD kOriginalEndMs = 60000;
// An original whose process has ended may still be mapped for a moment (the
// first, non-elevated instance ends just after the elevated one).
const DWORD kOriginalFreeMs = 10000;
const DWORD kOriginalRetryMs = 50;

// The handles a private copy inherits from its original.
struct TOriginal {
  HANDLE process = nullptr;
  HANDLE file = nullptr;
  HANDLE report = nullptr;
};

HANDLE HandleOf(const std::string& text) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  return end && *end == 0 && !text.empty() ? (HANDLE)(uintptr_t)value : nullptr;
}

// The handles the marker names, when they are a process, a disk file and a
// pipe that this process holds.
bool ReadOriginal(TOriginal& original) {
  const std::string arguments = FsOwnArguments();
  size_t end = MarkerValueEnd(arguments);
  if (end == std::string::npos) return false;
  const size_t n = sizeof kPrivateCopySwitch - 1;
  std::vector<std::string> values;
  std::string value = arguments.substr(n, end - n);
  for (size_t at = 0; at <= value.size();) {
    size_t comma = value.find(',', at);
    if (comma == std::string::npos) comma = value.size();
    values.push_back(value.substr(at, comma - at));
    at = comma + 1;
  }
  if (values.size() != 3) return false;
  original.process = HandleOf(values[0]);
  original.file = HandleOf(values[1]);
  original.report = HandleOf(values[2]);
  DWORD flags = 0;
  for (HANDLE h : {original.process, original.file, original.report})
    if (!h || !GetHandleInformation(h, &flags)) return false;
  return GetProcessId(original.process) != 0 && GetFileType(original.file) == FILE_TYPE_DISK &&
         GetFileType(original.report) == FILE_TYPE_PIPE;
}

// The original of this private copy, read once; all null for any other
// program. Each handle is nulled when it has been used and closed.
TOriginal& Original() {
  static TOriginal original;
  static bool read = false;
  if (!read) {
    read = true;
    if (!ReadOriginal(original)) original = TOriginal();
  }
  return original;
}

std::string OwnPath() {
  // The buffer grows until the whole path fits (a long path may reach 32767).
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<wchar_t> path(size);
    DWORD n = GetModuleFileNameW(nullptr, path.data(), size);
    if (n == 0) return std::string();
    if (n >= size) continue;
    std::string own = TxtUtf8(path.data(), n), longForm = FsLongPath(own);
    return longForm.empty() ? own : longForm;
  }
  return std::string();
}

// The product's folder of the log that the command line names: its "Path"
// when the log's fingerprint vouches for it, else the log's own folder.
std::string ProductFolderOfOwnLog() {
  bool elevated = false;
  std::string path = UninstallCommandLine(elevated).installLog;
  std::string log = path.empty() ? std::string() : LogFileText(FsReadAll(path, fsModeRead));
  if (log.empty()) return std::string();
  TUninstallState state;
  UninstallBegin(state, path, log);
  state.trust = LogFingerprintCheck(UninstallRegistrationRoot(log), UninstallKeyName(log), log);
  return RemovalFolder(state);
}

// A new private folder (with a trailing backslash): a protected one for an
// elevated removal, else in the user's temporary folder.
std::string NewPrivateFolder() {
  bool elevated = false;
  UninstallArguments(elevated);
  if (elevated || SysIsElevated()) {
    TFolderCheck check;
    std::string base = ProtectedFolderBase();
    return base.empty() ? std::string() : ProtectedFolderMakeNew(base, "qvun", check);
  }
  wchar_t temp[MAX_PATH + 1] = L"";
  DWORD error = 0;
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  return n && n <= MAX_PATH ? PlainFolderMakeNew(TxtUtf8(temp, n), "qvun", error) : std::string();
}

// The original's program file, opened on its name for the copy to inherit.
HANDLE OpenOriginalFile(const std::string& own) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE h = CreateFileW(FsWidePath(own).c_str(), GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                         FILE_SHARE_READ, &inherit, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE && FsHandleIsAt(h, own).Ok()) return h;
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return nullptr;
}

// The file's bytes read through the handle from its start.
std::string BytesOf(HANDLE file) {
  LARGE_INTEGER size = {}, start = {};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > 0x10000000 ||
      !SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
    return std::string();
  std::string bytes((size_t)size.QuadPart, '\0');
  DWORD got = 0;
  return ReadFile(file, &bytes[0], (DWORD)bytes.size(), &got, nullptr) && got == bytes.size() ? bytes : std::string();
}

// Starts the copy; report: where the copy's exit code will arrive (the read
// end of a pipe whose write end only the copy holds). The copy inherits the
// three handles of its marker, and works in its own folder, so that no
// process holds the product's folder as its current folder.
bool StartCopy(const std::string& copy, const std::string& folder, HANDLE file, HANDLE& report) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE write = nullptr, self = nullptr;
  if (!CreatePipe(&report, &write, &inherit, 0)) return false;
  SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0);
  bool started = DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                                 SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0) != 0;
  std::string marker = std::string(kPrivateCopySwitch) + std::to_string((uintptr_t)self) + "," +
                       std::to_string((uintptr_t)file) + "," + std::to_string((uintptr_t)write);
  // A line that names no log names the one beside the original for the
  // copy, which lies elsewhere.
  std::string line = "\"" + copy + "\" " + marker + " " + FsOwnArguments() + UninstallDefaultLogWord();
  std::wstring wide = TxtWide(line);
  std::vector<wchar_t> cmd(wide.begin(), wide.end());
  cmd.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  started = started && CreateProcessW(TxtWide(copy).c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      TxtWide(folder).c_str(), &si, &pi) != 0;
  if (self) CloseHandle(self);
  CloseHandle(write);
  if (!started) {
    CloseHandle(report);
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// The copy and then its folder, deleted by the system at the next restart
// (a removal without administrator rights cannot ask for it: they stay in
// the user's temporary folder).
void ScheduleDeletion(const std::string& copy) {
  const std::string folder = FsNoTrailingBackslashes(FsDirPart(copy));
  for (const std::string& path : {copy, folder})
    if (!MoveFileExW(FsWidePath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
      DiagLogFailure("not handed to the system for deletion at the next restart: " + path, SysLastError());
}

// The copy's exit code; a copy that ended without reporting failed.
int32_t AwaitReport(HANDLE report) {
  int32_t code = 0;
  DWORD got = 0;
  bool ok = ReadFile(report, &code, sizeof code, &got, nullptr) && got == sizeof code;
  CloseHandle(report);
  return ok ? code : 1603;
}

// Deletes the original through its handle, waiting a while when the system
// still holds it as a running program's image.
TSysResult DeleteOriginal(HANDLE file, const std::string& path) {
  for (DWORD waited = 0;; waited += kOriginalRetryMs) {
    TSysResult deleted = FsDeleteHeldFile(file, path);
    bool inUse = deleted.code == ERROR_ACCESS_DENIED || deleted.code == ERROR_SHARING_VIOLATION;
    if (!inUse || waited >= kOriginalFreeMs) return deleted;
    Sleep(kOriginalRetryMs);
  }
}

// The original file this private copy takes with it at the end of a whole
// removal: the file it inherited, when it lies in the product's folder and
// holds this program's bytes; empty for a test run and any other program.
std::string OriginalToTake(const TUninstallState& state) {
  TOriginal& original = Original();
  if (!original.process || !original.file || UninstallTestFlag(state.fullLog)) return std::string();
  const std::string path = FsFinalPath(original.file);
  if (!FsPathInside(path, RemovalFolder(state), strictlyInside) || !FsHandleIsAt(original.file, path).Ok())
    return std::string();
  const std::string mine = FsReadAll(OwnPath(), fsModeRead);
  return !mine.empty() && BytesOf(original.file) == mine ? path : std::string();
}

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// The system runs a longer entry's command cut short, or not at all.
const size_t kRunOnceMax = 259;

// The user's RunOnce entry of the product's removal.
std::string RunOnceName(const TUninstallState& state) {
  return "Quav Setup removal of " + UninstallKeyName(state.fullLog);
}

// The command processor's line that deletes the files, then each folder
// (only an empty one goes), named from the product folder's parent, where
// it goes first (names relative to it keep the line short): without a shell
// of the user's (/d), every name between quotes, and nothing done unless
// that folder is there. False for a path the line cannot carry as it is (a
// percent sign would be expanded) and for a line the system would not run
// whole.
bool RunOnceCommand(const std::string& folder, const std::vector<std::string>& files,
                    const std::vector<std::string>& folders, std::string& command) {
  wchar_t system[MAX_PATH + 1] = L"";
  UINT n = GetSystemDirectoryW(system, MAX_PATH + 1);
  const std::string parent = FsNoTrailingBackslashes(FsDirPart(folder));
  if (n == 0 || n > MAX_PATH || parent.empty()) return false;
  auto name = [&](const std::string& path) {
    if (path.find_first_of("%\"") != std::string::npos) return std::string();
    bool below = path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
                 TxtSame(path.substr(0, parent.size()), parent, 0);
    return " \"" + (below ? path.substr(parent.size() + 1) : path) + "\"";
  };
  std::string del, rd;
  for (const std::string& f : files) del += name(f);
  for (const std::string& f : folders) rd += " & rd" + name(f);
  // A drive's root is named with its backslash ("C:" alone is the drive's
  // current folder).
  const std::string cd = name(parent.size() == 2 && parent[1] == ':' ? parent + "\\" : parent);
  command = "\"" + TxtUtf8(system, n) + "\\cmd.exe\" /d /c cd /d" + cd + " && (del /f /q" + del + rd + ")";
  bool carried = parent.find_first_of("%\"") == std::string::npos;
  for (const std::string& path : files) carried = carried && !name(path).empty();
  for (const std::string& path : folders) carried = carried && !name(path).empty();
  return carried && command.size() <= kRunOnceMax;
}

// Whether the path names nothing now.
bool Gone(const std::string& path) { return GetFileAttributesW(FsWidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES; }

}  // namespace

void UninstallTakeBackLastItems(const TUninstallState& state) {
  if (state.handedOver.empty()) return;
  const bool perUser = InstallModeFromLog(state.fullLog).scope == scopeCurrentUser;
  auto drop = [&](const std::string& path) {
    if (perUser) return;
    UnscheduleRestartOps(path);
    // A folder a file in use waits in keeps one deletion, after that file's.
    if (std::find(state.waiting.begin(), state.waiting.end(), path) != state.waiting.end()) ScheduleDelete(path);
  };
  bool filesGone = true;
  for (const std::string& path : state.handedOver) {
    if (FsAttrMatch(path, fsMaskFolder)) continue;
    if (Gone(path))
      drop(path);
    else
      filesGone = false;
  }
  if (!filesGone) return;
  for (const std::string& path : state.handedOver)
    if (FsAttrMatch(path, fsMaskFolder) || Gone(path)) drop(path);
  if (perUser) RegValueDelete(HKEY_CURRENT_USER, kRunOnceKey, RunOnceName(state));
}

namespace {

}  // namespace

bool UninstallIsPrivateCopy() { return Original().process != nullptr; }

bool UninstallIsOriginalFile(const std::string& path) {
  static std::string original;
  static bool read = false;
  if (!read) {
    read = true;
    if (Original().file) original = FsCanonicalPath(FsFinalPath(Original().file));
  }
  return !original.empty() && TxtSame(FsCanonicalPath(path), original, 0);
}

bool UninstallMoveToPrivateCopy(int32_t& exitCode) {
  if (MarkerValueEnd(FsOwnArguments()) != std::string::npos) return false;
  std::string own = OwnPath();
  if (!FsPathInside(own, ProductFolderOfOwnLog(), strictlyInside)) return false;
  TOwnedHandle file(OpenOriginalFile(own));
  if (!file) return false;
  std::string folder = NewPrivateFolder();
  std::string copy = folder + FsNamePart(own);
  HANDLE report = nullptr;
  std::string program = BytesOf(file.Get());
  bool written = !folder.empty() && !program.empty() && FsWriteAll(copy, program, fsModeReadWrite);
  // The system deletes the copy and its folder at the next restart, however
  // the removal ends (a removal killed at once too).
  if (written) ScheduleDeletion(copy);
  bool moved = written && StartCopy(copy, folder, file.Get(), report);
  file.Reset();
  if (!moved) {
    if (!folder.empty()) DeleteFileW(FsWidePath(copy).c_str());
    if (!folder.empty()) RemoveDirectoryW(FsWidePath(folder).c_str());
    return false;
  }
  // A person's removal goes on in the copy's window while this program ends
  // at once; a caller of an unattended removal waits for this process, so it
  // waits for the copy's result.
  bool elevated = false;
  if (UninstallCommandLine(elevated).unattended) {
    exitCode = AwaitReport(report);
  } else {
    CloseHandle(report);
    exitCode = 0;
  }
  return true;
}

void UninstallReportToOriginal(int32_t exitCode) {
  TOriginal& original = Original();
  if (!original.report) return;
  DWORD put = 0;
  WriteFile(original.report, &exitCode, sizeof exitCode, &put, nullptr);
  CloseHandle(original.report);
  original.report = nullptr;
}

void UninstallHandOverLastItems(TUninstallState& state) {
  std::vector<std::string> files;
  // The log is read-only, and the system deletes no read-only file at the
  // restart; it goes in a moment anyway.
  if (IsRemovableFile(state.logPath) &&
      SetFileAttributesW(FsWidePath(state.logPath).c_str(), FILE_ATTRIBUTE_ARCHIVE))
    files.push_back(state.logPath);
  const std::string original = OriginalToTake(state);
  if (!original.empty()) files.push_back(original);
  const std::string folder = RemovalFolder(state);
  std::vector<std::string> folders;
  for (const std::string& file : files)
    for (std::string f = FsNoTrailingBackslashes(FsDirPart(file)); !folder.empty() && FsPathInside(f, folder);
         f = FsNoTrailingBackslashes(FsDirPart(f))) {
      if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
      if (TxtSame(f, folder, 0)) break;
    }
  // Inner folders first: a folder goes only when it is empty.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
  std::vector<std::string> paths = files;
  paths.insert(paths.end(), folders.begin(), folders.end());
  if (paths.empty()) return;
  if (InstallModeFromLog(state.fullLog).scope == scopeCurrentUser) {
    std::string command;
    if (!RunOnceCommand(folder, files, folders, command)) {
      DiagLogLine("not handed over for the next logon (a percent sign in a path, or too long): " + original);
      return;
    }
    TSysResult written = RegValueWriteStr(HKEY_CURRENT_USER, kRunOnceKey, RunOnceName(state), true, command);
    if (!written) return DiagLogFailure("not handed over for the next logon: " + command, written);
    DiagLogLine("handed over for the next logon: " + command);
    state.handedOver = paths;
    return;
  }
  for (const std::string& path : paths) {
    TSysResult scheduled = ScheduleDelete(path);
    if (!scheduled) {
      DiagLogFailure("not handed over for deletion at the next restart: " + path, scheduled);
      continue;
    }
    state.handedOver.push_back(path);
  }
}

void UninstallRemoveOriginal(const TUninstallState& state) {
  TOriginal& original = Original();
  // Only a removal that left nothing (its registration included) takes the
  // uninstaller with it: a registration that stays needs its program.
  const std::string path = state.done && state.complete ? OriginalToTake(state) : std::string();
  if (!path.empty()) {
    FaultStep("removal");
    WaitForSingleObject(original.process, kOriginalEndMs);
    if (DeleteOriginal(original.file, path)) {
      CloseHandle(original.file);
      original.file = nullptr;
      FsRemoveEmptyDirs(FsDirPart(path), RemovalFolder(state));
      FaultStep("removal");
    }
  }
  UninstallTakeBackLastItems(state);
  if (original.file) CloseHandle(original.file);
  if (original.process) CloseHandle(original.process);
  original = TOriginal();
}
#endif
