// PackView: MapViewOfFile on Windows, mmap elsewhere.
#include "PackView.h"

#ifdef _WIN32
#include <windows.h>

#include "PathRules.h"
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Opens a file read-only and maps byte ranges of it, with one implementation for Windows and one
// for POSIX systems behind the same four functions. A map request is checked and widened by
// ViewSpan to the alignment the system demands, which is asked for once here and kept; Fill then
// records both the bytes asked for and the larger range mapped. Opening and mapping first release
// what their target held, so one TPackFile or TPackView can be reused.
uint64_t Granularity() {
#ifdef _WIN32
  static uint64_t g = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return (uint64_t)info.dwAllocationGranularity;
  }();
#else
  static uint64_t g = (uint64_t)sysconf(_SC_PAGESIZE);
#endif
  return g;
}

// The system's view around [offset, offset + size): its start, aligned as the
// system maps, and its length; false when the range is empty, outside the
// file or too long to map.
bool ViewSpan(uint64_t fileSize, uint64_t offset, uint64_t size, uint64_t& start, uint64_t& span) {
  if (size == 0 || offset > fileSize || size > fileSize - offset) return false;
  // With a granularity of 65536, offset 70000 and size 100 give start 65536 and span 4564.
  start = offset - offset % Granularity();
  span = offset + size - start;
  // Where size_t has 32 bits, a longer span would be cut short by the casts in the map calls.
  return span <= (uint64_t)SIZE_MAX;
}

void Fill(TPackView& view, void* base, uint64_t start, uint64_t span, uint64_t offset, uint64_t size) {
  view.base = base;
  view.baseSize = span;
  // Skips the bytes mapped only for alignment; unmapping needs base, not this pointer.
  view.data = static_cast<const uint8_t*>(base) + (offset - start);
  view.size = size;
}

}  // namespace

#ifdef _WIN32

bool PackFileOpen(const std::string& path, TPackFile& f) {
  PackFileClose(f);
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  HANDLE m = nullptr;
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
    m = CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!m) {
    CloseHandle(h);
    return false;
  }
  f.handle = (intptr_t)h;
  f.mapping = (intptr_t)m;
  f.size = (uint64_t)size.QuadPart;
  return true;
}

void PackFileClose(TPackFile& f) {
  if (f.mapping != -1) CloseHandle((HANDLE)f.mapping);
  if (f.handle != -1) CloseHandle((HANDLE)f.handle);
  // Back to -1, so closing again does nothing.
  f = TPackFile();
}

bool PackViewMap(const TPackFile& f, uint64_t offset, uint64_t size, TPackView& view) {
  PackViewUnmap(view);
  uint64_t start, span;
  if (f.mapping == -1 || !ViewSpan(f.size, offset, size, start, span)) return false;
  // The 64-bit offset is passed as its high and low halves.
  void* base = MapViewOfFile((HANDLE)f.mapping, FILE_MAP_READ, (DWORD)(start >> 32), (DWORD)start,
                             (SIZE_T)span);
  if (!base) return false;
  Fill(view, base, start, span, offset, size);
  return true;
}

void PackViewUnmap(TPackView& view) {
  if (view.base) UnmapViewOfFile(view.base);
  view = TPackView();
}

#else

bool PackFileOpen(const std::string& path, TPackFile& f) {
  PackFileClose(f);
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  // Directories, pipes and devices are refused, and so is an empty file, as on Windows.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    close(fd);
    return false;
  }
  f.handle = fd;
  f.size = (uint64_t)st.st_size;
  return true;
}

void PackFileClose(TPackFile& f) {
  if (f.handle != -1) close((int)f.handle);
  f = TPackFile();
}

bool PackViewMap(const TPackFile& f, uint64_t offset, uint64_t size, TPackView& view) {
  PackViewUnmap(view);
  uint64_t start, span;
  if (f.handle == -1 || !ViewSpan(f.size, offset, size, start, span)) return false;
  void* base = mmap(nullptr, (size_t)span, PROT_READ, MAP_PRIVATE, (int)f.handle, (off_t)start);
  // mmap reports failure with MAP_FAILED, which is not null.
  if (base == MAP_FAILED) return false;
  Fill(view, base, start, span, offset, size);
  return true;
}

void PackViewUnmap(TPackView& view) {
  if (view.base) munmap(view.base, (size_t)view.baseSize);
  view = TPackView();
}

#endif
