// mkpackage: finding the header of a package file and walking its entries
// without reading the file whole.
#include <vector>

#include "Tail.h"
#include "mkpackage.h"

namespace {

// Pieces of the file searched for the header: a multiple of 4 bytes, so every
// piece starts on a word of the file.
const int32_t kWindow = 1 << 20;
// Longest entry name the walk accepts (names are short texts in brackets).
const uint32_t kMaxName = 1 << 16;

}  // namespace

bool PkgFitsEntry(uint64_t dataLength) { return dataLength <= 0xFFFFFFFFull; }

int64_t PkgFindHeader(const TPkgFile& f, uint64_t size) {
  std::vector<uint8_t> window((size_t)kWindow);
  // Consecutive pieces overlap by two words: a pair of magics that a piece
  // cuts off at its end (the last word has no twin there) is whole in the next,
  // where its first word is not word 0 (which has no pad byte in front).
  for (uint64_t at = 0; at < size; at += kWindow - 8) {
    int64_t n = size - at < (uint64_t)kWindow ? (int64_t)(size - at) : kWindow;
    if (!PkgSeek(f, at) || !PkgReadAll(f, window.data(), n)) return -1;
    int32_t start = TailStartOffset(window.data(), (int32_t)n);
    if (start >= 0) return (int64_t)at + start;
    if (at + n >= size) break;
  }
  return -1;
}

TPkgWalk PkgWalk(const TPkgFile& f, TPkgVisit visit, void* context) {
  int64_t size = PkgSize(f);
  if (size < 0) return walkReadError;
  int64_t at = PkgFindHeader(f, (uint64_t)size);
  if (at < 0) return walkNoHeader;
  std::vector<uint8_t> head(kMaxName + 8);
  for (;;) {
    uint64_t avail = (uint64_t)(size - at);
    int64_t n = avail < head.size() ? (int64_t)avail : (int64_t)head.size();
    if (!PkgSeek(f, (uint64_t)at) || !PkgReadAll(f, head.data(), n)) return walkReadError;
    uint32_t nameLength, dataLength;
    int got = TailRecordHead(head.data(), (uint64_t)n, nameLength, dataLength);
    if (got == 0) return walkDone;
    if (got < 0) return walkDamaged;
    uint64_t recordSize = (uint64_t)nameLength + dataLength + 8;
    if (recordSize > avail) return walkDamaged;
    TPkgEntry e;
    e.name.assign(reinterpret_cast<const char*>(head.data()) + 4, nameLength);
    e.dataOffset = (uint64_t)at + 8 + nameLength;
    e.dataLength = dataLength;
    if (!visit(e, context)) return walkStopped;
    at += (int64_t)recordSize;
  }
}
