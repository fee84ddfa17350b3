// qvprobe: the Windows-side helper of "mkpackage test". The builder runs on
// Linux and drives Wine from outside; what only a Windows program can see
// exactly it asks this console program, one command per start:
//
//   qvprobe run [--close] SECONDS COMMAND-LINE
//       starts the command line (as a deployment tool does: CreateProcess,
//       the program's path quoted in it), waits at most SECONDS and prints
//       "exit N" with the full 32-bit exit code (Unix sees only its low
//       8 bits), "timeout" (the process is ended then) or "cannot start E".
//       With --close every window the process shows is closed (a message
//       box answers its default button) and named as "window TITLE".
//   qvprobe registry FOLDER
//       saves HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER whole in the 64-bit
//       view (which holds the 32-bit view under Wow6432Node) as
//       machine64.reg and user64.reg, and SOFTWARE of both roots in the
//       32-bit view as machine32.reg and user32.reg, in Wine's registry
//       text format (RegSaveKey: one call per file, where listing the keys
//       one by one takes seconds), then prints "saved".
//   qvprobe longpath PATH...
//       prints each path in its long form, one a line (an 8.3 name such as
//       C:\PROGRA~2 cannot be resolved from outside Wine).
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TextCodec.h"

namespace {

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Saves the key with everything below it into the file (Wine's registry
// text format; the file must not exist yet).
bool SaveKey(HKEY root, const wchar_t* sub, REGSAM view, const std::wstring& file) {
  HKEY key;
  if (RegOpenKeyExW(root, sub, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  DeleteFileW(file.c_str());
  LONG r = RegSaveKeyW(key, file.c_str(), nullptr);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) Print("cannot save " + TxtUtf8(file.c_str()) + ": error " + std::to_string(r));
  return r == ERROR_SUCCESS;
}

// Saving needs the backup privilege, which a token holds but has not enabled.
void EnableBackupPrivilege() {
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
  TOKEN_PRIVILEGES tp = {};
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueW(nullptr, L"SeBackupPrivilege", &tp.Privileges[0].Luid))
    AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
  CloseHandle(token);
}

int Registry(const std::string& folder) {
  EnableBackupPrivilege();
  std::wstring dir = TxtWide(folder) + L"\\";
  bool ok = SaveKey(HKEY_LOCAL_MACHINE, L"", KEY_WOW64_64KEY, dir + L"machine64.reg") &&
            SaveKey(HKEY_CURRENT_USER, L"", KEY_WOW64_64KEY, dir + L"user64.reg") &&
            SaveKey(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_WOW64_32KEY, dir + L"machine32.reg") &&
            SaveKey(HKEY_CURRENT_USER, L"Software", KEY_WOW64_32KEY, dir + L"user32.reg");
  if (ok) Print("saved");
  return ok ? 0 : 1;
}

// Each path in its long form (the names a person sees, not 8.3 names).
int LongPaths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::wstring wide = TxtWide(path), out(32768, L'\0');
    DWORD n = GetLongPathNameW(wide.c_str(), &out[0], (DWORD)out.size());
    Print(n > 0 && n < out.size() ? TxtUtf8(out.c_str(), n) : path);
  }
  return 0;
}

struct TCloser {
  DWORD pid;
  int closed;
};

BOOL CALLBACK CloseWindowOf(HWND wnd, LPARAM param) {
  TCloser* c = (TCloser*)param;
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != c->pid || !IsWindowVisible(wnd)) return TRUE;
  wchar_t title[256] = L"";
  GetWindowTextW(wnd, title, 256);
  Print("window " + TxtUtf8(title));
  PostMessageW(wnd, WM_CLOSE, 0, 0);
  ++c->closed;
  return TRUE;
}

int Run(bool close, DWORD seconds, const std::string& commandLine) {
  std::wstring line = TxtWide(commandLine);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    Print("cannot start " + std::to_string(GetLastError()));
    return 1;
  }
  CloseHandle(pi.hThread);
  DWORD end = GetTickCount() + seconds * 1000;
  DWORD waited;
  for (;;) {
    waited = WaitForSingleObject(pi.hProcess, close ? 100 : end - GetTickCount());
    if (waited != WAIT_TIMEOUT || (int32_t)(end - GetTickCount()) <= 0) break;
    TCloser closer = {pi.dwProcessId, 0};
    EnumWindows(CloseWindowOf, (LPARAM)&closer);
  }
  if (waited == WAIT_TIMEOUT) {
    TerminateProcess(pi.hProcess, 1);
    Print("timeout");
    return 1;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  Print("exit " + std::to_string((unsigned long)code));
  return 0;
}

}  // namespace

int main() {
  // The words in UTF-16, so that a command line with any characters arrives whole.
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) argv.push_back(TxtUtf8(wide[i]));
  std::string command = argc >= 2 ? argv[1] : "";
  int rc = 2;
  if (command == "registry" && argc == 3) {
    rc = Registry(argv[2]);
  } else if (command == "longpath") {
    rc = LongPaths(std::vector<std::string>(argv.begin() + 2, argv.end()));
  } else if (command == "run" && argc >= 4) {
    bool close = argv[2] == "--close";
    int at = close ? 3 : 2;
    if (argc == at + 2) rc = Run(close, (DWORD)std::strtoul(argv[at].c_str(), nullptr, 10), argv[at + 1]);
  }
  if (rc == 2) std::fputs("usage: qvprobe run [--close] SECONDS COMMAND-LINE | registry FOLDER | longpath PATH...\n", stderr);
  std::fflush(stdout);
  return rc;
}
