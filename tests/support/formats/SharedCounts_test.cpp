// The shared-file counts change without overflow, for the setup program
// (which raises them) and the uninstaller (which lowers them) alike.
#include "SharedCounts.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(SharedCounts, ChangedStaysInRange) {
  const int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  const struct {
    int32_t count, delta, after;
  } cases[] = {
      {0, 1, 1},       {3, 1, 4},         {1, -1, 0},        {0, -1, -1},
      {kMax, 1, kMax},  // a full count stays full, never turns negative
      {kMax - 1, 1, kMax},
      {kMin, -1, kMin},  // a stored -2^31 lowered does not wrap round to a count
      {kMin, 1, kMin + 1},
      {-5, 1, -4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SharedCountChanged(c.count, c.delta), c.after) << c.count << " + " << c.delta;
}
