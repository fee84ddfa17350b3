// BMP file images of any bytes: the checker must never claim bytes that are
// not there. Every byte it vouches for is read, so a wrong claim is an
// out-of-bounds read that the sanitizer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DcBmpUt.h"

namespace {
// The sum of the vouched-for bytes ends here, so that none of the reads can
// be left out.
volatile uint32_t gSink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  // A copy of exactly size bytes, so that reading past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  TBmpImageInfo info;
  if (!BmpParseImage(bytes.data(), (int32_t)bytes.size(), info)) return 0;
  uint32_t sum = 0;
  const uint8_t* p = bytes.data();
  for (uint32_t i = 0; i < 14 + info.headerSize; i++) sum += p[i];
  for (uint32_t i = 0; i < info.colours * 4; i++) sum += p[info.tableOffset + i];
  uint64_t pixels = (uint64_t)info.rowBytes * (uint64_t)info.height;
  for (uint64_t i = 0; i < pixels; i++) sum += p[info.pixelOffset + i];
  gSink = sum;
  if (info.width < 1 || info.height < 1 || info.width > bmpMaxSide || info.height > bmpMaxSide)
    std::abort();
  if (info.rowBytes < (uint64_t)info.width * info.bitCount / 8) std::abort();
  return 0;
}
