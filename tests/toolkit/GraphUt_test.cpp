// Rectangle arithmetic and the placement rules, as tables of worked cases.
#include "GraphUt.h"

#include <gtest/gtest.h>

namespace {

// Gives all four edges as text such as "(0,-5,30,10)", so one comparison covers the whole
// rectangle and a failure prints it in full.
std::string Str(const TRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// One AlignSpan call per row: the inputs first, then the expected start s, end e and return value.
// The rows are brace-initialised by position, so the field order must not change.
struct SpanCase {
  int32_t length, offset, start, end;
  uint32_t flags;
  int32_t s, e;
  int answer;
};

// Worked rows: centring 31 in 0..100 gives 69 / 2 = 34, so the odd pixel is left over on the far
// side. With 0x01 the offset moves the span past the end, 70 + 5 = 75; adding 0x40 turns it
// inward, 70 - 5 = 65. Reversed bounds are refused with 0, 0 unless 0x20 is set, which places the
// span as if they were swapped: 0x21 gives 70..100.
TEST(GraphUtTest, AlignSpanTable) {
  const SpanCase cases[] = {
      {30, 0, 0, 100, 0x00, 0, 30, alignPlaced},
      {-30, 0, 0, 100, 0x00, 0, 30, alignPlaced},     // the length counts as |length|
      {30, 7, 0, 100, 0x00, 7, 37, alignPlaced},      // start-aligned: moved by the offset
      {30, 0, 0, 100, 0x02, 35, 65, alignPlaced},
      {31, 0, 0, 100, 0x02, 34, 65, alignPlaced},
      {130, 0, 0, 100, 0x02, -15, 115, alignPlaced},  // -30 / 2 truncates to -15
      {30, 9, 0, 100, 0x02, 35, 65, alignPlaced},     // centring ignores the offset
      {30, 9, 0, 100, 0x13, 35, 65, alignPlaced},     // centre wins over end and outside
      {30, 5, 0, 100, 0x01, 75, 105, alignPlaced},
      {30, 5, 0, 100, 0x41, 65, 95, alignPlaced},
      {30, 5, 0, 100, 0x40, 5, 35, alignPlaced},      // 0x40 needs 0x01
      {30, 0, 0, 100, 0x11, 100, 130, alignPlaced},
      {30, 0, 0, 100, 0x10, -30, 0, alignPlaced},
      {30, 2, 0, 100, 0x10, -28, 2, alignPlaced},
      {130, 0, 0, 100, 0x0C, 0, 100, alignClipped},
      {30, -10, 0, 100, 0x04, 0, 20, alignClipped},
      {30, -40, 0, 100, 0x04, 0, 0, alignClipped},    // e := max (e, s)
      {30, 90, 0, 100, 0x08, 90, 100, alignClipped},
      {30, 200, 0, 100, 0x08, 100, 100, alignClipped},  // s := min (s, e)
      {30, 0, 0, 100, 0x0C, 0, 30, alignPlaced},      // clip flags without clipping
      {30, 0, 100, 0, 0x00, 0, 0, alignInvalid},
      {30, 0, 100, 0, 0x20, 0, 30, alignPlaced},
      {30, 0, 100, 0, 0x21, 70, 100, alignPlaced},
      {0, 0, 10, 10, 0x02, 10, 10, alignPlaced},
  };
  for (const SpanCase& c : cases) {
    // No row expects -99, so an output that was left unwritten fails the check. This matters for
    // the alignInvalid row too, which expects both to be set to 0.
    int32_t s = -99, e = -99;
    int answer = AlignSpan(c.length, c.offset, c.start, c.end, s, e, c.flags);
    SCOPED_TRACE("length " + std::to_string(c.length) + " offset " + std::to_string(c.offset) +
                 " flags " + std::to_string(c.flags));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(e, c.e);
  }
}

// The flags hold one set per axis: the low byte for x with dx, the next byte for y with dy. Thus
// 0x1011 places x after the container's right edge (0x11) and y above its top (0x10).
struct RectCase {
  TRect size, container;
  int32_t dx;
  uint32_t flags;
  int32_t dy;
  TRect expected;
};

// First row traced: x is (100 - 40) / 2 + 5 = 35 and y is (50 - 20) / 2 + 3 = 18. The axes are
// independent: in the row with reversed x bounds, x collapses to 0..0 while y is still centred at
// 15..35.
TEST(GraphUtTest, AlignRectTable) {
  const RectCase cases[] = {
      // Offsets are added after centring.
      {MakeSizeRect(40, 20), MakeRect(0, 0, 100, 50), 5, 0x0202, 3, MakeRect(35, 18, 75, 38)},
      // Only the size counts, not the position.
      {MakeRect(500, 500, 540, 520), MakeRect(0, 0, 100, 50), 0, 0x0202, 0,
       MakeRect(30, 15, 70, 35)},
      {MakeSizeRect(40, 20), MakeRect(10, 10, 110, 60), 2, 0x0101, 3, MakeRect(72, 43, 112, 63)},
      {MakeSizeRect(40, 20), MakeRect(10, 10, 110, 60), 2, 0x4141, 3, MakeRect(68, 37, 108, 57)},
      {MakeSizeRect(40, 20), MakeRect(10, 10, 110, 60), 2, 0x0000, 3, MakeRect(12, 13, 52, 33)},
      // A centred span that was clipped still takes its offset afterwards.
      {MakeSizeRect(140, 20), MakeRect(0, 0, 100, 50), 5, 0x000E, 0, MakeRect(5, 0, 105, 20)},
      // Invalid axis: no offset, (0, 0).
      {MakeSizeRect(40, 20), MakeRect(100, 0, 0, 50), 5, 0x0202, 0, MakeRect(0, 15, 0, 35)},
      // Outside: beside the container (used for pop-ups next to a window).
      {MakeSizeRect(40, 20), MakeRect(0, 0, 100, 50), 0, 0x1011, 0, MakeRect(100, -20, 140, 0)},
  };
  for (const RectCase& c : cases) {
    TRect out;
    AlignRect(c.size, c.container, c.dx, c.flags, c.dy, out);
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    EXPECT_EQ(Str(out), Str(c.expected));
  }
  // The result may be written over an input.
  TRect r = MakeSizeRect(40, 20);
  // Here r is both the size and the output, so its width and height must be read before any edge
  // is overwritten.
  AlignRect(r, MakeRect(0, 0, 100, 50), 0, 0x0202, 0, r);
  EXPECT_EQ(Str(r), "(30,15,70,35)");
}

// DockRect changes both rectangles in place; r2 and area2 are the docked rectangle and the area
// left over for the next one.
struct DockCase {
  TRect r, area;
  int32_t gx;
  uint32_t flags;
  int32_t gy;
  TRect r2, area2;
};

// A docked band keeps its thickness and spans the area on the other axis. The gap counts as used:
// height 20 with gap 4 at the top covers 4..24, and the remaining area starts at 24. Clipping
// limits only the band, so a left band of 300 in an area of 200 leaves an area whose left edge,
// 300, lies beyond its right.
TEST(GraphUtTest, DockRectOnEachSide) {
  const TRect area = MakeRect(0, 0, 200, 100);
  const DockCase cases[] = {
      {MakeSizeRect(50, 20), area, 0, 0x10000, 4, MakeRect(0, 4, 200, 24), MakeRect(0, 24, 200, 100)},
      {MakeSizeRect(50, 20), area, 0, 0x20000, 4, MakeRect(0, 76, 200, 96), MakeRect(0, 0, 200, 76)},
      {MakeSizeRect(50, 20), area, 6, 0x40000, 0, MakeRect(6, 0, 56, 100), MakeRect(56, 0, 200, 100)},
      {MakeSizeRect(50, 20), area, 6, 0x80000, 0, MakeRect(144, 0, 194, 100), MakeRect(0, 0, 144, 100)},
      // Fill takes the area and changes nothing else, not even with the clip flag.
      {MakeRect(5, 5, 500, 500), area, 3, 0x300000, 3, area, area},
      // A left band wider than the area is clipped to the area as it was.
      {MakeSizeRect(300, 20), area, 0, 0x240000, 0, MakeRect(0, 0, 200, 100), MakeRect(300, 0, 200, 100)},
  };
  for (const DockCase& c : cases) {
    // Work on copies, because DockRect writes to both arguments and the table is const.
    TRect r = c.r, a = c.area;
    DockRect(r, a, c.gx, c.flags, c.gy);
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    EXPECT_EQ(Str(r), Str(c.r2));
    EXPECT_EQ(Str(a), Str(c.area2));
  }
}

// The anchor names the point that stays put: 0, 1, 2 and 4 are the corners clockwise from
// top-left, and 8 is the centre. Centred 51 in 100 starts at 49 / 2 = 24; centred 150 starts at
// -50 / 2 = -25.
TEST(GraphUtTest, AnchorResizeAndCorners) {
  const TRect r = MakeRect(0, 0, 100, 100);
  struct {
    uint8_t anchor;
    int32_t size;
    const char* expected;
  } cases[] = {
      {0, 50, "(0,0,50,50)"},    {1, 50, "(50,0,100,50)"}, {2, 50, "(50,50,100,100)"},
      {4, 50, "(0,50,50,100)"},  {8, 50, "(25,25,75,75)"}, {8, 51, "(24,24,75,75)"},
      {8, 150, "(-25,-25,125,125)"},
  };
  for (const auto& c : cases) {
    // The cast makes the trace print a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(int(c.anchor));
    EXPECT_EQ(Str(AnchorResize(r, c.size, c.size, c.anchor)), c.expected);
  }
  const TRect box = MakeRect(10, 20, 30, 40);
  const uint8_t anchors[] = {0, 1, 2, 4};
  const int32_t xs[] = {10, 30, 30, 10}, ys[] = {20, 20, 40, 40};
  for (int i = 0; i < 4; i++) {
    TPoint p = RectCorner(box, anchors[i]);
    EXPECT_EQ(p.x, xs[i]);
    EXPECT_EQ(p.y, ys[i]);
    // The rectangle of the same size at that corner is the box again.
    EXPECT_EQ(Str(RectAtCorner(p, 20, 20, anchors[i])), Str(box));
  }
  // A negative width counts as 0: the left edge stays at 5 instead of moving to 8, while the
  // height still gives 5 - 4 = 1 for the top.
  EXPECT_EQ(Str(RectAtCorner(MakePoint(5, 5), -3, 4, 2)), "(5,1,5,5)");
}

TEST(GraphUtTest, IntersectUnionAndArithmetic) {
  // Rectangles that share an edge give a zero-width result at that edge; only a real gap, as in
  // the next case, gives all zeros. Comparing with the zero rectangle therefore doesn't detect
  // every empty intersection.
  EXPECT_EQ(Str(RectIntersect(MakeRect(0, 0, 10, 10), MakeRect(10, 0, 20, 10))), "(10,0,10,10)");
  EXPECT_EQ(Str(RectIntersect(MakeRect(0, 0, 10, 10), MakeRect(11, 0, 20, 10))), "(0,0,0,0)");
  EXPECT_EQ(Str(RectIntersect(MakeRect(0, 0, 10, 10), MakeRect(2, 3, 20, 5))), "(2,3,10,5)");
  EXPECT_EQ(Str(RectUnion(MakeRect(0, 0, 10, 10), MakeRect(20, -5, 30, 5))), "(0,-5,30,10)");
  // Both inputs are reversed, and plain minimum and maximum would give (5,5,2,2); the zero
  // rectangle is expected instead.
  EXPECT_EQ(Str(RectUnion(MakeRect(5, 5, 1, 1), MakeRect(6, 6, 2, 2))), "(0,0,0,0)");

  // Here d is four separate amounts, one per side, not a rectangle. Outset gives 10 - 1, 20 - 2,
  // 110 + 3, 220 + 4; inset reverses the signs, and offset adds all four.
  const TRect a = MakeRect(10, 20, 110, 220), d = MakeRect(1, 2, 3, 4);
  EXPECT_EQ(Str(RectOutset(a, d)), "(9,18,113,224)");
  EXPECT_EQ(Str(RectInset(a, d)), "(11,22,107,216)");
  EXPECT_EQ(Str(RectOffset(a, d)), "(11,22,113,224)");
  EXPECT_EQ(Str(MakeRectXYWH(3, 4, 5, 6)), "(3,4,8,10)");
  EXPECT_EQ(Str(RectSize(a)), "(0,0,100,200)");
  EXPECT_EQ(RectWidth(a), 100);
  EXPECT_EQ(RectHeight(a), 200);
  TRect z = a;
  RectZero(z);
  EXPECT_TRUE(RectIsZero(z));
  // A rectangle without area is not zero unless all four edges are 0.
  EXPECT_FALSE(RectIsZero(MakeRect(0, 0, 0, 1)));
  EXPECT_TRUE(RectEqual(a, MakeRect(10, 20, 110, 220)));
  EXPECT_FALSE(RectEqual(a, d));

  // Each step continues from the previous result. Positive amounts move the named sides outward
  // and negative ones inward; in the last step the top goes from 12 to 7 and the right from 18 to
  // 19.
  TRect r = MakeRect(10, 10, 20, 20);
  InflateSides(r, 2, sideLeft | sideBottom);
  EXPECT_EQ(Str(r), "(8,10,20,22)");
  InflateSides(r, -2, sideAll);
  EXPECT_EQ(Str(r), "(10,12,18,20)");
  InflateSidesXY(r, 1, 5, sideTop | sideRight);
  EXPECT_EQ(Str(r), "(10,7,19,20)");
}

// Each channel moves by difference * step / steps in integers: 255 * 1 / 4 = 63, or 0x3F. Falling,
// -255 / 4 is -63, giving 192 or 0xC0, where rounding down would give 0xBF.
TEST(GraphUtTest, Blend) {
  EXPECT_EQ(Blend(0x000000, 0x0000FF, 1, 3), 0x000055u);
  EXPECT_EQ(Blend(0x000000, 0xFF0000, 1, 4), 0x3F0000u);
  EXPECT_EQ(Blend(0x000000, 0xFF0000, 2, 4), 0x7F0000u);
  EXPECT_EQ(Blend(0x0000FF, 0x000000, 1, 4), 0x0000C0u);  // falling: truncated toward zero
  EXPECT_EQ(Blend(0x12345678, 0x00FFFFFF, 0, 2), 0x12345678u);
  EXPECT_EQ(Blend(0x12000000, 0x00FFFFFF, 1, 2), 0x127F7F7Fu);  // top byte is from's
  EXPECT_EQ(Blend(0x102030, 0x405060, 4, 4), 0x405060u);
  // A step beyond the count stops at the second colour, and a count of 0 yields the first colour
  // instead of dividing by zero.
  EXPECT_EQ(Blend(0x102030, 0x405060, 9, 4), 0x405060u);
  EXPECT_EQ(Blend(0x102030, 0x405060, 1, 0), 0x102030u);
}

}  // namespace
