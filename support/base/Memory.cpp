#include "Memory.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

// ---- system global memory ----------------------------------------------------

namespace {
#ifdef _WIN32
UINT GlobalFlags(uint32_t flags) {
  UINT f = flags & 0xFFFF & ~(memExternal | memDefault);
  if (flags & memDefault) f |= GMEM_MOVEABLE;
  return f;
}

// Moveable global blocks stay locked for their whole life; the variable holds
// the locked address.
bool GlobalResize(void*& ptr, int32_t size, uint32_t flags) {
  if (size <= 0) return false;
  UINT f = GlobalFlags(flags);
  if (!ptr) {
    HGLOBAL h = GlobalAlloc(f, (SIZE_T)size);
    if (!h) return false;
    ptr = GlobalLock(h);
    return ptr != nullptr;
  }
  HGLOBAL h = GlobalHandle(ptr);
  if (!h) return false;
  GlobalUnlock(h);
  HGLOBAL n = GlobalReAlloc(h, (SIZE_T)size, GMEM_MOVEABLE | (f & GMEM_ZEROINIT));
  ptr = GlobalLock(n ? n : h);
  return n != nullptr;
}

void GlobalRelease(void* ptr) {
  HGLOBAL h = GlobalHandle(ptr);
  if (!h) return;
  GlobalUnlock(h);
  GlobalFree(h);
}
#else
bool GlobalResize(void*& ptr, int32_t size, uint32_t) {
  if (size <= 0) return false;
  void* n = std::realloc(ptr, (size_t)size);
  if (!n) return false;
  ptr = n;
  return true;
}

void GlobalRelease(void* ptr) { std::free(ptr); }
#endif
}  // namespace

void MemAllocGlobal(void*& ptr, int32_t size, uint32_t flags) { GlobalResize(ptr, size, flags); }

void MemFreeGlobal(void*& ptr) {
  if (!ptr) return;
  GlobalRelease(ptr);
  ptr = nullptr;
}

// ---- raw helpers ---------------------------------------------------------------

void MemMove(const void* source, void* dest, int32_t n) {
  if (!source || !dest || n <= 0) return;
  std::memmove(dest, source, (size_t)n);
}

void MemFillPattern(void* dest, int32_t length, const void* pattern, int32_t patternLength) {
  if (!dest || !pattern || length <= 0 || patternLength <= 0) return;
  uint8_t* d = static_cast<uint8_t*>(dest);
  if (patternLength == 1) {
    std::memset(d, *static_cast<const uint8_t*>(pattern), (size_t)length);
    return;
  }
  int32_t first = patternLength < length ? patternLength : length;
  std::memcpy(d, pattern, (size_t)first);
  // Double the filled prefix until the whole range is covered.
  int32_t done = first;
  while (done < length) {
    int32_t n = done <= length - done ? done : length - done;
    std::memcpy(d + done, d, (size_t)n);
    done += n;
  }
}

int MemCompare(const void* a, const void* b, int32_t n) {
  if (n <= 0) return 0;
  return std::memcmp(a, b, (size_t)n);
}

// ---- TMemBuf ---------------------------------------------------------------------

void MemBufInit(TMemBuf& buf, uint32_t flags, int32_t elemSize, int32_t count,
                int32_t granularity, int32_t capacity, void* external) {
  std::memset(&buf, 0, sizeof buf);
  buf.elemSize = elemSize < 0 ? 0 : elemSize;
  if (external || (flags & memExternal)) {
    buf.data = static_cast<uint8_t*>(external);
    buf.capacity = capacity < 0 ? 0 : capacity;
    buf.count = count < 0 ? 0 : count;
    int64_t size = (int64_t)(buf.elemSize ? buf.elemSize : 1) * buf.count;
    buf.size = size > buf.capacity ? buf.capacity : (int32_t)size;
    buf.flags = memExternal;
    return;
  }
  buf.granularity = granularity < 0 ? 0 : granularity;
  buf.flags = flags;
}

void MemBufInitElems(TMemBuf& buf, int32_t growth, int32_t elemSize, uint32_t flags,
                     TMemAllocator allocator) {
  MemBufInit(buf, flags, elemSize, 0, growth * elemSize, 0, nullptr);
  buf.allocator = allocator;
}

void MemBufInitBytes(TMemBuf& buf) { MemBufInit(buf, memDefault, 0, 0, 0, 0, nullptr); }

namespace {
// Resizes the block to capacity bytes (0 releases it); false when refused.
bool Reallocate(TMemBuf& buf, int32_t capacity) {
  if (buf.allocator) {
    buf.allocator(buf, capacity, buf.flags);
    return capacity == 0 || buf.data != nullptr;
  }
  void* p = buf.data;
  bool ok = true;
  if (capacity == 0) {
    MemFreeGlobal(p);
  } else {
    ok = GlobalResize(p, capacity, buf.flags);
  }
  buf.data = static_cast<uint8_t*>(p);
  return ok;
}

bool ReallocateTo(TMemBuf& buf, int32_t n) {
  int64_t c = n;
  if (buf.granularity > 1) c = (c + buf.granularity - 1) / buf.granularity * buf.granularity;
  if (c > INT32_MAX) return false;
  if (c == buf.capacity) return true;
  if (!Reallocate(buf, (int32_t)c)) return false;
  buf.capacity = (int32_t)c;
  return true;
}
}  // namespace

