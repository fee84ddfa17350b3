// FilesUt: size and free space of a drive.
#include "FilesUt.h"

#include "PathRules.h"

#ifdef _WIN32

bool FsDiskSpace(const std::string& path, uint64_t& total, uint64_t& free) {
  total = 0;
  free = 0;
  if (!FsPathFits(path)) return false;
  ULARGE_INTEGER callerFree, allBytes, allFree;
  if (!GetDiskFreeSpaceExW(FsWidePath(path).c_str(), &callerFree, &allBytes, &allFree)) return false;
  total = allBytes.QuadPart;
  free = allFree.QuadPart;
  return true;
}

#endif
