// Lengths written for 96 DPI at other DPIs.
#include <gtest/gtest.h>

#include "DpiScale.h"

TEST(DpiScale, LengthsAtTheCommonScalings) {
  const struct {
    int32_t n, dpi, scaled;
  } cases[] = {
      {8, 96, 8},    {0, 144, 0},   {74, 120, 93},  {22, 120, 28}, {8, 144, 12},
      {1, 144, 2},   {3, 144, 5},   {74, 192, 148}, {-10, 144, -15}, {-1, 144, -2},
      {340, 168, 595}, {11, 72, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(DpiScaleBy(c.n, c.dpi), c.scaled) << c.n << " at " << c.dpi;
  // At 96 DPI every length stays as it is.
  for (int32_t n = -300; n <= 300; ++n) EXPECT_EQ(DpiScaleBy(n, dpiDesign), n);
}
