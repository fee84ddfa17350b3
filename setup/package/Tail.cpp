// package: finding the header and walking, adding and removing entries of a chain.
#include "Tail.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace {

// "QUAV" read little-endian. Kept as a number (never as bytes next to each
// other) so that no image carries a header-like byte pattern.
const uint32_t kMagic = 0x56415551u;

uint32_t GetU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void SetU32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}

// A buffer's size as the chain's offsets count it (a buffer never holds more
// than 2^31 - 1 bytes: TailAddEntry and the reads refuse to grow it further).
int32_t Size(const std::vector<uint8_t>& buf) {
  return buf.size() > (size_t)INT32_MAX ? INT32_MAX : (int32_t)buf.size();
}

TailEntryLoc NotFound() { return TailEntryLoc{-1, -1, nullptr, -1, -1, nullptr}; }

// Offset of the chain in the buffer: 0, or behind the header in header mode; -1
// when there is no chain.
int32_t ChainOffset(const void* p, int32_t size, bool headerMode) {
  if (!p || size < 0) return -1;
  return headerMode ? TailStartOffset(p, size) : 0;
}

// Walks the chain record by record and hands each whole record to visit
// (with its name length) until visit answers false. Answers 1 when the walk
// reached the terminator, 0 when visit stopped it, -1 when there is no chain
// or a record runs past the buffer's end.
template <class TVisit>
int WalkChain(const void* p, int32_t size, bool headerMode, TVisit visit) {
  int32_t start = ChainOffset(p, size, headerMode);
  if (start < 0) return -1;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (uint64_t r = (uint64_t)start;;) {
    uint64_t avail = (uint64_t)size - r;
    uint32_t n, d;
    int head = TailRecordHead(b + r, avail, n, d);
    if (head <= 0) return head == 0 ? 1 : -1;
    uint64_t recordSize = (uint64_t)n + d + 8;
    if (recordSize > avail) return -1;
    TailEntryLoc loc{(int32_t)(r + 8 + n), (int32_t)d, b + r + 8 + n,
                     (int32_t)r, (int32_t)recordSize, b + r};
    if (!visit(loc, n)) return 0;
    r += recordSize;
  }
}

}  // namespace

const uint8_t* TailFindStart(const void* p, int32_t size) {
  if (!p || size < 0) return nullptr;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  int32_t words = size / 4;
  // Word 0 has no pad byte in front of it, the last word no twin behind it.
  for (int32_t k = 1; k + 1 < words; ++k) {
    const uint8_t* w = b + 4 * k;
    if (GetU32(w) != kMagic || GetU32(w + 4) != kMagic) continue;
    int8_t pad = (int8_t)w[-1];
    if (pad >= 1 && pad <= 4) return w + 8;
  }
  return nullptr;
}

int32_t TailStartOffset(const void* p, int32_t size) {
  const uint8_t* s = TailFindStart(p, size);
  return s ? (int32_t)(s - static_cast<const uint8_t*>(p)) : -1;
}

void TailPutHeader(std::vector<uint8_t>& out, uint64_t imageSize) {
  int32_t pad = 4 - (int32_t)(imageSize % 4);
  size_t at = out.size();
  out.resize(at + (size_t)pad + 8, 0);
  out[at + (size_t)pad - 1] = (uint8_t)pad;
  SetU32(&out[at + (size_t)pad], kMagic);
  SetU32(&out[at + (size_t)pad + 4], kMagic);
}

const uint8_t* TailEnsureHeader(std::vector<uint8_t>& buf) {
  const uint8_t* s = TailFindStart(buf.data(), Size(buf));
  if (s) return s;
  TailPutHeader(buf, (uint64_t)buf.size());
  return nullptr;
}

void TailStripToEntries(std::vector<uint8_t>& buf) {
  int32_t at = TailStartOffset(buf.data(), Size(buf));
  if (at < 0) {
    buf.clear();
    buf.shrink_to_fit();
    return;
  }
  buf.erase(buf.begin(), buf.begin() + at);
}

