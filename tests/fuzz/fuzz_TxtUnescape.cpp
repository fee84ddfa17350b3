// Decodes escapes in arbitrary regions of arbitrary texts: the bytes outside
// the region never change and no escape makes the text longer.
#include "StrutFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int32_t start = in.ConsumeIntegralInRange<int32_t>(-2, 300);
  int32_t count = in.ConsumeIntegralInRange<int32_t>(-2, 300);
  uint32_t flags = in.ConsumeBool() ? escCrLf : 0;
  uint8_t esc = in.ConsumeBool() ? '|' : in.ConsumeIntegral<uint8_t>();
  std::string text = in.ConsumeRemainingBytesAsString();

  std::string t = text;
  TxtUnescape(t, start, count, flags, esc);
  FuzzCheck(t.size() <= text.size());
  if (start < 0 || (size_t)start >= text.size()) {
    FuzzCheck(t == text);
    return 0;
  }
  size_t end = (count < 0 || (size_t)count > text.size() - start) ? text.size() : start + count;
  size_t tail = text.size() - end;
  FuzzCheck(t.compare(0, start, text, 0, start) == 0);
  FuzzCheck(t.compare(t.size() - tail, tail, text, end, tail) == 0);
  return 0;
}
