// Crc32: slicing by sixteen. The tables (16 KB) are computed at program
// start into zeroed memory rather than carried in the image: the filling is a
// plain function that writes the global array, which the compiler cannot
// evaluate at compile time into initialised data. Start-up runs before any
// thread exists, so every thread sees the finished tables.
#include "Crc32.h"

namespace {

const int kSlices = 16;

uint32_t g_tables[kSlices][256];

bool FillTables() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    g_tables[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (int s = 1; s < kSlices; ++s)
      g_tables[s][i] = (g_tables[s - 1][i] >> 8) ^ g_tables[0][g_tables[s - 1][i] & 0xFF];
  return true;
}

const bool g_filled = FillTables();

uint32_t Word(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t n) {
  const uint32_t(&t)[kSlices][256] = g_tables;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t c = ~crc;
  for (; n >= 16; n -= 16, p += 16) {
    uint32_t a = c ^ Word(p), b = Word(p + 4), d = Word(p + 8), e = Word(p + 12);
    c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
        t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
        t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
        t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
  }
  while (n--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return ~c;
}
