// Builds BMP file images in memory for the bitmap tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// Turns a description of a picture into the bytes of a complete BMP file, with no file or GDI
// involved. A test fills in the spec and MakeBmp lays out headers, optional masks, colour table
// and rows in one zero-filled buffer, asking the pixel callback once per pixel. The callback sees
// screen coordinates, so it need not know the row order in the file.
struct TBmpSpec {
  int bitCount = 24;
  int width = 1;
  int height = 1;        // negative: a top-down image
  uint32_t headerSize = 40;
  uint32_t compression = 0;
  std::vector<uint32_t> table;  // colour table entries 0x00RRGGBB
  // Pixel at (x, y), y = 0 being the top row on screen: a colour index for up
  // to 8 bits, 0x00RRGGBB above.
  std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

inline void BmpPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}
inline void BmpPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}

inline std::vector<uint8_t> MakeBmp(const TBmpSpec& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, giving 103 / 32 * 4 =
  // 12 bytes for 9 bytes of colour.
  const size_t rowBytes = ((size_t)s.bitCount * s.width + 31) / 32 * 4;
  // Only a 40-byte header needs extra room for the masks; a longer one holds them itself, at the
  // same file position 54.
  const size_t masks = (s.compression == 3 && s.headerSize == 40) ? 12 : 0;
  const size_t offset = 14 + s.headerSize + masks + s.table.size() * 4;
  std::vector<uint8_t> b(offset + rowBytes * rows, 0);
  b[0] = 'B';
  b[1] = 'M';
  BmpPut32(b, 2, (uint32_t)b.size());
  BmpPut32(b, 10, (uint32_t)offset);
  BmpPut32(b, 14, s.headerSize);
  BmpPut32(b, 18, (uint32_t)s.width);
  BmpPut32(b, 22, (uint32_t)s.height);
  BmpPut16(b, 26, 1);
  BmpPut16(b, 28, (uint16_t)s.bitCount);
  BmpPut32(b, 30, s.compression);
  BmpPut32(b, 34, (uint32_t)(rowBytes * rows));
  BmpPut32(b, 46, (uint32_t)s.table.size());
  if (s.compression == 3) {
    // Masks of 0x00RRGGBB pixels (32 bits) or 5-6-5 (16 bits).
    const uint32_t m32[3] = {0xFF0000, 0x00FF00, 0x0000FF}, m16[3] = {0xF800, 0x07E0, 0x001F};
    const uint32_t* m = s.bitCount == 32 ? m32 : m16;
    for (int i = 0; i < 3; i++) BmpPut32(b, 14 + 40 + 4 * i, m[i]);
  }
  for (size_t i = 0; i < s.table.size(); i++)
    BmpPut32(b, 14 + s.headerSize + masks + 4 * i, s.table[i]);
  for (int y = 0; y < rows; y++) {
    // A positive height stores the bottom row first: of 3 rows, y = 0 goes to file row 2.
    int fileRow = s.height < 0 ? y : rows - 1 - y;
    uint8_t* row = &b[offset + rowBytes * fileRow];
    for (int x = 0; x < s.width; x++) {
      uint32_t v = s.pixel(x, y);
      switch (s.bitCount) {
        // The leftmost pixel takes the highest bit; OR-ing relies on the buffer starting at zero.
        case 1: row[x / 8] |= (uint8_t)((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= (uint8_t)((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = (uint8_t)v; break;
        case 16: {
          // 5-6-5 to match the masks: 0xFF8000 becomes 0xFC00, while the 5-5-5 form below gives
          // 0x7E00.
          uint16_t p = (uint16_t)((((v >> 19) & 31) << 11) | (((v >> 10) & 63) << 5) | ((v >> 3) & 31));
          if (s.compression != 3) p = (uint16_t)((((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31));
          row[2 * x] = (uint8_t)p;
          row[2 * x + 1] = (uint8_t)(p >> 8);
          break;
        }
        case 24:
          row[3 * x] = (uint8_t)v;
          row[3 * x + 1] = (uint8_t)(v >> 8);
          row[3 * x + 2] = (uint8_t)(v >> 16);
          break;
        case 32: BmpPut32(b, (size_t)(row - b.data()) + 4 * x, v); break;
      }
    }
  }
  return b;
}
