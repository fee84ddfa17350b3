// FilesUt: file times, handed to callers as local file time.
#include "FilesUt.h"

#include "Owned.h"
#include "SysResult.h"

#ifdef _WIN32

bool FsGetTime(const std::string& path, FILETIME& localTime) {
  TOwnedHandle file(FsOpen(path, fsModeRead));
  if (!file) return false;
  FILETIME written;
  return GetFileTime(file.Get(), nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &localTime);
}

TSysResult FsSetTime(const std::string& path, const FILETIME& localTime, uint32_t mode) {
  FILETIME utc;
  if (!LocalFileTimeToFileTime(&localTime, &utc)) return SysLastError();
  uint32_t error = 0;
  TOwnedHandle file(FsOpen(path, mode, error));
  if (!file) return SysFailure(error);
  return SysCheck(SetFileTime(file.Get(), &utc, &utc, &utc));
}

int FsCompareTime(const std::string& a, const std::string& b) {
  FILETIME ta, tb;
  if (!FsGetTime(a, ta) || !FsGetTime(b, tb)) return 0;
  return (int)CompareFileTime(&ta, &tb);
}

#endif
