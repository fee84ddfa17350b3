// RestartOps: the value of the operations that wait for the restart, read,
// scheduled into and taken back from.
#include "RestartOps.h"

#include "TextCodec.h"

#ifdef _WIN32
#include <windows.h>

#include "Owned.h"
#include "PathRules.h"
#endif

namespace {

const wchar_t kSystemPrefix[] = L"\\??\\";

// The path of a string of the value: without its "!" and "\??\".
std::wstring PathOf(const std::wstring& text, bool& replace) {
  std::wstring path = text;
  replace = !path.empty() && path[0] == L'!';
  if (replace) path.erase(0, 1);
  if (path.compare(0, 4, kSystemPrefix) == 0) path.erase(0, 4);
  return path;
}

bool SameAscii(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x = (wchar_t)(x - 32);
    if (y >= L'a' && y <= L'z') y = (wchar_t)(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A path of the value as the programs' UTF-8 text.
std::string Utf8Of(const std::wstring& w) {
#ifdef _WIN32
  return TxtUtf8(w);
#else
  std::u16string units;  // wchar_t holds whole code points here
  for (wchar_t c : w) {
    char32_t cp = (char32_t)c;
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
      units += (char16_t)(0xD800 + ((cp - 0x10000) >> 10));
      units += (char16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units += (char16_t)(cp > 0x10FFFF ? kReplacementChar : cp);
    }
  }
  return TxtFromUtf16(units);
#endif
}
}  // namespace

std::vector<TRestartOp> RestartOpsFromStrings(const std::vector<std::wstring>& strings) {
  std::vector<TRestartOp> ops;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    TRestartOp op;
    bool unused = false;
    op.source = Utf8Of(PathOf(strings[i], unused));
    op.target = Utf8Of(PathOf(strings[i + 1], op.replace));
    ops.push_back(op);
  }
  return ops;
}

int32_t DropRestartOps(std::vector<std::wstring>& strings, const std::wstring& path) {
  std::vector<std::wstring> kept;
  int32_t dropped = 0;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    bool replace = false;
    if (SameAscii(PathOf(strings[i], replace), path)) {
      ++dropped;
      continue;
    }
    kept.push_back(strings[i]);
    kept.push_back(strings[i + 1]);
  }
  strings = kept;
  return dropped;
}

#ifdef _WIN32

namespace {

const wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingValue[] = L"PendingFileRenameOperations";

std::vector<std::wstring> ReadPending(HKEY key) {
  std::vector<std::wstring> strings;
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, kPendingValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_MULTI_SZ || size == 0)
    return strings;
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
  if (RegQueryValueExW(key, kPendingValue, nullptr, &type, (BYTE*)data.data(), &size) != ERROR_SUCCESS)
    return strings;
  // Each string ends in a zero; an empty string (a deletion's target) counts.
  size_t count = size / sizeof(wchar_t);
  while (count > 0 && data[count - 1] == L'\0') --count;  // the closing zeros
  for (size_t at = 0; at <= count && count > 0;) {
    size_t end = at;
    while (end < count && data[end] != L'\0') ++end;
    strings.push_back(std::wstring(data.data() + at, end - at));
    at = end + 1;
  }
  // The target of the last pair may be the empty string the trailing zeros hid.
  if (strings.size() % 2) strings.push_back(std::wstring());
  return strings;
}

TSysResult WritePending(HKEY key, const std::vector<std::wstring>& strings) {
  if (strings.empty()) return SysStatus(RegDeleteValueW(key, kPendingValue));
  std::wstring data;
  for (const std::wstring& s : strings) data += s + L'\0';
  data += L'\0';
  return SysStatus(RegSetValueExW(key, kPendingValue, 0, REG_MULTI_SZ, (const BYTE*)data.data(),
                                  (DWORD)(data.size() * sizeof(wchar_t))));
}

// The path as the system keeps it in the value (behind its "\??\"): a long
// path in its full canonical form, which FsWidePath hands it.
std::wstring KeptForm(const std::string& path) {
  std::wstring wide = FsWidePath(path);
  if (wide.compare(0, 4, L"\\\\?\\") == 0) wide.erase(0, 4);
  return wide;
}

TSysResult Schedule(const std::string& source, const std::string& target, DWORD flags) {
  std::wstring from = FsWidePath(source), to = FsWidePath(target);
  return SysCheck(
      MoveFileExW(from.c_str(), target.empty() ? nullptr : to.c_str(), flags | MOVEFILE_DELAY_UNTIL_REBOOT));
}

}  // namespace

TSysResult ScheduleReplace(const std::string& source, const std::string& target) {
  return Schedule(source, target, MOVEFILE_REPLACE_EXISTING);
}

TSysResult ScheduleDelete(const std::string& path) { return Schedule(path, std::string(), 0); }

TSysResult UnscheduleRestartOps(const std::string& path, bool& dropped) {
  dropped = false;
  TOwnedKey key;
  TSysResult opened =
      SysStatus(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.Put()));
  if (!opened) return opened;
  std::vector<std::wstring> strings = ReadPending(key.Get());
  if (DropRestartOps(strings, KeptForm(path)) == 0) return SysOk();
  TSysResult written = WritePending(key.Get(), strings);
  dropped = written.Ok();
  return written;
}

bool FileHeldOpen(const std::string& path) {
  TOwnedHandle file(CreateFileW(FsWidePath(path).c_str(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
  if (file) return false;
  DWORD e = GetLastError();
  return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
}

std::vector<TRestartOp> PendingRestartOps() {
  TOwnedKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
    return std::vector<TRestartOp>();
  return RestartOpsFromStrings(ReadPending(key.Get()));
}

#endif
