// UTail: the running program's own package, read whole from its executable.
#include <climits>
#include <cstdio>

#include "UTail.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The one package buffer of the process, built on the first call, so it is ready whichever code
// asks first. TailLoadPackage fills it, TailEntryText reads from it and TailReleasePackage empties
// it; all of them share this object.
TMemBuf& Package() {
  static TMemBuf package = [] {
    TMemBuf b;
    MemBufInitBytes(b);
    return b;
  }();
  return package;
}

}  // namespace

TMemBuf& TailPackage() { return Package(); }

#ifdef _WIN32

std::string TailModulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, &path[0], (DWORD)path.size());
    if (n == 0) return std::string();
    // A path that does not fit is cut and n equals the buffer size, so only a smaller n proves the
    // path whole. A path of 300 characters fills the first 260, the buffer grows to 520, and the
    // second call returns 300.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool TailReadFile(const std::string& path, TMemBuf& buf) {
  MemBufClear(buf);
  // Read access, others may read, the file must exist.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  // The buffer counts its bytes in int32_t, so a larger file is refused before the casts below
  // could cut its size.
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart <= INT32_MAX;
  if (ok) {
    MemBufSetSize(buf, (int32_t)size.QuadPart);
    ok = buf.size == (int32_t)size.QuadPart;
  }
  int32_t done = 0;
  while (ok && done < buf.size) {
    DWORD got = 0;
    // One call may deliver less than asked for, hence the loop. Zero bytes before the end counts
    // as failure, which also keeps the loop from running forever; an empty file never enters it
    // and succeeds.
    ok = ReadFile(h, buf.data + done, (DWORD)(buf.size - done), &got, nullptr) && got > 0;
    done += (int32_t)got;
  }
  CloseHandle(h);
  if (!ok) MemBufClear(buf);
  return ok;
}

#else

std::string TailModulePath() { return "/proc/self/exe"; }

bool TailReadFile(const std::string& path, TMemBuf& buf) {
  MemBufClear(buf);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= INT32_MAX && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    MemBufSetSize(buf, (int32_t)size);
    ok = buf.size == (int32_t)size;
  }
  if (ok && size > 0) ok = std::fread(buf.data, 1, (size_t)size, f) == (size_t)size;
  std::fclose(f);
  if (!ok) MemBufClear(buf);
  return ok;
}

#endif

TMemBuf& TailLoadPackage() {
  TMemBuf& package = Package();
  // A failed read leaves the buffer cleared, so the result needs no check here: the next step then
  // gets an empty buffer.
  TailReadFile(TailModulePath(), package);
  TailStripToEntries(package);
  return package;
}

void TailReleasePackage() { MemBufClear(Package()); }

std::string TailEntryText(const std::string& name) {
  TailEntryLoc loc = TailFindEntry(Package(), name, false);
  if (loc.dataLength <= 0) return std::string();
  // The bytes are copied, so the text outlives TailReleasePackage.
  return std::string(reinterpret_cast<const char*>(loc.data), (size_t)loc.dataLength);
}
