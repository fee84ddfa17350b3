// FilesUt: creating and removing folder chains.
#include "FilesUt.h"

#ifdef _WIN32

#include <vector>

#include "PathRules.h"
#include "Strut.h"

namespace {

bool IsFolder(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool FsForceDirs(const std::string& folder) {
  std::string root = FsRootPart(folder);
  if (root.empty()) return false;
  // The folder paths of the chain, checked whole before anything is made: a
  // name the file system cannot hold is refused the same on every system.
  std::vector<std::string> chain;
  std::string built = root;
  for (size_t start = root.size(); start < folder.size();) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) {
      std::string name = folder.substr(start, end - start);
      built += "\\" + name;
      if (!FsIsValidName(name) || !FsPathFits(built)) return false;
      chain.push_back(built);
    }
    start = end + 1;
  }
  bool creating = false;
  for (const std::string& path : chain) {
    if (!creating) creating = !IsFolder(path);
    if (creating && !CreateDirectoryA(path.c_str(), nullptr)) return false;
  }
  return true;
}

void FsRemoveEmptyDirs(const std::string& folder, const std::string& stop) {
  // The walk goes over canonical paths: a ".." in the text must not take it
  // past stop ("C:\App2" is not inside "C:\App", and a walk from it would
  // never meet it).
  if (!stop.empty() && !FsPathInside(folder, stop)) return;
  std::string current = FsCanonicalPath(folder);
  std::string last = FsCanonicalPath(stop);
  // A drive or share alone is never removed: "C:" names the drive's current
  // folder, which is not part of the chain.
  std::string root = FsRootPart(current);
  while (!current.empty() && current != root) {
    if (FsPathFits(current)) RemoveDirectoryA(current.c_str());
    if (TxtSame(current, last, 0)) break;
    std::string dropped;
    TxtGetTkn(current, dropped, "\\", 0, tknFromEnd | tknDelete);
  }
}

#endif
