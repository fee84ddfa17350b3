// Byte-wise comparison of two byte ranges with the compare flags.
#include "Strut.h"

namespace {
inline uint8_t Fold(uint8_t c, uint32_t flags) { return (flags & cmpCase) ? c : TxtUpCase(c); }
inline bool Blank(uint8_t c) { return c <= 0x20; }
}  // namespace

TTxtCmpResult TxtCompare(const void* first, int32_t firstStart, int32_t firstEnd,
                         const void* second, int32_t secondLen, uint32_t flags) {
  TTxtCmpResult r{cmpInvalid, firstStart, 0};
  if (!first || !second || firstStart < 0 || firstEnd <= firstStart || secondLen <= 0) return r;
  const uint8_t* a = static_cast<const uint8_t*>(first);
  const uint8_t* b = static_cast<const uint8_t*>(second);
  int32_t s = firstStart, e = firstEnd;
  if (flags & cmpTrim) {
    while (s < e && Blank(a[s])) ++s;
    while (e > s && Blank(a[e - 1])) --e;
  }
  int32_t firstLen = e - s;
  int32_t n = firstLen;
  int32_t code = cmpEqual;
  if (!(flags & cmpPrefix)) {
    if (firstLen != secondLen) {
      code = firstLen < secondLen ? cmpLess : cmpGreater;
      if (secondLen < n) n = secondLen;
    }
  } else if (secondLen < n) {
    // The second operand is shorter than the first, so it cannot start with
    // it: compare what both have, and the first is the greater when that part
    // agrees (never read past the second operand).
    n = secondLen;
    code = cmpGreater;
  }
  if (flags & cmpStartsWith) {
    if (secondLen <= n) {
      n = secondLen;
      code = cmpEqual;
    }
  }
  if (n <= 0) {
    r.posFirst = s;
    return r;
  }
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x = Fold(a[s + i], flags), y = Fold(b[i], flags);
    if (x != y) return TTxtCmpResult{x < y ? cmpLess : cmpGreater, s + i, i};
  }
  return TTxtCmpResult{code, s + n, n};
}

bool TxtSame(const std::string& a, const std::string& b, uint32_t flags) {
  if (a.empty() && b.empty()) return true;
  return TxtCompare(a.data(), 0, (int32_t)a.size(), b.data(), (int32_t)b.size(), flags).code ==
         cmpEqual;
}
