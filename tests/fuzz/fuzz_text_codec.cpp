// Any bytes through the text conversions: UTF-8 comes back exactly when it was
// well formed, every output is well-formed UTF-8, and Windows-1252 text comes
// back byte for byte.
#include "StrutFuzz.h"
#include "TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text((const char*)data, size);
  std::string round = TxtFromUtf16(TxtToUtf16(text));
  FuzzCheck(TxtIsUtf8(round));
  FuzzCheck((round == text) == TxtIsUtf8(text));
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units += (char16_t)(data[i] | (data[i + 1] << 8));
  FuzzCheck(TxtIsUtf8(TxtFromUtf16(units)));
  std::string utf8 = TxtCp1252ToUtf8(text);
  FuzzCheck(TxtIsUtf8(utf8));
  std::string back;
  FuzzCheck(TxtUtf8ToCp1252(utf8, back) && back == text);
  return 0;
}