int TailRecordHead(const uint8_t* p, uint64_t avail, uint32_t& nameLength,
                   uint32_t& dataLength) {
  nameLength = 0;
  dataLength = 0;
  if (!p || avail < 4) return -1;
  uint32_t n = GetU32(p);
  if (n == 0) return 0;
  if ((uint64_t)n > avail - 4 || avail - 4 - n < 4) return -1;
  nameLength = n;
  dataLength = GetU32(p + 4 + n);
  return 1;
}

void TailWriteRecordHead(uint8_t* dest, const std::string& name, uint32_t dataLength) {
  SetU32(dest, (uint32_t)name.size());
  std::memcpy(dest + 4, name.data(), name.size());
  SetU32(dest + 4 + name.size(), dataLength);
}

TailEntryLoc TailLocate(const void* p, int32_t size, const std::string& name, bool headerMode) {
  TailEntryLoc found = NotFound();
  if (name.empty()) return found;
  WalkChain(p, size, headerMode, [&](const TailEntryLoc& loc, uint32_t nameLength) {
    if (nameLength != name.size() || std::memcmp(loc.record + 4, name.data(), nameLength) != 0)
      return true;
    found = loc;
    return false;
  });
  return found;
}

bool TailChainIsWhole(const void* p, int32_t size, bool headerMode) {
  return WalkChain(p, size, headerMode, [](const TailEntryLoc&, uint32_t) { return true; }) > 0;
}

TailEntryLoc TailIndexFind(const TTailIndex& index, const std::string& name) {
  auto found = index.find(name);
  return found == index.end() ? NotFound() : found->second;
}

void TailIndexEntries(const std::vector<uint8_t>& buf, bool headerMode, TTailIndex& index) {
  index.clear();
  WalkChain(buf.data(), Size(buf), headerMode, [&](const TailEntryLoc& loc, uint32_t nameLength) {
    // The first entry of a name is the one a lookup finds.
    index.emplace(std::string((const char*)loc.record + 4, nameLength), loc);
    return true;
  });
}

TailEntryLoc TailFindEntry(const std::vector<uint8_t>& buf, const std::string& name, bool headerMode) {
  return TailLocate(buf.data(), Size(buf), name, headerMode);
}

void TailAddEntry(std::vector<uint8_t>& buf, const std::string& name, const void* data, int32_t length,
                  bool headerMode) {
  if (name.empty() || !data || length <= 0) return;
  if (TailFindEntry(buf, name, headerMode).record) return;
  int32_t start = 0;
  if (headerMode) {
    const uint8_t* s = TailEnsureHeader(buf);
    // A header just appended has no chain behind it yet.
    start = s ? (int32_t)(s - buf.data()) : Size(buf);
  }
  // The chain's last 4 bytes are its terminator. A chain shorter than that
  // has none; the bytes in front of it (the magic) must stay.
  bool terminated = Size(buf) - start >= 4;
  int64_t recordSize = (int64_t)name.size() + length + 8;
  int64_t opened = recordSize + (terminated ? 0 : 4);
  if ((int64_t)buf.size() + opened > INT32_MAX) return;
  size_t at = terminated ? buf.size() - 4 : buf.size();
  buf.insert(buf.begin() + (ptrdiff_t)at, (size_t)opened, 0);
  TailWriteRecordHead(&buf[at], name, (uint32_t)length);
  std::memcpy(&buf[at + 8 + name.size()], data, (size_t)length);
  SetU32(&buf[buf.size() - 4], 0);
}

bool TailDeleteEntry(std::vector<uint8_t>& buf, const std::string& name, bool headerMode) {
  TailEntryLoc loc = TailFindEntry(buf, name, headerMode);
  if (!loc.record) return false;
  auto first = buf.begin() + loc.recordOffset;
  buf.erase(first, first + loc.recordSize);
  return true;
}

void TailExtractEntry(const void* p, int32_t size, const std::string& name, bool headerMode,
                      std::vector<uint8_t>& out) {
  out.clear();
  TailEntryLoc loc = TailLocate(p, size, name, headerMode);
  if (loc.dataLength > 0) out.assign(loc.data, loc.data + loc.dataLength);
}

void TailExtractEntry(const std::vector<uint8_t>& buf, const std::string& name, bool headerMode,
                      std::vector<uint8_t>& out) {
  TailExtractEntry(buf.data(), Size(buf), name, headerMode, out);
}
