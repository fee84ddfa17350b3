// The CRC-32 of zlib: the check value of "123456789", continuation over
// pieces cut at every place (the sixteen-byte steps and the byte tail), and
// the empty input.
#include <gtest/gtest.h>

#include <string>

#include "Crc32.h"

namespace {

TEST(Crc32, CheckValueAndPieces) {
  EXPECT_EQ(Crc32(0, "123456789", 9), 0xCBF43926u);
  // Long enough for two sixteen-byte steps: every table takes part.
  EXPECT_EQ(Crc32(0, "The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  EXPECT_EQ(Crc32(0, "", 0), 0u);
  std::string text;
  for (int i = 0; i < 100; ++i) text += (char)(i * 37 + 11);
  const uint32_t whole = Crc32(0, text.data(), text.size());
  for (size_t cut = 0; cut <= text.size(); ++cut)
    EXPECT_EQ(Crc32(Crc32(0, text.data(), cut), text.data() + cut, text.size() - cut), whole) << cut;
}

}  // namespace
