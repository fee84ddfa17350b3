// The text scanner: searches for a text, a byte of a set or class, single
// bytes, runs of a byte, and regions between two markers.
#include <cstring>

#include "Strut.h"

namespace {
// The candidate positions of one search: first, the step (+1 or -1) and how many.
struct TScanRegion {
  // Candidate k is first + k * step for k below n. Loops count k, so the position may step past
  // either edge after the last candidate without being read.
  int32_t first;
  int32_t step;
  int32_t n;
};

// Turns start, count and flags into the candidates; answers 0 or the error code.
int32_t ScanRegion(int32_t len, int32_t start, int32_t count, uint32_t flags, TScanRegion& r) {
  if (len <= 0) return txtEmpty;
  bool backward = (flags & fndBackward) != 0;
  int64_t s = start;
  // With len 10, a start of 2 becomes 7. The 64-bit arithmetic keeps extreme starts from
  // overflowing.
  if (flags & fndFromEnd) s = (int64_t)len - 1 - s;
  if (s < 0 || s >= len) {
    // A start outside the text is an error when fndFromEnd and fndBackward are both set or both
    // clear. With just one set, s moves to the last byte for a backward scan and to 0 for a
    // forward one.
    if ((flags & fndFromEnd) != 0 && backward) return txtOutOfRange;
    if ((flags & fndFromEnd) == 0 && !backward) return txtOutOfRange;
    s = backward ? len - 1 : 0;
  }
  int64_t avail = backward ? s + 1 : (int64_t)len - s;
  r.first = (int32_t)s;
  r.step = backward ? -1 : 1;
  // A negative or too large count is cut to the candidates available; zero leaves none, so the
  // search ends in txtNotFound.
  r.n = (int32_t)((count < 0 || count > avail) ? avail : count);
  return 0;
}

bool MatchAt(const std::string& text, int32_t pos, const std::string& pattern, bool noCase) {
  // A candidate near the end can leave too few bytes for the pattern, so this test must precede
  // the comparison.
  if ((size_t)pos + pattern.size() > text.size()) return false;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(text.data()) + pos;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(pattern.data());
  if (!noCase) return std::memcmp(t, p, pattern.size()) == 0;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (TxtUpCase(t[i]) != TxtUpCase(p[i])) return false;
  return true;
}

// A 256-entry membership table of a byte set.
struct TByteSet {
  bool in[256] = {};
  void Add(uint8_t c, bool noCase) {
    in[c] = true;
    // Lookups use the raw text byte, so both cases must be entered here: 'a' brings in 'A', and
    // 'A' brings in 'a'.
    if (noCase) {
      in[TxtUpCase(c)] = true;
      if (c >= 'A' && c <= 'Z') in[c + 0x20] = true;
    }
  }
};

int32_t FindInSet(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                  const TByteSet& set) {
  TScanRegion r;
  int32_t err = ScanRegion((int32_t)text.size(), start, count, flags, r);
  if (err) return err;
  bool wanted = (flags & fndNot) == 0;
  for (int32_t k = 0, pos = r.first; k < r.n; ++k, pos += r.step)
    if (set.in[(uint8_t)text[(size_t)pos]] == wanted) return pos;
  return txtNotFound;
}
}  // namespace

// The count limits where a match may begin, not where it ends. The filter is asked after the
// pattern has matched, and its false lets the search go on.
int32_t TxtFind(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                const std::string& pattern, TTxtFindFilter filter) {
  if (pattern.empty()) return txtEmpty;
  TScanRegion r;
  int32_t err = ScanRegion((int32_t)text.size(), start, count, flags, r);
  if (err) return err;
  bool noCase = (flags & fndNoCase) != 0;
  for (int32_t k = 0, pos = r.first; k < r.n; ++k, pos += r.step)
    if (MatchAt(text, pos, pattern, noCase) && (!filter || filter(text, pos))) return pos;
  return txtNotFound;
}

