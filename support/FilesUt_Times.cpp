// FilesUt: file times, handed to callers as local file time.
#include "FilesUt.h"

#ifdef _WIN32

// The two null pointers skip the creation and access times. localTime counts just when the result
// is true.
bool FsGetTime(const std::string& path, FILETIME& localTime) {
  HANDLE file = FsOpen(path, fsModeRead);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written;
  bool ok = GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &localTime);
  CloseHandle(file);
  return ok;
}

bool FsSetTime(const std::string& path, const FILETIME& localTime, uint32_t mode) {
  FILETIME utc;
  // Converting first leaves the file unopened when the time cannot be converted.
  if (!LocalFileTimeToFileTime(&localTime, &utc)) return false;
  HANDLE file = FsOpen(path, mode);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = SetFileTime(file, &utc, &utc, &utc) != 0;
  CloseHandle(file);
  return ok;
}

int FsCompareTime(const std::string& a, const std::string& b) {
  FILETIME ta, tb;
  // 0 also stands for a time that could not be read, so it does not prove equal times.
  if (!FsGetTime(a, ta) || !FsGetTime(b, tb)) return 0;
  return (int)CompareFileTime(&ta, &tb);
}

#endif
