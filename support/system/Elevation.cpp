// Elevation: the marker switch of the elevated instance (portable) and the
// elevated restart of the running program.
#include "Elevation.h"

#include "Strut.h"

const char kElevatedSwitch[] = "/ELEVATED";

std::string ElevatedArguments(const std::string& arguments) {
  std::string out = kElevatedSwitch;
  if (!arguments.empty()) out += " " + arguments;
  return out;
}

bool TakeElevatedMarker(std::string& arguments) {
  const size_t n = sizeof kElevatedSwitch - 1;
  if (arguments.size() < n || !TxtSame(arguments.substr(0, n), kElevatedSwitch, 0)) return false;
  if (arguments.size() > n && arguments[n] != ' ') return false;
  size_t rest = n;
  while (rest < arguments.size() && arguments[rest] == ' ') ++rest;
  arguments.erase(0, rest);
  return true;
}

#ifdef _WIN32
#include <shellapi.h>

#include "SysLibs.h"
#include "SysText.h"

bool SysIsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  bool known = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != 0;
  CloseHandle(token);
  return !known || elevation.TokenIsElevated != 0;
}

bool SysHoldsRaisedRights() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  bool known = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size) != 0;
  CloseHandle(token);
  return known && type == TokenElevationTypeFull;
}

bool SysRunElevated(const std::string& arguments, DWORD& exitCode, DWORD& error) {
  exitCode = 0;
  error = 0;
  const std::wstring path = TxtWide(SysModulePath());
  if (path.empty()) {
    error = GetLastError() ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  const std::wstring parameters = TxtWide(arguments);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = path.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  typedef BOOL(WINAPI * TShellExecuteEx)(SHELLEXECUTEINFOW*);
  // shell32 is reached through the system folder, never the import table.
  TShellExecuteEx run = (TShellExecuteEx)(void*)SysLibProc("shell32.dll", "ShellExecuteExW");
  if (!run || !run(&info) || !info.hProcess) {
    error = run ? GetLastError() : ERROR_PROC_NOT_FOUND;
    if (info.hProcess) CloseHandle(info.hProcess);
    return false;
  }
  WaitForSingleObject(info.hProcess, INFINITE);
  bool ok = GetExitCodeProcess(info.hProcess, &exitCode) != 0;
  if (!ok) error = GetLastError();
  CloseHandle(info.hProcess);
  return ok;
}

#endif