int32_t TxtFindChar(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                    const std::string& set) {
  if (set.empty()) return txtEmpty;
  TByteSet s;
  for (char c : set) s.Add((uint8_t)c, (flags & fndNoCase) != 0);
  return FindInSet(text, start, count, flags, s);
}

int32_t TxtFindClass(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                     uint8_t c) {
  if ((flags & fndFromLast) && start == -1) {
    // The start becomes the real last position, so fndFromEnd must go or ScanRegion would mirror
    // it back to 0.
    flags = (flags | fndBackward) & ~(uint32_t)fndFromEnd;
    start = (int32_t)text.size() - 1;
  }
  TByteSet s;
  s.Add(c, (flags & fndNoCase) != 0);
  // Blanks join the set for negated searches, which then stop at the first byte that is neither c
  // nor at most 0x20.
  if ((flags & fndNot) && (flags & fndBlanks))
    for (int b = 0; b <= 0x20; ++b) s.in[b] = true;
  return FindInSet(text, start, count, flags, s);
}

int32_t TxtCharAt(const std::string& text, int32_t index, uint32_t flags) {
  int64_t len = (int64_t)text.size();
  if (len == 0) return 0;
  int64_t i = index;
  if (flags & fndFromEnd) {
    i = len - 1 - i;
    // Counting back beyond the first byte answers the first byte, while a negative index with
    // fndFromEnd lands past the end and is an error.
    if (i < 0) i = 0;
  }
  if (i < 0 || i >= len) return txtOutOfRange;
  return (uint8_t)text[(size_t)i];
}

void TxtStripRun(std::string& text, int32_t position, uint8_t c, uint32_t flags) {
  int64_t len = (int64_t)text.size();
  bool backward = (flags & fndBackward) != 0;
  int64_t p = (backward && position < 0) ? len - 1 : position;
  if (p < 0 || p >= len) return;
  bool blanks = (flags & fndBlanks) != 0;
  auto inRun = [&](int64_t i) {
    uint8_t b = (uint8_t)text[(size_t)i];
    return b == c || (blanks && b <= 0x20);
  };
  if (backward) {
    int64_t s = p;
    while (s >= 0 && inRun(s)) --s;
    // s rests just before the run. For "ab  " stripped backward from -1, p is 3 and s is 1, so two
    // bytes go from position 2.
    text.erase((size_t)(s + 1), (size_t)(p - s));
  } else {
    int64_t e = p;
    while (e < len && inRun(e)) ++e;
    text.erase((size_t)p, (size_t)(e - p));
  }
}

// The first close is found, then the nearest open before it, which gives the innermost pair:
// "((a)b)" with "(" and ")" answers {1, 3, 2, 1}, the whole region's start and length, then the
// inner ones.
bool TxtFindEnclosed(const std::string& text, int32_t start, int32_t count,
                     const std::string& open, const std::string& close, TTxtEnclosed& region) {
  region = TTxtEnclosed{-1, -1, -1, -1};
  if (open.empty() || close.empty()) return false;
  TScanRegion r;
  if (ScanRegion((int32_t)text.size(), start, count, 0, r)) return false;
  const int32_t lastCandidate = r.first + r.n - 1;
  const int32_t openLen = (int32_t)open.size(), closeLen = (int32_t)close.size();
  // Opens that end at or before a passed-over close were already looked for.
  int32_t lowOpen = r.first;
  for (int32_t from = r.first; from <= lastCandidate;) {
    int32_t c = TxtFind(text, from, lastCandidate - from + 1, 0, close);
    if (c < 0) return false;
    // The open must end at or before the close, so this is its last possible start; it is negative
    // when the close comes too early.
    int32_t high = c - openLen;
    int32_t o = high >= lowOpen ? TxtFind(text, high, high - lowOpen + 1, fndBackward, open) : -1;
    if (o >= 0) {
      region = TTxtEnclosed{o, c + closeLen - o, o + openLen, c - o - openLen};
      return true;
    }
    // An open that starts after high stays a candidate for a later close.
    if (high + 1 > lowOpen) lowOpen = high + 1;
    from = c + closeLen;
  }
  return false;
}
