// Bitmaps in memory DCs: creating, resizing, loading BMP images of every depth
// in both row orders, masks of a transparent colour, palettes and bad bytes.
#include "DcBmpUt.h"

#include <gtest/gtest.h>

#include "BmpBytes.h"
#include "DibCanvas.h"
#include "Dcout.h"

namespace {

const COLORREF kBack = 0x00FF00;  // green

// RGBQUAD table value 0x00RRGGBB of a COLORREF.
uint32_t Quad(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// The image drawn by every depth: a 7 x 3 picture with distinct rows and
// columns. Colours: r red, b blue, w white, k black.
const char* const kPicture[3] = {"rbwkrbw", "kkkkrrr", "wbwbwbw"};
COLORREF ColourOf(char c) {
  switch (c) {
    case 'r': return 0x0000FF;
    case 'b': return 0xFF0000;
    case 'w': return 0xFFFFFF;
    default: return 0x000000;
  }
}

std::vector<uint8_t> PictureBmp(int bitCount, bool topDown) {
  TBmpSpec s;
  s.bitCount = bitCount;
  s.width = 7;
  s.height = topDown ? -3 : 3;
  const std::string order = bitCount == 1 ? "kw" : "krbw";
  if (bitCount <= 8)
    for (char c : order) s.table.push_back(Quad(ColourOf(c)));
  if (bitCount == 1) {
    // Two colours only: black and white.
    s.pixel = [](int x, int y) { return (uint32_t)((x + y) % 2); };
  } else {
    s.pixel = [bitCount, order](int x, int y) {
      char c = kPicture[y][x];
      return bitCount <= 8 ? (uint32_t)order.find(c) : Quad(ColourOf(c));
    };
  }
  return MakeBmp(s);
}

std::vector<std::string> Drawn(const TBmp_Masked& m, COLORREF back) {
  TDibCanvas c(7, 3, back);
  TransparentBlit(c.dc(), m, nullptr, MakeRect(0, 0, 7, 3), 0, 0);
  return c.Picture({{0x0000FF, 'r'}, {0xFF0000, 'b'}, {0xFFFFFF, 'w'}, {0, 'k'}, {kBack, '-'}},
                   0, 0, 7, 3);
}

struct DcBmpUtTest : ::testing::Test {
  TBmp_Masked m;
  void SetUp() override { BmpInitMasked(m); }
  void TearDown() override { BmpFreeMasked(m); }
};

TEST_F(DcBmpUtTest, LoadsEveryDepthInBothRowOrders) {
  const std::vector<std::string> picture(kPicture, kPicture + 3);
  const std::vector<std::string> checker = {"kwkwkwk", "wkwkwkw", "kwkwkwk"};
  for (int bitCount : {1, 4, 8, 24}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(bitCount) + (topDown ? " top-down" : " bottom-up"));
      std::vector<uint8_t> b = PictureBmp(bitCount, topDown);
      ASSERT_EQ(BmpLoadFromMemory(b.data(), (int32_t)b.size(), m.image, 0), b.size());
      EXPECT_EQ(m.image.width, 7);
      EXPECT_EQ(m.image.height, 3);
      EXPECT_EQ(m.image.info.bmHeight, 3);
      EXPECT_EQ(m.image.monochrome, 0);
      EXPECT_EQ(Drawn(m, kBack), bitCount == 1 ? checker : picture);
      BmpFree(m.image);
      EXPECT_EQ(m.image.dc, nullptr);
    }
  }
}

TEST_F(DcBmpUtTest, TransparentColourShowsTheBackground) {
  std::vector<uint8_t> b = PictureBmp(8, false);
  ASSERT_GT(BmpLoadFromMemoryMasked(b.data(), (int32_t)b.size(), m, 0, 0xFFFFFF), 0u);
  ASSERT_TRUE(m.mask.dc);
  EXPECT_EQ(m.mask.monochrome, 1);
  EXPECT_EQ(m.mask.width, 7);
  EXPECT_EQ(m.transparent, 0xFFFFFFu);
  EXPECT_EQ(Drawn(m, kBack), (std::vector<std::string>{"rb-krb-", "kkkkrrr", "-b-b-b-"}));
  // The mask marks exactly the white pixels (mask white = transparent).
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 7; x++)
      EXPECT_EQ(GetPixel(m.mask.dc, x, y) == 0xFFFFFF, kPicture[y][x] == 'w') << x << "," << y;

  // Without a transparent colour the mask goes and the copy is plain again
  // (the image's transparent pixels stay black).
  BmpMakeMask(m, clrNone);
  EXPECT_EQ(m.mask.dc, nullptr);
  EXPECT_EQ(m.transparent, clrNone);
  EXPECT_EQ(Drawn(m, kBack), (std::vector<std::string>{"rbkkrbk", "kkkkrrr", "kbkbkbk"}));
}

