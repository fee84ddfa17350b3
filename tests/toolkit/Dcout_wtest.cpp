// Pens, brushes, gradients, borders, edges and masked copies drawn into DIB
// sections and read back.
#include "Dcout.h"

#include <gtest/gtest.h>

#include <set>

#include "DibCanvas.h"

namespace {

const COLORREF kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000, kSilver = 0xC0C0C0;
const COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kBack = 0x00FF00;  // back: green

typedef std::vector<std::string> Pic;

TEST(DcoutTest, GradientBandsInBothDirections) {
  // Four bands of two rows: black, then 3 steps toward blue, the last exactly blue.
  TDibCanvas v(6, 8, kBack);
  GradientFill(v.dc(), MakeRect(0, 0, 6, 8), 0x000000, 0xFF0000, 4, false);
  const COLORREF bands[] = {0x000000, 0x3F0000, 0x7F0000, 0xFF0000};
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 6; x += 5) EXPECT_EQ(v.At(x, y), bands[y / 2]) << x << "," << y;

  // Left to right, and falling colours.
  TDibCanvas h(8, 3, kBack);
  GradientFill(h.dc(), MakeRect(0, 0, 8, 3), 0x0000FF, 0x000000, 4, true);
  const COLORREF falling[] = {0x0000FF, 0x0000C0, 0x000080, 0x000000};
  for (int x = 0; x < 8; x++) EXPECT_EQ(h.At(x, 1), falling[x / 2]) << x;
}

TEST(DcoutTest, GradientStepsNeverExceedThePixels) {
  // 128 steps over 100 rows: 64 bands of 1 row, the last band takes 37 rows.
  TDibCanvas c(3, 110, kBack);
  GradientFill(c.dc(), MakeRect(0, 5, 3, 105), kWhite, kBlack, gradientSteps, false);
  std::set<COLORREF> colours;
  for (int y = 5; y < 105; y++) colours.insert(c.At(1, y));
  EXPECT_EQ(colours.size(), 64u);
  EXPECT_EQ(c.At(1, 5), kWhite);
  EXPECT_EQ(c.At(1, 6), Blend(kWhite, kBlack, 1, 64));
  EXPECT_EQ(c.At(1, 67), Blend(kWhite, kBlack, 62, 64));
  for (int y = 68; y < 105; y++) ASSERT_EQ(c.At(1, y), kBlack) << y;
  EXPECT_EQ(c.At(1, 4), kBack);  // nothing outside the rectangle
  EXPECT_EQ(c.At(1, 105), kBack);

  // Equal colours, and different colours with steps 0: one fill.
  TDibCanvas e(5, 5, kBack);
  GradientFill(e.dc(), MakeRect(0, 0, 5, 5), kRed, kRed, 16, true);
  EXPECT_EQ(e.InkBox(kRed).right, 0);
  GradientFill(e.dc(), MakeRect(0, 0, 5, 5), kRed, kBlue, 0, true);
  EXPECT_EQ(e.InkBox(kBlue).right, 0);
}

