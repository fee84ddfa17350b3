// Escape sequences in texts, and shortening of paths for display.
#include <vector>

#include "Strut.h"

namespace {
int DigitValue(uint8_t c, uint32_t base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d;
}

// Reads the digits at [i, end) as one number (modulo 2^32); moves i past them.
// Answers whether there was at least one digit.
bool ReadNumber(const std::string& text, size_t& i, size_t end, uint32_t base, uint32_t& value) {
  size_t from = i;
  value = 0;
  int d;
  while (i < end && (d = DigitValue((uint8_t)text[i], base)) >= 0) {
    value = value * base + (uint32_t)d;
    ++i;
  }
  return i > from;
}

// The byte a one-letter escape stands for, or -1 for letters that are no escape.
int SimpleEscape(uint8_t c, uint8_t esc) {
  if (c == esc) return c;
  switch (c) {
    case 'a': return 0x07;
    case 'b': return 0x08;
    case 'f': return 0x0C;
    case 'n': return 0x0A;
    case 'r': return 0x0D;
    case 't': return 0x09;
    case 'v': return 0x0B;
    case '\'': case '"': case '?': return c;
    default: return -1;
  }
}
}  // namespace

void TxtUnescape(std::string& text, int32_t start, int32_t count, uint32_t flags, uint8_t esc) {
  if (start < 0 || (size_t)start >= text.size()) return;
  size_t end = text.size();
  if (count >= 0 && (size_t)count < end - (size_t)start) end = (size_t)start + (size_t)count;
  std::string out;
  out.reserve(end - (size_t)start);
  size_t i = (size_t)start;
  while (i < end) {
    uint8_t c = (uint8_t)text[i];
    if (c != esc || i + 1 >= end) {
      out += (char)c;
      ++i;
      continue;
    }
    uint8_t n = (uint8_t)text[i + 1];
    i += 2;
    if ((n == 'n' || n == 'r') && (flags & escCrLf) && n != esc) {
      out += "\r\n";
    } else if (int b = SimpleEscape(n, esc); b >= 0) {
      out += (char)b;
    } else if (n == 'x' || n == 'X' || n == '#') {
      uint32_t value;
      if (ReadNumber(text, i, end, n == '#' ? 10 : 16, value)) out += (char)(uint8_t)value;
    } else {
      out += (char)esc;
      out += (char)n;
    }
  }
  text.replace((size_t)start, end - (size_t)start, out);
}

namespace {
// first + kept names + "\..." + kept names + last, mode 0 removing from the
// left end of the folder names, any other mode from the right end.
std::string ShortenedPath(const std::vector<std::string>& parts, size_t removed, int32_t mode) {
  size_t names = parts.size() - 2;
  size_t cutFrom = mode == 0 ? 1 : 1 + names - removed;  // first removed index
  std::string out = parts[0];
  for (size_t k = 1; k < cutFrom; ++k) out += "\\" + parts[k];
  out += "\\...";
  for (size_t k = cutFrom + removed; k < parts.size(); ++k) out += "\\" + parts[k];
  return out;
}
}  // namespace

int32_t TxtShortenPath(std::string& path, int32_t maxLen, int32_t mode) {
  if ((int64_t)path.size() <= (int64_t)maxLen) return -1;
  std::vector<std::string> parts;
  for (size_t s = 0;;) {
    size_t p = path.find('\\', s);
    parts.push_back(path.substr(s, p == std::string::npos ? std::string::npos : p - s));
    if (p == std::string::npos) break;
    s = p + 1;
  }
  if (parts.size() < 3) return 0;
  size_t names = parts.size() - 2;
  for (size_t removed = 1;; ++removed) {
    std::string candidate = ShortenedPath(parts, removed, mode);
    if (removed == names || (int64_t)candidate.size() <= (int64_t)maxLen) {
      path.swap(candidate);
      return (int32_t)removed;
    }
  }
}
