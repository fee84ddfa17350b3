// Integer helpers: the rounding rules as tables.
#include "Matut.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MatutTest, Divisions) {
  struct {
    int32_t a, b, q, r, away;
  } cases[] = {
      {7, 2, 3, 1, 4},     {-7, 2, -3, -1, -4}, {6, 2, 3, 0, 3},   {5, 0, 0, 0, 0},
      {7, -2, -3, 1, -4},  {-7, -2, 3, -1, 4},  {0, 5, 0, 0, 0},   {1, 3, 0, 1, 1},
      {INT_MIN, -1, INT_MIN, 0, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
    int32_t r = -99;
    EXPECT_EQ(DivMod(c.a, c.b, r), c.q);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(DivAwayFromZero(c.a, c.b), c.away);
  }
  int32_t r = -99;
  EXPECT_EQ(DivOr(5, 0, 42, r), 42);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(DivOr(9, 4, 42, r), 2);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(DivOr(9, 0, -1), -1);
}

TEST(MatutTest, RowBytesAndMulDiv) {
  EXPECT_EQ(RowBytes(24, 5, 4), 16);
  EXPECT_EQ(RowBytes(1, 9, 4), 4);
  EXPECT_EQ(RowBytes(1, 33, 4), 8);
  EXPECT_EQ(RowBytes(8, 3, 2), 4);
  EXPECT_EQ(RowBytes(32, 0, 4), 0);
  EXPECT_EQ(MulDivAway(3, 5, 2), 8);
  EXPECT_EQ(MulDivAway(-3, 5, 2), -8);

  EXPECT_EQ(MulDivRound(1, 5, 2), 2);  // 2.5: ties to even
  EXPECT_EQ(MulDivRound(3, 5, 2), 8);  // 7.5
  EXPECT_EQ(MulDivRound(-1, 5, 2), -2);
  EXPECT_EQ(MulDivRound(1000000, 100, 65535), 1526);
  EXPECT_EQ(MulDivRound(2000000000, 2000000000, 1000000000), 2147483647);  // beyond 32 bits in between
  EXPECT_EQ(MulDivRound(-11, 72, 96), -8);                                // -8.25
  EXPECT_EQ(MulDivRound(9, 96, 72), 12);
  EXPECT_EQ(MulDivRound(5, 1, 0), 0);
  EXPECT_EQ(MulDivRoundPlusOne(1, 5, 2), 3);
}

TEST(MatutTest, ClampsAndSmallHelpers) {
  struct {
    uint32_t flags;
    int32_t a, b, v, wrapped, clamped;
  } cases[] = {
      {0x01, 0, 9, 10, 0, 9}, {0x00, 0, 9, 10, 9, 9}, {0x02, 0, 9, 10, 9, 9},
      {0x04, 9, 0, 10, 0, 9}, {0x02, 0, 9, -1, 9, 0}, {0x01, 0, 9, -1, 0, 0},
      {0x04, 0, 9, -1, 9, 0}, {0x07, 0, 9, 5, 5, 5},  {0x00, 9, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " v=" + std::to_string(c.v));
    int32_t v = c.v;
    EXPECT_EQ(ClampWrap(c.flags, c.a, c.b, v), c.wrapped);
    EXPECT_EQ(v, c.wrapped);
    v = c.v;
    EXPECT_EQ(Clamp(v, c.a, c.b), c.clamped);
    EXPECT_EQ(v, c.clamped);
  }
  EXPECT_EQ(Min(-3, 2), -3);
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_TRUE(InRange(3, 3, 4));
  EXPECT_TRUE(InRange(4, 3, 4));
  EXPECT_FALSE(InRange(5, 3, 4));
  int32_t a = 1, b = 2;
  Swap(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  MulInPlace(a, -7);
  EXPECT_EQ(a, -14);
}

}  // namespace
