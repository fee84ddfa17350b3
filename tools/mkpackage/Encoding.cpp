// mkpackage: a script (or a text it reads from a file) as its author saved
// it becomes UTF-8, the form the package holds it in.
#include <cstdio>

#include "TextCodec.h"
#include "Check.h"

namespace {

// The length of the sequence a lead byte opens (0 for a byte that opens none).
size_t SequenceLength(uint8_t b) {
  return b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
}

// Whether a text holds a well-formed UTF-8 sequence of two or more bytes:
// one that is not UTF-8 as a whole but holds them was most likely meant as
// UTF-8 and broken by one byte.
bool HoldsUtf8Sequence(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    size_t n = SequenceLength((uint8_t)text[at]);
    if (n > 0 && at + n <= text.size() && TxtIsUtf8(text.substr(at, n))) return true;
  }
  return false;
}

// "byte 7 (0xE9)" of its line (into line): where the first byte that is not
// UTF-8 stands.
std::string BadByte(const std::string& text, size_t offset, int& line) {
  size_t column = 0;
  TxtLineAndColumn(text, offset, line, column);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", (unsigned)(uint8_t)text[offset]);
  return "byte " + std::to_string(column) + " (" + hex + ")";
}

}  // namespace

TTxtForm PkgDecodeText(std::string& text, const std::string& file, TPkgFindings& f) {
  TTxtForm form = TxtStoredForm(text);
  size_t bad = 0;
  int line = 0;
  if (form == formUtf8Bom) {
    text.erase(0, 3);
    if (!TxtIsUtf8(text, &bad)) {
      std::string where = BadByte(text, bad, line);
      PkgAdd(f, levelError, PkgAt(file, line),
             where + " is not UTF-8, though the file opens with the UTF-8 byte-order mark");
      text.insert(0, kUtf8Bom);  // nothing of it is used
    }
  } else if (form == formCp1252) {
    TxtIsUtf8(text, &bad);
    if (HoldsUtf8Sequence(text)) {
      std::string where = BadByte(text, bad, line);
      PkgAdd(f, levelWarning, PkgAt(file, line),
             "read as Windows-1252, since " + where +
                 " is not UTF-8; if the file is meant as UTF-8, mend that byte");
    }
    text = TxtCp1252ToUtf8(text);
    PkgAdd(f, levelNote, file, "read as Windows-1252 and converted to UTF-8");
  }
  return form;
}