TEST_F(DcBmpUtTest, TransparentColourPickedFromAPixel) {
  std::vector<uint8_t> b = PictureBmp(24, true);
  ASSERT_GT(BmpLoadFromMemory(b.data(), (int32_t)b.size(), m.image, 0), 0u);
  BmpMakeMask(m, 0x80010004);  // the pixel at (4, 1): red
  EXPECT_EQ(m.transparent, 0x0000FFu);
  EXPECT_EQ(Drawn(m, kBack), (std::vector<std::string>{"-bwk-bw", "kkkk---", "wbwbwbw"}));
  // A pixel outside the image: no transparent colour and no mask.
  BmpMakeMask(m, 0x80050003);
  EXPECT_EQ(m.transparent, clrNone);
  EXPECT_EQ(m.mask.dc, nullptr);
}

TEST_F(DcBmpUtTest, MaskRowsOfAnOddWidth) {
  // 5 pixels wide, all transparent but pixel 1: mask bits 7-3 of the first byte.
  TBmpSpec s;
  s.width = 5;
  s.height = 2;
  s.pixel = [](int x, int) { return x == 1 ? 0x000000u : 0x102030u; };
  std::vector<uint8_t> b = MakeBmp(s);
  ASSERT_GT(BmpLoadFromMemoryMasked(b.data(), (int32_t)b.size(), m, 0, 0x302010), 0u);
  ASSERT_TRUE(m.mask.dc);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } bi = {};
  bi.h.biSize = sizeof bi.h;
  bi.h.biWidth = 5;
  bi.h.biHeight = 2;
  bi.h.biPlanes = 1;
  bi.h.biBitCount = 1;
  uint8_t rows[8] = {};
  SelectObject(m.mask.dc, m.mask.previous);
  ASSERT_EQ(GetDIBits(m.mask.dc, m.mask.bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&bi),
                      DIB_RGB_COLORS), 2);
  SelectObject(m.mask.dc, m.mask.bitmap);
  EXPECT_EQ(rows[0] & 0xF8, 0xB8);  // 1 0 1 1 1
  EXPECT_EQ(rows[4] & 0xF8, 0xB8);
}

TEST_F(DcBmpUtTest, CreateResizeAndFree) {
  TBmp_DC& r = m.image;
  BmpCreate(nullptr, r, 4, 3, false);
  ASSERT_TRUE(r.dc);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 3);
  EXPECT_EQ(r.monochrome, 0);
  EXPECT_EQ(GetCurrentObject(r.dc, OBJ_BITMAP), r.bitmap);
  SetPixel(r.dc, 3, 2, 0x0000FF);
  // Growing keeps the picture in the top-left corner.
  BmpSetSize(r, 10, 8, false);
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.info.bmWidth, 10);
  EXPECT_EQ(GetPixel(r.dc, 3, 2), 0x0000FFu);
  HDC same = r.dc;
  BmpSetSize(r, 10, 8, false);  // same size: nothing happens
  EXPECT_EQ(r.dc, same);
  int32_t w, h;
  EXPECT_TRUE(BitmapSize(r.bitmap, w, h));
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 8);
  EXPECT_FALSE(BitmapSize(nullptr, w, h));
  EXPECT_EQ(w, 0);
  // Size 0 frees the record.
  HBITMAP old = r.bitmap;
  BmpSetSize(r, 0, 8, false);
  EXPECT_EQ(r.dc, nullptr);
  EXPECT_EQ(GetObjectType(old), 0u);
  // Without a DC a size creates one, monochrome when asked.
  BmpSetSize(m.mask, 9, 2, true);
  ASSERT_TRUE(m.mask.dc);
  EXPECT_EQ(m.mask.monochrome, 1);
  EXPECT_EQ(m.mask.info.bmBitsPixel, 1);
  BmpSetSize(m.mask, 12, 2, false);  // a resized monochrome bitmap stays monochrome
  EXPECT_EQ(m.mask.monochrome, 1);
}