TEST(DcoutTest, BorderRingsAndSides) {
  const std::vector<std::pair<COLORREF, char>> legend = {{kRed, '#'}};
  struct {
    int32_t width;
    uint32_t sides;
    RECT left;
    Pic picture;
  } cases[] = {
      {2, 15, {2, 2, 8, 8},
       {"##########", "##########", "##......##", "##......##", "##......##",
        "##......##", "##......##", "##......##", "##########", "##########"}},
      {2, 2, {0, 2, 10, 10},
       {"##########", "##########", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", ".........."}},
      // Left and top only: both run out to the outer edges.
      {1, 3, {1, 1, 10, 10},
       {"##########", "#.........", "#.........", "#.........", "#.........",
        "#.........", "#.........", "#.........", "#.........", "#........."}},
      // Right and bottom, two rings.
      {2, 12, {0, 0, 8, 8},
       {"........##", "........##", "........##", "........##", "........##",
        "........##", "........##", "........##", "##########", "##########"}},
      {0, 15, {0, 0, 10, 10}, Pic(10, "..........")},
      {3, 0x30, {0, 0, 10, 10}, Pic(10, "..........")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + " sides " + std::to_string(c.sides));
    TDibCanvas canvas(10, 10, kBack);
    RECT r = MakeRect(0, 0, 10, 10);
    DrawBorder(canvas.dc(), r, c.width, c.sides, kRed);
    EXPECT_TRUE(RectEqual(r, c.left));
    EXPECT_EQ(canvas.Picture(legend, 0, 0, 10, 10), c.picture);
  }
}

TEST(DcoutTest, EdgeSetsColoursAndWidths) {
  // The sunken field: grey/white outside, black/silver inside.
  const TEdgeEntry field[] = {{1, kGrey, kWhite, 0}, {1, kBlack, kSilver, 0}};
  const TEdgeList list = {2, field};
  TDibCanvas c(20, 20, kBack);
  RECT r = MakeRect(0, 0, 20, 20);
  HGDIOBJ pen = GetCurrentObject(c.dc(), OBJ_PEN);
  DrawEdges(c.dc(), r, &list);
  EXPECT_TRUE(RectEqual(r, MakeRect(2, 2, 18, 18)));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), pen);  // the previous pen is back
  const std::vector<std::pair<COLORREF, char>> legend = {
      {kGrey, 'g'}, {kWhite, 'w'}, {kBlack, 'b'}, {kSilver, 's'}};
  EXPECT_EQ(c.Picture(legend, 0, 0, 4, 4), (Pic{"gggg", "gbbb", "gb..", "gb.."}));
  EXPECT_EQ(c.Picture(legend, 16, 16, 4, 4), (Pic{"..sw", "..sw", "sssw", "wwww"}));
  // Corners: colour 1 owns top-left and bottom-left, colour 2 the right ones.
  EXPECT_EQ(c.At(0, 19), kGrey);
  EXPECT_EQ(c.At(19, 0), kWhite);
  EXPECT_EQ(c.At(1, 18), kBlack);
  EXPECT_EQ(c.At(18, 1), kSilver);

  // An entry of width 3 draws three rings; equal colours use one pen.
  const TEdgeEntry thick[] = {{3, kRed, kRed, 0}};
  const TEdgeList one = {1, thick};
  TDibCanvas t(10, 10, kBack);
  r = MakeRect(0, 0, 10, 10);
  DrawEdges(t.dc(), r, &one);
  EXPECT_TRUE(RectEqual(r, MakeRect(3, 3, 7, 7)));
  EXPECT_EQ(t.InkBox(kRed).left, 3);
  EXPECT_TRUE(RectEqual(t.InkBox(kRed), MakeRect(3, 3, 7, 7)));

  TRect insets = MakeRect(0, 0, 0, 0);
  InflateByEdges(insets, &list);
  InflateByEdges(insets, &one);
  EXPECT_TRUE(RectEqual(insets, MakeRect(-5, -5, 5, 5)));
  InflateByEdges(insets, nullptr);
  EXPECT_TRUE(RectEqual(insets, MakeRect(-5, -5, 5, 5)));
}

