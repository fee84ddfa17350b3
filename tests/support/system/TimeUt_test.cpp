// Date-time texts read by TimeParse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimeUt.h"

namespace {

std::vector<int> Fields(const TTimeFields& t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek};
}

TEST(TimeParse, Table) {
  const struct {
    const char* text;
    std::vector<int> fields;  // year month day hour minute second ms, day of week
  } cases[] = {
      {"2001/01/15 10:00:00", {2001, 1, 15, 10, 0, 0, 0, 0}},
      {"1999-1-2", {1999, 1, 2, 0, 0, 0, 0, 0}},
      {"2001.02.03 04:05:06.789 99 98", {2001, 2, 3, 4, 5, 6, 789, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"no digits", {0, 0, 0, 0, 0, 0, 0, 0}},
      // Bytes that start no number are skipped without using up a field.
      {"x2001//01  , 15", {2001, 1, 15, 0, 0, 0, 0, 0}},
      {"  +7 -1", {7, 65535, 0, 0, 0, 0, 0, 0}},
      {"2001-", {2001, 0, 0, 0, 0, 0, 0, 0}},
      {"65537/1", {1, 1, 0, 0, 0, 0, 0, 0}},
      {"99999999999999999999/2", {65535, 2, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Fields(TimeParse(c.text)), c.fields) << c.text;
}

TEST(TimeParse, EveryByteValue) {
  std::string text;
  for (int b = 0; b < 256; ++b) text += (char)b;
  // Only '0'..'9' form a number (the signs before them are followed by other bytes).
  EXPECT_EQ(Fields(TimeParse(text)), (std::vector<int>{123456789 % 65536, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
