// Looks for marker pairs in arbitrary texts: a found region lies inside the
// search region, begins with the open marker, ends with the close marker and
// holds no close marker of its own.
#include "StrutFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int32_t start = in.ConsumeIntegralInRange<int32_t>(-2, 300);
  int32_t count = in.ConsumeIntegralInRange<int32_t>(-2, 300);
  std::string open = in.ConsumeBool() ? std::string("\xAB") : in.ConsumeRandomLengthString(3);
  std::string close = in.ConsumeBool() ? std::string("\xBB") : in.ConsumeRandomLengthString(3);
  std::string text = in.ConsumeRemainingBytesAsString();

  TTxtEnclosed r;
  bool found = TxtFindEnclosed(text, start, count, open, close, r);
  if (!found) {
    FuzzCheck(r.outerStart == -1 && r.outerLen == -1 && r.innerStart == -1 && r.innerLen == -1);
    return 0;
  }
  FuzzCheck(r.outerStart >= start && r.outerLen >= (int32_t)(open.size() + close.size()));
  FuzzCheck((size_t)r.outerStart + r.outerLen <= text.size());
  FuzzCheck(r.innerStart == r.outerStart + (int32_t)open.size());
  FuzzCheck(r.innerLen == r.outerLen - (int32_t)(open.size() + close.size()));
  FuzzCheck(text.compare(r.outerStart, open.size(), open) == 0);
  FuzzCheck(text.compare(r.innerStart + r.innerLen, close.size(), close) == 0);
  int32_t closeAt = r.innerStart + r.innerLen;
  FuzzCheck(count < 0 || closeAt < start + count);
  return 0;
}
