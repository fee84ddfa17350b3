// Reads keys and sections of arbitrary texts with arbitrary names and
// descriptors: every located offset lies inside the text, and a read value
// never holds more than the stored bytes (plus join texts) allow.
#include "StrutFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TTxtKeyFmt fmt = FuzzKeyFmt(in);
  std::string section = in.ConsumeRandomLengthString(16);
  std::string key = in.ConsumeRandomLengthString(16);
  std::string text = in.ConsumeRemainingBytesAsString();

  TTxtKeyPos pos = TxtLocateKey(text, section, key, fmt);
  FuzzCheckKeyPos(pos, text);
  std::string value = TxtReadKey(text, section, key, fmt);
  if (key.empty()) {
    FuzzCheck(value == (pos.bodyStart >= 0 ? text.substr(pos.bodyStart, pos.bodyLen) : ""));
  } else if (pos.valueStart < 0) {
    FuzzCheck(value.empty());
  } else if (!(fmt.flags & keyContinue) ||
             ((fmt.flags & keyKeepBreaks) && !(fmt.flags & keyStripLead) &&
              TxtFmtJoin(fmt) == std::string(1, (char)fmt.continuation))) {
    FuzzCheck(value == text.substr(pos.valueStart, pos.valueLen));
  } else {
    // Each continuation line gives up at least its continuation byte for a
    // join text of at most two bytes.
    FuzzCheck(value.size() <= (size_t)pos.valueLen * 2 + 2);
  }
  return 0;
}
