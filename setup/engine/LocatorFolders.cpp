// engine: the listing of the locator's folders and the names whose answer is known.
#include "LocatorFolders.h"

#include <cstring>

#include "Engine.h"

#ifdef _WIN32
#include <windows.h>

#include "PathRules.h"
#include "TextCodec.h"
#endif

namespace {

// The locator's result buffers hold 260 characters with the closing zero.
const size_t kLocatorBuffer = 260;

bool IsPlainNameChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c && std::strchr(" !#$%&'()+,-.;=@[]^_`{}", c) != nullptr);
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, with or without an extension: the
// system opens a device for these in any folder.
bool IsDeviceName(const std::string& upper) {
  std::string base = upper.substr(0, upper.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$")
    return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

#ifdef _WIN32
// Adds the names of one folder's entries; false when it cannot be listed.
bool ListFolder(TLocatorFolders& folders, const std::string& folder) {
  if (folder.empty()) return false;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(FsWidePath(folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    folders.names.insert(UpperKey(TxtUtf8(data.cFileName)));
    if (data.cAlternateFileName[0]) folders.names.insert(UpperKey(TxtUtf8(data.cAlternateFileName)));
  } while (FindNextFileW(find, &data));
  bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  return complete;
}

// A folder the system tells (the Windows or the system folder); the buffer
// grows when the system asks for more.
std::string SystemFolder(UINT (WINAPI* get)(LPWSTR, UINT)) {
  std::wstring buf(MAX_PATH + 1, L'\0');
  UINT n = get(&buf[0], (UINT)buf.size());
  if (n >= buf.size()) {
    buf.assign(n + 1, L'\0');
    n = get(&buf[0], (UINT)buf.size());
  }
  return n > 0 && n < buf.size() ? TxtUtf8(buf.data(), n) : std::string();
}
#endif

}  // namespace

void ListLocatorFolders(TLocatorFolders& folders, const std::string& windowsDir) {
  folders.names.clear();
  folders.tried = true;
  folders.listed = false;
#ifdef _WIN32
  const std::string windows = SystemFolder(GetWindowsDirectoryW);
  bool ok = ListFolder(folders, windows) && ListFolder(folders, SystemFolder(GetSystemDirectoryW));
  if (ok && !TxtSame(windowsDir, windows, 0)) ok = ListFolder(folders, windowsDir);
  folders.listed = ok;
  if (!ok) folders.names.clear();
#else
  (void)windowsDir;
#endif
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name)
    if (!IsPlainNameChar((unsigned char)c)) return false;
  return !IsDeviceName(UpperKey(name));
}

bool LocatorAnswerKnown(const TLocatorFolders& folders, const std::string& name,
                        size_t folderLength) {
  return folders.listed && folderLength > 0 && folderLength < kLocatorBuffer && IsPlainFileName(name) &&
         folders.names.count(UpperKey(name)) == 0;
}

void NoteInstalledName(TLocatorFolders& folders, const std::string& name) {
  if (folders.listed) folders.names.insert(UpperKey(name));
}
