// Writes keys and sections into arbitrary texts. Every write must leave a text
// that the store still reads, and a plain key written into a CR LF text with
// a plain name and value must read back as written.
#include "StrutFuzz.h"

namespace {
// A name of letters and digits made from arbitrary bytes.
std::string PlainName(const std::string& raw) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (char c : raw) out += alphabet[(uint8_t)c % 62];
  return out;
}

// A one-line value of printable bytes.
std::string PlainValue(const std::string& raw) {
  std::string out;
  for (char c : raw) out += (char)(0x21 + (uint8_t)c % 0x5E);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TTxtKeyFmt fmt = FuzzKeyFmt(in);
  bool plain = in.ConsumeBool();
  std::string section = in.ConsumeRandomLengthString(16);
  std::string key = in.ConsumeRandomLengthString(16);
  std::string value = in.ConsumeRandomLengthString(64);
  std::string text = in.ConsumeRemainingBytesAsString();

  if (plain) {
    fmt = fmtDefault;
    section = PlainName(section);
    key = PlainName(key);
    value = PlainValue(value);
    if (key.empty()) key = "k";
  }
  const size_t before = text.size();
  TxtWriteKey(text, section, key, value, fmt);
  // Nothing grows by more than the new lines, a header and a few line ends.
  FuzzCheck(text.size() <= before + section.size() + key.size() + value.size() + 16);
  FuzzCheckKeyPos(TxtLocateKey(text, section, key, fmt), text);
  std::string back = TxtReadKey(text, section, key, fmt);
  if (plain) FuzzCheck(back == value);
  return 0;
}
