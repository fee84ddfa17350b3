// Checking BMP file images held in memory before any of their bytes is used.
#include <cstring>

#include "DcBmpUt.h"

namespace {
// Assembled byte by byte, so p needs no alignment and the result does not depend on the machine's
// byte order.
uint32_t U32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

const uint32_t fileHeaderSize = 14;
const uint32_t infoHeaderSize = 40;  // BITMAPINFOHEADER
const uint32_t biRgb = 0, biBitfields = 3;

bool KnownHeaderSize(uint32_t n) {
  // BITMAPINFOHEADER, the two Adobe extensions, BITMAPV4HEADER, BITMAPV5HEADER.
  return n == 40 || n == 52 || n == 56 || n == 108 || n == 124;
}

bool KnownBitCount(uint16_t n) {
  return n == 1 || n == 4 || n == 8 || n == 16 || n == 24 || n == 32;
}
}  // namespace

uint32_t BmpColourCount(uint16_t bitCount, uint32_t clrUsed) {
  if (clrUsed) return clrUsed;
  return bitCount <= 8 ? 1u << bitCount : 0;
}

bool BmpParseImage(const void* data, int32_t size, TBmpImageInfo& info) {
  // The caller's info stays zeroed unless every check passes; the fields are gathered in a local
  // copy that is handed over at the end.
  std::memset(&info, 0, sizeof info);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // These 54 bytes cover each fixed field read below, the last being clrUsed at bytes 46 to 49.
  if (!p || size < (int32_t)(fileHeaderSize + infoHeaderSize)) return false;
  if (p[0] != 'B' || p[1] != 'M') return false;
  const uint32_t total = (uint32_t)size;
  TBmpImageInfo in;
  std::memset(&in, 0, sizeof in);
  in.fileSize = U32(p + 2);
  in.pixelOffset = U32(p + 10);
  in.headerSize = U32(p + 14);
  if (!KnownHeaderSize(in.headerSize) || fileHeaderSize + in.headerSize > total) return false;
  const uint8_t* h = p + fileHeaderSize;
  int64_t width = (int32_t)U32(h + 4), height = (int32_t)U32(h + 8);
  uint16_t planes = U16(h + 12);
  in.bitCount = U16(h + 14);
  in.compression = U32(h + 16);
  uint32_t clrUsed = U32(h + 32);
  if (planes != 1 || !KnownBitCount(in.bitCount)) return false;
  if (width < 1 || width > bmpMaxSide || height == 0 || height < -bmpMaxSide ||
      height > bmpMaxSide)
    return false;
  in.width = (int32_t)width;
  in.topDown = height < 0;
  in.height = (int32_t)(height < 0 ? -height : height);
  // Run-length and embedded formats are not read; bit fields only where defined.
  bool fields = in.compression == biBitfields;
  if (in.compression != biRgb && !(fields && (in.bitCount == 16 || in.bitCount == 32)))
    return false;
  // The three masks follow a plain 40-byte header; longer headers hold them.
  in.tableOffset = fileHeaderSize + in.headerSize + (fields && in.headerSize == 40 ? 12 : 0);
  in.colours = BmpColourCount(in.bitCount, clrUsed);
  // A 4-bit image may declare 16 colours but not 17; images deeper than 8 bits may carry an
  // optional table of up to 256.
  if (in.colours > 256 || (in.bitCount <= 8 && in.colours > (1u << in.bitCount))) return false;
  if ((uint64_t)in.tableOffset + (uint64_t)in.colours * 4 > total) return false;
  // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, 16 bytes.
  uint64_t rowBytes = ((uint64_t)in.bitCount * (uint64_t)in.width + 31) / 32 * 4;
  uint64_t pixels = rowBytes * (uint64_t)in.height;
  // The first test keeps the subtraction in the second from wrapping below zero.
  if (in.pixelOffset > total || pixels > total - in.pixelOffset) return false;
  in.rowBytes = (uint32_t)rowBytes;
  info = in;
  return true;
}
