// Product versions in their order: numbers, not texts.
#include <gtest/gtest.h>

#include "VersionOrder.h"

namespace {

struct TCase {
  const char* a;
  const char* b;
  int order;
};

TEST(VersionCompare, OrdersDottedNumbers) {
  const TCase cases[] = {
      {"1.0", "2.0", -1},       {"2.10", "2.9", 1},   {"2.0", "2.0", 0},     {"1.2", "1.2.0", 0},
      {"1.2.0.1", "1.2", 1},    {"010.2", "10.2", 0}, {"", "0", 0},          {"", "1", -1},
      {"1.0b", "1.0a", 1},      {"1.0A", "1.0a", 0},  {"1.0", "1.0rc", -1},  {"3", "2.99.99", 1},
      {"123456789012345678901.0", "123456789012345678902", -1},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(VersionCompare(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(VersionCompare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

}  // namespace
