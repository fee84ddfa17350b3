// SysText: see SysText.h.
#include "SysText.h"

#ifdef _WIN32

#include <vector>

std::wstring SysFilledWide(TSysFill fill, DWORD first) {
  std::vector<wchar_t> buf(first ? first : 1);
  for (;;) {
    DWORD n = fill(buf.data(), (DWORD)buf.size());
    if (n == 0) return std::wstring();
    if (n < buf.size()) return std::wstring(buf.data(), n);
    // Too small: the room it needs, or (for a call that cuts the text) twice the room.
    if (buf.size() >= 0x10000000) return std::wstring();
    buf.resize(n > buf.size() ? (size_t)n + 1 : buf.size() * 2);
  }
}

std::string SysEnvironment(const std::string& name) {
  std::wstring wide = TxtWide(name);
  return SysFilledText([&](wchar_t* buf, DWORD room) { return GetEnvironmentVariableW(wide.c_str(), buf, room); });
}

std::string SysExpandEnvironment(const std::string& text) {
  std::wstring wide = TxtWide(text);
  // The answer counts the terminating zero even when the text fitted.
  std::wstring expanded = SysFilledWide([&](wchar_t* buf, DWORD room) {
    DWORD n = ExpandEnvironmentStringsW(wide.c_str(), buf, room);
    return n == 0 ? 0 : n <= room ? n - 1 : n;
  });
  return expanded.empty() && !wide.empty() ? text : TxtUtf8(expanded);
}

std::string SysModulePath() {
  return SysFilledText([](wchar_t* buf, DWORD room) { return GetModuleFileNameW(nullptr, buf, room); });
}

#endif
