// mkpackage: a script (or a text it reads from a file) saved in UTF-8 becomes
// Windows-1252, the code page the setup program reads it in, where every
// character fits.
#include <cstdio>

#include "mkpackage_Check.h"

namespace {

// Bytes 0x80 to 0x9F of Windows-1252 and the characters they hold (0: none).
const uint16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int CodePageByte(uint32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return (int)c;
  for (int i = 0; i < 32; ++i)
    if (k1252High[i] == c) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at text[at] into c; answers its length, 0 (c
// unchanged) when the bytes there are no well-formed sequence.
size_t Decode(const std::string& text, size_t at, uint32_t& c) {
  uint8_t b = (uint8_t)text[at];
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  uint32_t v = n == 1 ? b : b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    uint8_t t = (uint8_t)text[at + i];
    if ((t & 0xC0) != 0x80) return 0;
    v = (v << 6) | (t & 0x3F);
  }
  static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kLeast[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  c = v;
  return n;
}

// A text is UTF-8 when it opens with the byte-order mark, or when it holds
// bytes above 0x7F and all of them form well-formed sequences (a Windows-1252
// script with its 0xF7 0xF7 field ends never does).
bool IsUtf8(const std::string& text, bool& bom) {
  bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (bom) return true;
  bool wide = false;
  for (size_t at = 0; at < text.size();) {
    uint32_t c;
    size_t n = Decode(text, at, c);
    if (n == 0) return false;
    wide = wide || n > 1;
    at += n;
  }
  return wide;
}

std::string CodePoint(uint32_t c) {
  char s[16];
  std::snprintf(s, sizeof s, "U+%04X", (unsigned)c);
  return s;
}

}  // namespace

TPkgEncoding PkgToCodePage(std::string& text, const std::string& file, TPkgFindings& f) {
  bool bom = false;
  if (!IsUtf8(text, bom)) return encodingAnsi;
  std::string out;
  out.reserve(text.size());
  int line = 1;
  bool fits = true;
  for (size_t at = bom ? 3 : 0; at < text.size();) {
    uint32_t c = 0xFFFD;
    size_t n = Decode(text, at, c);
    if (n == 0) n = 1;  // only after a byte-order mark: kept as it is
    int b = CodePageByte(c);
    if (b < 0 && n > 1) {
      PkgAdd(f, levelError, PkgAt(file, line),
             "the character " + CodePoint(c) + " \"" + text.substr(at, n) +
                 "\" has no place in the Windows-1252 code page the setup program reads");
      fits = false;
    }
    out += n == 1 ? text[at] : (char)b;
    // A line ends at its LF byte, never at what a byte kept as it is held.
    if (text[at] == '\n') ++line;
    at += n;
  }
  if (fits) {
    PkgAdd(f, levelNote, file, "converted from UTF-8 to the Windows-1252 code page");
    text = out;
  }
  return encodingUtf8;
}