TEST(DcoutTest, CachesReuseHandlesAndReleaseThem) {
  ColourCachesFree();
  HBRUSH first = BrushOfColour(0x010101);
  EXPECT_EQ(BrushOfColour(0x010101), first);
  EXPECT_EQ(GetObjectType(first), (DWORD)OBJ_BRUSH);
  for (COLORREF c = 2; c <= 8; c++) BrushOfColour(c * 0x010101);
  EXPECT_EQ(BrushCacheCount(), 8);
  EXPECT_EQ(BrushOfColour(0x010101), first);  // still cached
  // The ninth colour deletes the oldest brush.
  HBRUSH ninth = BrushOfColour(0x090909);
  EXPECT_EQ(BrushCacheCount(), 8);
  EXPECT_EQ(GetObjectType(first), 0u);
  HBRUSH again = BrushOfColour(0x010101);
  EXPECT_EQ(GetObjectType(again), (DWORD)OBJ_BRUSH);
  LOGBRUSH lb;
  ASSERT_TRUE(GetObjectA(again, sizeof lb, &lb));
  EXPECT_EQ(lb.lbColor, 0x010101u);

  HPEN pen = PenOfColour(kRed);
  EXPECT_EQ(PenOfColour(kRed), pen);
  EXPECT_NE(PenOfColour(kBlue), pen);
  LOGPEN lp;
  ASSERT_TRUE(GetObjectA(pen, sizeof lp, &lp));
  EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, kRed);
  EXPECT_EQ(PenCacheCount(), 2);

  // Painting with cached colours makes no new objects.
  TDibCanvas c(8, 8);
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 20; i++) FillRectColour(c.dc(), MakeRect(0, 0, 8, 8), 0x090909);
  if (before) {
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  }
  EXPECT_EQ(c.At(3, 3), 0x090909u);

  ColourCachesFree();
  EXPECT_EQ(BrushCacheCount(), 0);
  EXPECT_EQ(PenCacheCount(), 0);
  EXPECT_EQ(GetObjectType(ninth), 0u);
  EXPECT_EQ(GetObjectType(again), 0u);
  EXPECT_EQ(GetObjectType(pen), 0u);
}

// A 4 x 2 image: top row red, blue, red, white; bottom row all blue.
struct TransparentBlitTest : ::testing::Test {
  TBmp_Masked m;
  void SetUp() override {
    BmpInitMasked(m);
    BmpCreate(nullptr, m.image, 4, 2, false);
    ASSERT_TRUE(m.image.dc);
    const COLORREF pixels[2][4] = {{kRed, kBlue, kRed, kWhite}, {kBlue, kBlue, kBlue, kBlue}};
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 4; x++) SetPixel(m.image.dc, x, y, pixels[y][x]);
  }
  void TearDown() override { BmpFreeMasked(m); }
};

TEST_F(TransparentBlitTest, CopiesOnlyTheClippedPartFromTheMatchingSource) {
  const std::vector<std::pair<COLORREF, char>> legend = {{kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}};
  TDibCanvas c(6, 4, kBack);
  RECT clip = MakeRect(3, 0, 6, 4);
  TransparentBlit(c.dc(), m, &clip, MakeRect(1, 1, 5, 3), 0, 0);
  EXPECT_EQ(c.Picture(legend, 0, 0, 6, 4), (Pic{"......", "...rw.", "...bb.", "......"}));
  // A source offset picks another glyph of a strip.
  c.Fill(kBack);
  TransparentBlit(c.dc(), m, nullptr, MakeRect(0, 0, 2, 1), 2, 0);
  EXPECT_EQ(c.Picture(legend, 0, 0, 3, 1), (Pic{"rw."}));
  // A clip that misses the destination copies nothing.
  c.Fill(kBack);
  RECT away = MakeRect(5, 3, 6, 4);
  TransparentBlit(c.dc(), m, &away, MakeRect(0, 0, 4, 2), 0, 0);
  EXPECT_EQ(c.InkBox(kBack).right, 0);
}

TEST_F(TransparentBlitTest, MaskLetsTheBackgroundShowThrough) {
  BmpMakeMask(m, kRed);
  ASSERT_TRUE(m.mask.dc);
  EXPECT_EQ(m.transparent, kRed);
  const std::vector<std::pair<COLORREF, char>> legend = {
      {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}, {kBack, '-'}};
  TDibCanvas c(4, 2, kBack);
  COLORREF text = SetTextColor(c.dc(), 0x123456);
  TransparentBlit(c.dc(), m, nullptr, MakeRect(0, 0, 4, 2), 0, 0);
  EXPECT_EQ(c.Picture(legend, 0, 0, 4, 2), (Pic{"-b-w", "bbbb"}));
  EXPECT_EQ(GetTextColor(c.dc()), 0x123456u);  // the DC's colours are put back
  SetTextColor(c.dc(), text);
}

TEST(DcoutTest, ScreenRectIsTheScreen) {
  RECT s = ScreenRect();
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(s.bottom, GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
