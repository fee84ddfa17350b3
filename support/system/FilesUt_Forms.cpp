// FilesUt: the short (8.3) and long forms of a path.
#include "FilesUt.h"

#include "Owned.h"

#ifdef _WIN32

#include "PathRules.h"
#include "SysText.h"
#include "TextCodec.h"

std::string FsShortPath(const std::string& path) {
  if (!FsPathFits(path)) return std::string();
  const std::wstring wide = FsWidePath(path);
  std::wstring form = SysFilledWide([&](wchar_t* buf, DWORD room) { return GetShortPathNameW(wide.c_str(), buf, room); });
  // The long form's prefix goes again: the short form is for those that
  // cannot take a long path (an old program's command line).
  if (form.compare(0, 8, L"\\\\?\\UNC\\") == 0) form = L"\\" + form.substr(7);
  else if (form.compare(0, 4, L"\\\\?\\") == 0) form = form.substr(4);
  return TxtUtf8(form);
}

namespace {

// The name the file system stores for the last component of path.
bool StoredName(const std::string& path, std::string& name) {
  if (!FsPathFits(path)) return false;
  WIN32_FIND_DATAW found;
  if (!TOwnedFind(FindFirstFileW(FsWidePath(path).c_str(), &found))) return false;
  found.cFileName[MAX_PATH - 1] = 0;
  name = TxtUtf8(found.cFileName);
  return true;
}

}  // namespace

std::string FsLongPath(const std::string& path) {
  if (!FsIsValidPath(path)) return std::string();
  std::string result = path.substr(0, 2);
  size_t start = 3;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    bool last = end == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : end - start);
    // "\." after a folder makes the system report the folder's own name.
    std::string name;
    if (!StoredName(result + "\\" + component + (last ? "" : "\\."), name) || !FsIsValidName(name))
      return std::string();
    result += "\\" + name;
    start = last ? path.size() : end + 1;
  }
  if (path.size() == 3) return path;
  return FsPathFits(result) ? result : std::string();
}

#endif
