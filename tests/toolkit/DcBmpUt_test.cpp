// Checking BMP file images: sound images are described exactly, damaged ones
// are refused.
#include "DcBmpUt.h"

#include <gtest/gtest.h>

#include "BmpBytes.h"

namespace {

TBmpSpec Shape(int bitCount, int width, int height, size_t colours = 0) {
  TBmpSpec s;
  s.bitCount = bitCount;
  s.width = width;
  s.height = height;
  for (size_t i = 0; i < colours; i++) s.table.push_back((uint32_t)(i * 0x010101));
  return s;
}

TEST(DcBmpUtTest, SoundImagesAreDescribed) {
  struct {
    TBmpSpec shape;
    uint32_t colours, rowBytes;
  } cases[] = {
      {Shape(1, 9, 3, 2), 2, 4},      {Shape(4, 5, -2, 16), 16, 4},  {Shape(8, 3, 4, 256), 256, 4},
      {Shape(8, 3, 4, 7), 7, 4},      {Shape(24, 5, -5), 0, 16},     {Shape(32, 2, 2), 0, 8},
      {Shape(16, 3, 1), 0, 8},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.shape.bitCount);
    std::vector<uint8_t> b = MakeBmp(c.shape);
    TBmpImageInfo info;
    ASSERT_TRUE(BmpParseImage(b.data(), (int32_t)b.size(), info));
    EXPECT_EQ(info.fileSize, b.size());
    EXPECT_EQ(info.width, c.shape.width);
    EXPECT_EQ(info.height, std::abs(c.shape.height));
    EXPECT_EQ(info.topDown, c.shape.height < 0);
    EXPECT_EQ(info.colours, c.colours);
    EXPECT_EQ(info.rowBytes, c.rowBytes);
    EXPECT_EQ(info.pixelOffset, 54 + 4 * c.shape.table.size());
  }
  // A 256-colour image without a colour count has the full table; bit fields
  // after a plain header and inside a version 5 header.
  TBmpSpec s = Shape(8, 2, 2, 256);
  std::vector<uint8_t> b = MakeBmp(s);
  BmpPut32(b, 46, 0);
  TBmpImageInfo info;
  ASSERT_TRUE(BmpParseImage(b.data(), (int32_t)b.size(), info));
  EXPECT_EQ(info.colours, 256u);
  s = Shape(32, 2, 2);
  s.compression = 3;
  b = MakeBmp(s);
  ASSERT_TRUE(BmpParseImage(b.data(), (int32_t)b.size(), info));
  EXPECT_EQ(info.tableOffset, 14u + 40 + 12);
  s.headerSize = 124;
  b = MakeBmp(s);
  ASSERT_TRUE(BmpParseImage(b.data(), (int32_t)b.size(), info));
  EXPECT_EQ(info.tableOffset, 14u + 124);
  // A file size field that does not match is passed on as it is.
  BmpPut32(b, 2, 7);
  ASSERT_TRUE(BmpParseImage(b.data(), (int32_t)b.size(), info));
  EXPECT_EQ(info.fileSize, 7u);
}

// A sound 4-bit image of 6 x 3 pixels with 16 colours: 54 + 64 + 12 bytes.
std::vector<uint8_t> Sound() { return MakeBmp(Shape(4, 6, 3, 16)); }

TEST(DcBmpUtTest, DamagedImagesAreRefused) {
  struct {
    const char* what;
    size_t at;       // where to write value (SIZE_MAX: nothing)
    uint32_t value;
    int bytes;       // 4, 2 or 1
    int cut;         // bytes taken off the end
  } cases[] = {
      {"one byte short", SIZE_MAX, 0, 0, 1},
      {"only the file header", SIZE_MAX, 0, 0, 130 - 14},
      {"header cut", SIZE_MAX, 0, 0, 130 - 50},
      {"colour table cut", SIZE_MAX, 0, 0, 130 - 100},
      {"not BM", 0, 'B' | 'A' << 8, 2, 0},
      {"pixel offset beyond the end", 10, 131, 4, 0},
      {"pixel offset wraps", 10, 0xFFFFFFF0u, 4, 0},
      {"core header", 14, 12, 4, 0},
      {"header size 0", 14, 0, 4, 0},
      {"header larger than the data", 14, 124, 4, 0},
      {"header size huge", 14, 0xFFFFFFFFu, 4, 0},
      {"width 0", 18, 0, 4, 0},
      {"negative width", 18, (uint32_t)-6, 4, 0},
      {"width larger than the rows", 18, 7000, 4, 0},
      {"width beyond the limit", 18, 0x7FFFFFFF, 4, 0},
      {"height 0", 22, 0, 4, 0},
      {"height taller than the data", 22, 4, 4, 0},
      {"height most negative", 22, 0x80000000u, 4, 0},
      {"width x height overflows", 18, 0x40000001, 4, 0},
      {"two planes", 26, 2, 2, 0},
      {"3 bits per pixel", 28, 3, 2, 0},
      {"64 bits per pixel", 28, 64, 2, 0},
      {"run-length coded", 30, 2, 4, 0},
      {"bit fields on 4 bits", 30, 3, 4, 0},
      {"embedded JPEG", 30, 4, 4, 0},
      {"more colours than 4 bits", 46, 17, 4, 0},
      {"colour count huge", 46, 0x40000000, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = Sound();
    ASSERT_EQ(b.size(), 130u);
    if (c.bytes == 4) BmpPut32(b, c.at, c.value);
    if (c.bytes == 2) BmpPut16(b, c.at, (uint16_t)c.value);
    b.resize(b.size() - c.cut);
    TBmpImageInfo info;
    info.width = 99;
    EXPECT_FALSE(BmpParseImage(b.data(), (int32_t)b.size(), info));
    EXPECT_EQ(info.width, 0);
  }
  // Sizes that overflow on their own and with the image around them.
  TBmpSpec big = Shape(32, 1, 1);
  std::vector<uint8_t> b = MakeBmp(big);
  BmpPut32(b, 18, 32767);
  BmpPut32(b, 22, (uint32_t)-32767);
  TBmpImageInfo info;
  EXPECT_FALSE(BmpParseImage(b.data(), (int32_t)b.size(), info));
  EXPECT_FALSE(BmpParseImage(nullptr, 130, info));
  EXPECT_FALSE(BmpParseImage(b.data(), -1, info));
  // 24 bits with a lying colour count beyond the data.
  b = MakeBmp(Shape(24, 2, 2));
  BmpPut32(b, 46, 200);
  EXPECT_FALSE(BmpParseImage(b.data(), (int32_t)b.size(), info));
}

}  // namespace
