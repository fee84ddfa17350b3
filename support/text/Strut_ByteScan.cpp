// Byte counting and locating, eight bytes at a time.
#include "Strut_ByteScan.h"

#include <cstring>

namespace {
const uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

inline uint64_t Load(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The high bit of every byte of w that equals the byte repeated in pattern.
inline uint64_t MatchBits(uint64_t w, uint64_t pattern) {
  uint64_t x = w ^ pattern;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Number of set high bits (the only bits MatchBits sets).
inline int PopCount(uint64_t v) { return (int)(((v >> 7) * 0x0101010101010101ULL) >> 56); }

inline uint64_t Repeat(char c) { return 0x0101010101010101ULL * (uint8_t)c; }
}  // namespace

// Sum of the eight byte lanes of v.
inline int64_t LaneSum(uint64_t v) {
  const uint64_t even = 0x00FF00FF00FF00FFULL;
  uint64_t pairs = (v & even) + ((v >> 8) & even);  // four 16-bit lanes
  return (int64_t)((pairs * 0x0001000100010001ULL) >> 48);
}

int64_t ByteCount(const char* p, size_t n, char c) {
  const uint64_t pattern = Repeat(c);
  int64_t count = 0;
  size_t i = 0;
  while (i + 8 <= n) {
    // Up to 255 words add their matches lane by lane before one lane sum.
    uint64_t lanes = 0;
    for (int w = 0; w < 255 && i + 8 <= n; ++w, i += 8) lanes += MatchBits(Load(p + i), pattern) >> 7;
    count += LaneSum(lanes);
  }
  for (; i < n; ++i) count += p[i] == c;
  return count;
}

size_t ByteNth(const char* p, size_t n, char c, int64_t k) {
  if (k < 0) return n;
  const uint64_t pattern = Repeat(c);
  size_t i = 0;
  // Whole words that hold fewer matches than are still to pass are skipped.
  for (; i + 8 <= n; i += 8) {
    int m = PopCount(MatchBits(Load(p + i), pattern));
    if (m > k) break;
    k -= m;
  }
  for (; i < n; ++i)
    if (p[i] == c && k-- == 0) return i;
  return n;
}

size_t ByteNthFromEnd(const char* p, size_t n, char c, int64_t k) {
  if (k < 0) return n;
  const uint64_t pattern = Repeat(c);
  size_t e = n;  // bytes before e are still to look at
  for (; e >= 8; e -= 8) {
    int m = PopCount(MatchBits(Load(p + e - 8), pattern));
    if (m > k) break;
    k -= m;
  }
  while (e > 0) {
    --e;
    if (p[e] == c && k-- == 0) return e;
  }
  return n;
}