TEST_F(DcBmpUtTest, FromHandleAndResources) {
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCEA(32754 /* OBM_CLOSE */),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap) {
    ASSERT_TRUE(BmpFromHandle(bitmap, m.image));
    EXPECT_GT(m.image.width, 0);
    EXPECT_EQ(GetCurrentObject(m.image.dc, OBJ_BITMAP), bitmap);
    // A record that holds a DC takes no second bitmap.
    EXPECT_FALSE(BmpFromHandle(bitmap, m.image));
    BmpFree(m.image);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    // Masked, with the colour of the top-left pixel.
    EXPECT_TRUE(BmpLoadResourceMasked(nullptr, MAKEINTRESOURCEA(32754), m, 0x80000000));
    EXPECT_TRUE(m.image.dc);
    EXPECT_TRUE(m.mask.dc);
    EXPECT_NE(m.transparent, clrNone);
  }
  TBmp_DC empty = {};
  EXPECT_FALSE(BmpFromHandle(nullptr, empty));
  EXPECT_FALSE(BmpLoadResource(GetModuleHandleA(nullptr), "NO SUCH BITMAP", empty));
  EXPECT_EQ(empty.dc, nullptr);
}

TEST_F(DcBmpUtTest, Palettes) {
  std::vector<uint8_t> b = PictureBmp(8, false);
  ASSERT_GT(BmpLoadFromMemory(b.data(), (int32_t)b.size(), m.image, bmpUsePalette), 0u);
  ASSERT_TRUE(m.image.palette);
  PALETTEENTRY e[8];
  ASSERT_EQ(GetPaletteEntries(m.image.palette, 0, 8, e), 4u);
  EXPECT_EQ(e[1].peRed, 0xFF);  // red: the table's blue and red bytes exchanged
  EXPECT_EQ(e[1].peBlue, 0);
  EXPECT_EQ(e[2].peBlue, 0xFF);
  EXPECT_EQ(Drawn(m, kBack), (std::vector<std::string>(kPicture, kPicture + 3)));
  // No colour table: the halftone palette.
  const BITMAPINFOHEADER rgb = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HPALETTE p = nullptr;
  ASSERT_TRUE(MakePalette(&rgb, p, 0));
  EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 256u);
  HPALETTE first = p;
  ASSERT_TRUE(MakePalette(&rgb, p, 0));  // the old palette is deleted
  EXPECT_EQ(GetObjectType(first), 0u);
  TDibCanvas c(2, 2);
  RealizePaletteIn(c.dc(), p, true);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PAL), p);
  SelectPalette(c.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
  DeleteObject(p);
}

TEST_F(DcBmpUtTest, BadBytesGiveNoBitmap) {
  std::vector<uint8_t> good = PictureBmp(8, false);
  struct {
    const char* what;
    size_t at;
    uint32_t value;
    size_t size;
  } cases[] = {
      {"truncated", SIZE_MAX, 0, good.size() - 1},
      {"file header only", SIZE_MAX, 0, 14},
      {"empty", SIZE_MAX, 0, 0},
      {"not a BMP", 0, 0x0000504D, good.size()},
      {"pixel offset beyond the end", 10, (uint32_t)good.size(), good.size()},
      {"height beyond the rows", 22, 4, good.size()},
      {"overflowing width x height", 18, 0x00010001, good.size()},
      {"lying colour count", 46, 300, good.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = good;
    if (c.at != SIZE_MAX) BmpPut32(b, c.at, c.value);
    b.resize(c.size);
    // Exactly the given bytes on the heap, so a read beyond them would stray.
    std::vector<uint8_t> exact(b);
    EXPECT_EQ(BmpLoadFromMemory(exact.empty() ? nullptr : exact.data(), (int32_t)exact.size(),
                                m.image, bmpUsePalette), 0u);
    EXPECT_EQ(m.image.dc, nullptr);
    EXPECT_EQ(BmpLoadFromMemoryMasked(exact.data(), (int32_t)exact.size(), m, 0, 0), 0u);
    EXPECT_EQ(m.mask.dc, nullptr);
  }
  // A refused image leaves a loaded record as it was.
  ASSERT_GT(BmpLoadFromMemory(good.data(), (int32_t)good.size(), m.image, 0), 0u);
  HDC dc = m.image.dc;
  std::vector<uint8_t> bad = good;
  bad[1] = 'X';
  EXPECT_EQ(BmpLoadFromMemory(bad.data(), (int32_t)bad.size(), m.image, 0), 0u);
  EXPECT_EQ(m.image.dc, dc);
}

}  // namespace
