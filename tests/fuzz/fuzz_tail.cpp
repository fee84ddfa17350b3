// Fuzzes the chain walk and the header search on arbitrary bytes: every
// answer must lie inside the buffer, and stripping and editing must leave a
// chain that the walk still handles.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tail.h"

namespace {

void CheckInside(const TailEntryLoc& loc, const uint8_t* p, int32_t size) {
  if (!loc.record) {
    if (loc.data || loc.dataOffset != -1 || loc.recordOffset != -1) std::abort();
    return;
  }
  if (loc.recordOffset < 0 || loc.dataOffset < loc.recordOffset) std::abort();
  if ((int64_t)loc.recordOffset + loc.recordSize > size) std::abort();
  if ((int64_t)loc.dataOffset + loc.dataLength > size) std::abort();
  if (loc.record != p + loc.recordOffset || loc.data != p + loc.dataOffset) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // The first byte picks a name length; that many bytes after it are the name
  // looked up, the rest is the buffer (an exact-size copy for the sanitizers).
  size_t nameLength = data[0] % 16;
  if (size < 1 + nameLength) return 0;
  std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  std::vector<uint8_t> bytes(data + 1 + nameLength, data + size);
  const uint8_t* p = bytes.data();
  int32_t n = (int32_t)bytes.size();

  for (bool header : {false, true}) {
    CheckInside(TailLocate(p, n, name, header), p, n);
    CheckInside(TailLocate(p, n, "[SETUPINFO]", header), p, n);
  }
  int32_t start = TailStartOffset(p, n);
  if (start != -1 && (start < 12 || start > n || start % 4 != 0)) std::abort();

  std::vector<uint8_t> buf = bytes;
  TailStripToEntries(buf);
  int32_t left = (int32_t)buf.size();
  if (start < 0 ? left != 0 : left != n - start) std::abort();
  CheckInside(TailFindEntry(buf, name, false), buf.data(), (int32_t)buf.size());
  TailAddEntry(buf, "[NEW]", "x", 1, false);
  TailDeleteEntry(buf, name, false);
  CheckInside(TailFindEntry(buf, "[NEW]", false), buf.data(), (int32_t)buf.size());
  return 0;
}
