// TextCodec: UTF-8, UTF-16 and Windows-1252.
#include "TextCodec.h"

namespace {

// The characters of Windows-1252's bytes 0x80-0x9F; 0 where the byte is
// undefined (it then stands for the C1 control of its own number).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// True for bytes 0x80 to 0xBF, whose low six bits carry data.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the sequence at text[pos] and its length in bytes; length
// 0 when the sequence is not well formed (the caller takes one byte as bad).
char32_t DecodeAt(const std::string& text, size_t pos, size_t& length) {
  // Length stays 0 through each early return and is set once the whole sequence has passed. The
  // caller must give a pos inside the text.
  length = 0;
  unsigned char c = text[pos];
  if (c < 0x80) {
    length = 1;
    return c;
  }
  size_t need;
  char32_t cp, min;
  if ((c & 0xE0) == 0xC0) {
    need = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 4, cp = c & 0x07, min = 0x10000;
  } else {
    // A continuation byte or one from 0xF8 up cannot begin a sequence.
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() - pos < need) return 0;
  for (size_t i = 1; i < need; ++i) {
    unsigned char k = text[pos + i];
    if (!IsContinuation(k)) return 0;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (k & 0x3F);
  }
  // The minimum refuses overlong forms, such as C0 80 for 0. Surrogates and values above 0x10FFFF
  // are refused too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  length = need;
  return cp;
}

// Nothing is checked here, so callers must pass a code point of at most 0x10FFFF that is no
// surrogate. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Empty text counts as valid. The offset is written on failure alone, so it keeps its old value
// when the answer is true.
bool TxtIsUtf8(const std::string& text, size_t* badOffset) {
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    DecodeAt(text, pos, length);
    if (length == 0) {
      if (badOffset) *badOffset = pos;
      return false;
    }
  }
  return true;
}

std::u16string TxtToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    size_t length = 0;
    char32_t cp = DecodeAt(utf8, pos, length);
    // One byte is skipped per failure, so a cut-off E2 82 gives two replacement characters and
    // decoding resumes at the next byte.
    if (length == 0) cp = kReplacementChar, length = 1;
    pos += length;
    if (cp >= 0x10000) {
      // The 20 bits left are split into two halves: U+1F600 leaves 0xF600, which gives D83D and
      // DE00.
      cp -= 0x10000;
      out += (char16_t)(0xD800 | (cp >> 10));
      out += (char16_t)(0xDC00 | (cp & 0x3FF));
    } else {
      out += (char16_t)cp;
    }
  }
  return out;
}

std::string TxtFromUtf16(const char16_t* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t cp = text[i];
    // A high surrogate joins the next unit when that is a low one, and the extra step of i
    // consumes both. Surrogates without a partner fall to the branch below.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacementChar;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string TxtCp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    char32_t cp = c;
    // Byte 0x80 becomes U+20AC, while 0x81 has no table entry and stays U+0081, so the conversion
    // cannot fail.
    if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

// Input shorter than three bytes compares as unequal, without an error.
bool TxtHasUtf8Bom(const std::string& bytes) { return bytes.compare(0, 3, kUtf8Bom) == 0; }

TTxtForm TxtStoredForm(const std::string& bytes) {
  // The mark decides before the content is examined, so marked bytes get this form even if the
  // rest is not valid UTF-8. Plain ASCII is reported as formUtf8.
  if (TxtHasUtf8Bom(bytes)) return formUtf8Bom;
  return TxtIsUtf8(bytes) ? formUtf8 : formCp1252;
}

std::string TxtStoredToUtf8(const std::string& bytes, bool utf8) {
  // The caller's flag is taken as given: without it, a mark at the front is converted like other
  // bytes.
  if (!utf8) return TxtCp1252ToUtf8(bytes);
  return TxtHasUtf8Bom(bytes) ? bytes.substr(3) : bytes;
}

void TxtLineAndColumn(const std::string& bytes, size_t offset, int& line, size_t& column) {
  line = 1;
  size_t lineStart = 0;
  for (size_t at = bytes.find('\n'); at != std::string::npos && at < offset; at = bytes.find('\n', at + 1)) {
    ++line;
    lineStart = at + 1;
  }
  column = offset - lineStart + 1;
}

// Answers false at the first malformed sequence or character without a byte, and out is then
// unchanged because the result is swapped in at the end.
bool TxtUtf8ToCp1252(const std::string& text, std::string& out) {
  std::string result;
  result.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 0;
    char32_t cp = DecodeAt(text, pos, length);
    if (length == 0) return false;
    pos += length;
    int byte = -1;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      byte = (int)cp;
    } else {
      // The table is searched backward from character to byte: U+20AC gives 0x80. An undefined
      // slot matches the control of its own number, so U+0081 gives 0x81 but U+0080 fails.
      for (int i = 0; i < 32 && byte < 0; ++i)
        if (kCp1252High[i] != 0 ? kCp1252High[i] == cp : cp == (char32_t)(0x80 + i)) byte = 0x80 + i;
    }
    if (byte < 0) return false;
    result += (char)byte;
  }
  out.swap(result);
  return true;
}

#ifdef _WIN32

#include <windows.h>

// The pointer casts between the two types below depend on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

std::wstring TxtWide(const std::string& utf8) {
  // Text that is not valid UTF-8 is read as Windows-1252 as a whole, so no replacement characters
  // arise.
  std::u16string wide = TxtToUtf16(TxtIsUtf8(utf8) ? utf8 : TxtCp1252ToUtf8(utf8));
  return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

std::string TxtUtf8(const wchar_t* text, size_t length) {
  return TxtFromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

std::string TxtUtf8(const wchar_t* text) {
  if (!text) return std::string();
  size_t length = 0;
  while (text[length]) ++length;
  return TxtUtf8(text, length);
}

std::wstring TxtAnsiToWide(const std::string& ansi) {
  if (ansi.empty()) return std::wstring();
  // The first call measures and the second fills. With an explicit length no terminating zero is
  // counted, and empty input left earlier because the call fails on length 0.
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide((size_t)n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), &wide[0], n);
  return wide;
}

std::string TxtWideToAnsi(const wchar_t* text, size_t length) {
  if (!text || length == 0) return std::string();
  // Characters the ANSI code page lacks are replaced by the system's default character, so the way
  // back may not restore the text.
  int n = WideCharToMultiByte(CP_ACP, 0, text, (int)length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string ansi((size_t)n, '\0');
  WideCharToMultiByte(CP_ACP, 0, text, (int)length, &ansi[0], n, nullptr, nullptr);
  return ansi;
}

#endif