void MemBufSetSize(TMemBuf& buf, int32_t n) {
  if (n < 0) n = 0;
  if (n > 0 && buf.elemSize > 1 && n % buf.elemSize != 0) return;
  if (buf.flags & memExternal) {
    if (n > buf.capacity) return;
  } else if (n == 0) {
    if (buf.data || buf.capacity) Reallocate(buf, 0);
    buf.data = nullptr;
    buf.capacity = 0;
  } else if (!ReallocateTo(buf, n)) {
    return;
  }
  buf.size = n;
  if (buf.elemSize != 0) buf.count = n / buf.elemSize;
}

int32_t MemBufInsertBytes(int32_t n, int32_t unit, int32_t position, const void* source,
                          TMemBuf& buf) {
  if (n < 0 || (n == 0 && position != -2)) return -1;
  int32_t oldSize = buf.size;
  int64_t at;
  if (position == -2) {
    MemBufSetSize(buf, n);
    if (buf.size != n) return -1;
    at = 0;
  } else {
    if ((int64_t)oldSize + n > INT32_MAX) return -1;
    MemBufSetSize(buf, oldSize + n);
    if (buf.size != oldSize + n) return -1;
    at = position;
    if (unit > 1) at *= unit;
    if (position >= 0 && at < oldSize) {
      std::memmove(buf.data + at + n, buf.data + at, (size_t)(oldSize - at));
    } else {
      at = oldSize;
    }
  }
  if (n > 0) {
    std::memset(buf.data + at, 0, (size_t)n);
    if (source) std::memcpy(buf.data + at, source, (size_t)n);
  }
  return (int32_t)at;
}

int32_t MemBufPutInt(TMemBuf& buf, int32_t position, uint32_t value) {
  uint8_t b[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                  (uint8_t)(value >> 24)};
  return MemBufInsertBytes(4, 1, position, b, buf);
}

void MemBufDeleteBytes(int32_t n, int32_t unit, int32_t position, TMemBuf& buf) {
  if (n <= 0 || buf.size == 0 || position < 0) return;
  int64_t at = position;
  if (unit > 1) at *= unit;
  if (at >= buf.size) return;
  if (n > buf.size - at) n = (int32_t)(buf.size - at);
  std::memmove(buf.data + at, buf.data + at + n, (size_t)(buf.size - at - n));
  MemBufSetSize(buf, buf.size - n);
}

int32_t MemBufInsertElem(TMemBuf& buf, int32_t index, const void* elem) {
  int32_t unit = buf.elemSize > 0 ? buf.elemSize : 1;
  if (index < 0 || index >= buf.count) index = buf.count;
  if (MemBufInsertBytes(unit, unit, index, elem, buf) < 0) return -1;
  return index;
}

int32_t MemBufAppendElem(TMemBuf& buf, const void* elem) { return MemBufInsertElem(buf, -1, elem); }

int32_t MemBufInsertValue(TMemBuf& buf, int32_t index, uint32_t value) {
  if (buf.elemSize != 1 && buf.elemSize != 2 && buf.elemSize != 4) return -1;
  uint8_t b[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                  (uint8_t)(value >> 24)};
  return MemBufInsertElem(buf, index, b);
}

int32_t MemBufAppendValue(TMemBuf& buf, uint32_t value) { return MemBufInsertValue(buf, -1, value); }

bool MemBufDeleteElems(TMemBuf& buf, int32_t index, int32_t n) {
  if (n <= 0) return false;
  if (index < 0) index = buf.count - n;
  if (index < 0 || (int64_t)index + n - 1 >= buf.count) return false;
  int32_t unit = buf.elemSize > 0 ? buf.elemSize : 1;
  MemBufDeleteBytes(n * unit, unit, index, buf);
  return true;
}

bool MemBufDeleteElem(TMemBuf& buf, int32_t index) { return MemBufDeleteElems(buf, index, 1); }

bool MemBufGetElem(const TMemBuf& buf, int32_t index, void* dest) {
  if (index < 0 || index >= buf.count || !dest) return false;
  int32_t unit = buf.elemSize > 0 ? buf.elemSize : 1;
  std::memcpy(dest, buf.data + (int64_t)index * unit, (size_t)unit);
  return true;
}

void MemBufClear(TMemBuf& buf) {
  MemBufSetSize(buf, 0);
  buf.count = 0;
}

int32_t MemBufFindAll(const void* bytes, int32_t length, const void* pattern,
                      int32_t patternLength, TMemBuf& buf) {
  if (buf.elemSize != 1 && buf.elemSize != 2 && buf.elemSize != 4) return 0;
  if (!bytes || !pattern || length <= 0 || patternLength <= 0) return 0;
  const uint8_t* s = static_cast<const uint8_t*>(bytes);
  const uint8_t* p = static_cast<const uint8_t*>(pattern);
  int32_t found = 0;
  int32_t i = 0;
  while (i <= length - patternLength) {
    const void* hit = std::memchr(s + i, p[0], (size_t)(length - patternLength - i + 1));
    if (!hit) break;
    i = (int32_t)(static_cast<const uint8_t*>(hit) - s);
    if (std::memcmp(s + i, p, (size_t)patternLength) == 0) {
      MemBufAppendValue(buf, (uint32_t)i);
      ++found;
      i += patternLength;
    } else {
      ++i;
    }
  }
  return found;
}
