// SysResult: see SysResult.h.
#include "SysResult.h"

#ifdef _WIN32
#include <windows.h>

#include "TextCodec.h"
#endif

TSysResult SysFailure(uint32_t code) {
  TSysResult result;
#ifdef _WIN32
  result.code = code ? code : ERROR_GEN_FAILURE;
#else
  result.code = code ? code : 31;  // the value of ERROR_GEN_FAILURE
#endif
  return result;
}

#ifdef _WIN32
TSysResult SysLastError() { return SysFailure(GetLastError()); }

TSysResult SysCheck(int ok) { return ok ? SysOk() : SysLastError(); }

TSysResult SysStatus(long status) {
  return status == ERROR_SUCCESS ? SysOk() : SysFailure((uint32_t)status);
}
#endif

std::string SysErrorText(uint32_t code) {
  std::string text;
#ifdef _WIN32
  wchar_t buffer[512];
  DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                              0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
  text = TxtUtf8(buffer, size);
#else
  (void)code;
#endif
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string SysFailureText(const std::string& what, TSysResult result) {
  if (result.Ok()) return what;
  std::string text = SysErrorText(result.code);
  return what + " (error " + std::to_string(result.code) + (text.empty() ? "" : ": " + text) + ")";
}
