// Test texts written in UTF-8 source: the characters U+0080..U+00FF become
// their single bytes («NAME» gives AB .. BB, ÷ gives F7, § gives A7), the way
// the system's texts hold them.
#pragma once
#include <string>

inline std::string Ansi(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = (unsigned char)utf8[i];
    if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      unsigned char next = (unsigned char)utf8[i + 1];
      out += (char)(((c & 0x03) << 6) | (next & 0x3F));
      ++i;
    } else {
      out += (char)c;
    }
  }
  return out;
}
