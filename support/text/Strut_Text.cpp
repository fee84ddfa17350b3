// Plain edits of texts by 0-based positions, and texts made from buffers and integers.
#include <cstring>

#include "Strut.h"

// A negative count copies to the end, and a larger one is cut there: "abcdef" from 4 with count 10
// gives "ef". A start outside the text gives an empty result.
std::string TxtCopy(const std::string& text, int32_t start, int32_t count) {
  int64_t len = (int64_t)text.size();
  if (start < 0 || start >= len || count == 0) return std::string();
  int64_t n = count < 0 ? len - start : (int64_t)count;
  if (n > len - start) n = len - start;
  return text.substr((size_t)start, (size_t)n);
}

void TxtInsert(std::string& text, const std::string& piece, int32_t position) {
  if (piece.empty()) return;
  // Any position outside the text appends, which TxtAppend uses by passing -1.
  if (position < 0 || (size_t)position >= text.size()) {
    text += piece;
  } else {
    text.insert((size_t)position, piece);
  }
}

void TxtAppend(std::string& text, const std::string& piece) { TxtInsert(text, piece, -1); }

void TxtDelete(std::string& text, int32_t start, int32_t count) {
  int64_t len = (int64_t)text.size();
  if (start < 0 || start >= len || count == 0) return;
  int64_t n = count < 0 ? len - start : (int64_t)count;
  if (n > len - start) n = len - start;
  text.erase((size_t)start, (size_t)n);
}

void TxtReplace(std::string& text, const std::string& piece, int32_t start, int32_t count) {
  // Deleting first keeps start valid for the insertion. If the deletion reaches the end, the piece
  // is appended: "abcdef" with "XY" at 4 for 9 becomes "abcdXY". A negative start deletes nothing
  // and appends.
  if (start >= 0) TxtDelete(text, start, count);
  TxtInsert(text, piece, start);
}

void TxtTrimSpaces(std::string& text) {
  size_t b = text.find_first_not_of(' ');
  // Empty or all-space text must leave here, since substr would throw on npos.
  if (b == std::string::npos) {
    text.clear();
    return;
  }
  size_t e = text.find_last_not_of(' ');
  text = text.substr(b, e - b + 1);
}

void TxtFromBuf(std::string& text, const void* buffer, int32_t count) {
  if (!buffer || count <= 0) {
    text.clear();
    return;
  }
  // Zero bytes are kept, unlike in TxtFromPChar, which stops at the first.
  text.assign(static_cast<const char*>(buffer), (size_t)count);
}

void TxtFromPChar(std::string& text, const char* buffer) {
  if (!buffer) {
    text.clear();
    return;
  }
  text.assign(buffer, std::strlen(buffer));
}

void TxtMakeZeroed(std::string& text, int32_t n) { text.assign(n < 0 ? 0 : (size_t)n, '\0'); }

std::string TxtFromInt(int32_t value) {
  std::string text;
  if (value < 0) text += '-';
  // Negating in unsigned 64 bits also handles the lowest value, giving 2147483648, where an
  // int32_t negation would overflow.
  TxtAppendDecimal(text, value < 0 ? 0 - (uint64_t)(int64_t)value : (uint64_t)value);
  return text;
}
