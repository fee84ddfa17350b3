// Texts the system gives: local date and time in the user's format, and the
// temporary folder.
#ifdef _WIN32
#include <windows.h>

#include "Strut.h"

namespace {
const int kTextBuffer = 260;

std::string TextOf(const char* buf, int n) {
  // The lengths the system answers include the terminating zero.
  return n > 0 ? std::string(buf, (size_t)n - 1) : std::string();
}
}  // namespace

std::string TxtDateText(const _SYSTEMTIME& time) {
  char buf[kTextBuffer];
  return TextOf(buf, GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buf, kTextBuffer));
}

std::string TxtTimeText(const _SYSTEMTIME& time) {
  char buf[kTextBuffer];
  return TextOf(buf, GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buf, kTextBuffer));
}

std::string TxtTempDir() {
  char buf[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof buf, buf);
  if (n == 0 || n >= sizeof buf) return std::string();
  std::string dir(buf, n);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}
#endif
