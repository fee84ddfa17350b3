// Where the package behind a program image ends: at the file's end, or at a
// certificate table that the PE header's security directory names and that
// runs exactly to the file's end; any other table is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PackSignature.h"

namespace {

// A PE head: "MZ", e_lfanew at 0x3C, "PE\0\0", a COFF header and an optional
// header of the magic given, with its data directories.
std::string PeHead(uint16_t magic, uint32_t directories, uint32_t certOffset, uint32_t certSize) {
  std::string h(1024, '\0');
  h[0] = 'M';
  h[1] = 'Z';
  const uint32_t pe = 0x80;
  std::memcpy(&h[0x3C], &pe, 4);
  std::memcpy(&h[pe], "PE\0\0", 4);
  const size_t opt = pe + 24;
  std::memcpy(&h[opt], &magic, 2);
  const size_t dirs = opt + (magic == 0x20B ? 112 : 96);
  std::memcpy(&h[dirs - 4], &directories, 4);
  std::memcpy(&h[dirs + 32], &certOffset, 4);
  std::memcpy(&h[dirs + 36], &certSize, 4);
  return h;
}

TEST(PackSignedEnd, TheTableMustEndTheFile) {
  struct {
    const char* what;
    std::string head;
    uint64_t fileSize;
    bool ok;
    uint64_t end;
  } cases[] = {
      {"no PE image", std::string(100, 'x'), 5000, true, 5000},
      {"no table", PeHead(0x10B, 16, 0, 0), 5000, true, 5000},
      {"a table at the end", PeHead(0x10B, 16, 4000, 1000), 5000, true, 4000},
      {"PE32+ with a table at the end", PeHead(0x20B, 16, 4096, 904), 5000, true, 4096},
      {"bytes behind the table", PeHead(0x10B, 16, 4000, 999), 5000, false, 0},
      {"a table past the end", PeHead(0x10B, 16, 4000, 1001), 5000, false, 0},
      {"a table beyond the file", PeHead(0x10B, 16, 6000, 10), 5000, false, 0},
      {"a size without an offset", PeHead(0x10B, 16, 0, 10), 5000, false, 0},
      {"too few directories to have one", PeHead(0x10B, 4, 4000, 1000), 5000, true, 5000},
      {"a head cut before the directory", PeHead(0x10B, 16, 4000, 1000).substr(0, 0x80 + 24 + 96 + 20), 5000,
       true, 5000},
  };
  for (const auto& c : cases) {
    uint64_t end = 0;
    EXPECT_EQ(PackSignedEnd((const uint8_t*)c.head.data(), c.head.size(), c.fileSize, end), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(end, c.end) << c.what;
    }
  }
}

}  // namespace
