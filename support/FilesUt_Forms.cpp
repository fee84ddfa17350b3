// FilesUt: the short (8.3) and long forms of a path.
#include "FilesUt.h"

#include "Owned.h"

#ifdef _WIN32

std::string FsShortPath(const std::string& path) {
  if (!FsPathFits(path)) return std::string();
  char buf[MAX_PATH];
  DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
  // A result that does not fit is reported with the size it would need.
  if (n == 0 || n >= sizeof buf) return std::string();
  return std::string(buf, n);
}

namespace {

// The name the file system stores for the last component of path.
bool StoredName(const std::string& path, std::string& name) {
  if (!FsPathFits(path)) return false;
  WIN32_FIND_DATAA found;
  if (!TOwnedFind(FindFirstFileA(path.c_str(), &found))) return false;
  found.cFileName[MAX_PATH - 1] = 0;
  name = found.cFileName;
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
