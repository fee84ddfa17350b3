// FilesUt: creating and removing folder chains.
#include "FilesUt.h"

#ifdef _WIN32

#include "Strut.h"

namespace {

bool IsFolder(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

void StripTrailingBackslashes(std::string& path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
}

}  // namespace

bool FsForceDirs(const std::string& folder) {
  std::string built = FsRootPart(folder);
  if (built.empty()) return false;
  bool creating = false;
  size_t start = built.size();
  while (start < folder.size()) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) {
      built += "\\" + folder.substr(start, end - start);
      if (!creating) creating = !IsFolder(built);
      if (creating && !CreateDirectoryA(built.c_str(), nullptr)) return false;
    }
    start = end + 1;
  }
  return true;
}

void FsRemoveEmptyDirs(const std::string& folder, const std::string& stop) {
  if (!stop.empty() && folder.compare(0, stop.size(), stop) != 0) return;
  std::string current = folder;
  std::string last = stop;
  StripTrailingBackslashes(current);
  StripTrailingBackslashes(last);
  // A drive or share alone is never removed: "C:" names the drive's current
  // folder, which is not part of the chain.
  std::string root = FsRootPart(current);
  while (!current.empty() && current != root) {
    RemoveDirectoryA(current.c_str());
    if (TxtSame(current, last, 0)) break;
    std::string dropped;
    TxtGetTkn(current, dropped, "\\", 0, tknFromEnd | tknDelete);
  }
}

#endif
