// Texts the system gives: local date and time in the user's format, and the
// temporary folder.
#ifdef _WIN32
#include <windows.h>

#include "Strut.h"
#include "SysText.h"

namespace {

// The lengths the date and time calls answer include the terminating zero;
// without room they answer 0, with the length needed when asked with none.
typedef int(WINAPI* TFormatCall)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

std::string Formatted(TFormatCall format, const SYSTEMTIME& time) {
  return SysFilledText([&](wchar_t* buf, DWORD room) -> DWORD {
    int n = format(LOCALE_USER_DEFAULT, 0, &time, nullptr, buf, (int)room);
    if (n > 0) return (DWORD)n - 1;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER
               ? (DWORD)format(LOCALE_USER_DEFAULT, 0, &time, nullptr, nullptr, 0)
               : 0;
  }, 64);
}

}  // namespace

std::string TxtDateText(const _SYSTEMTIME& time) { return Formatted(GetDateFormatW, time); }

std::string TxtTimeText(const _SYSTEMTIME& time) { return Formatted(GetTimeFormatW, time); }

std::string TxtTempDir() {
  std::string dir = SysFilledText([](wchar_t* buf, DWORD room) { return GetTempPathW(room, buf); });
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}
#endif
