// TimeUt's texts in the user's date and time formats.
#include <gtest/gtest.h>

#include <string>

#include "Strut.h"
#include "TimeUt.h"

namespace {

std::string Formatted(const SYSTEMTIME& t) {
  char date[100], time[100];
  GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, time, sizeof time);
  return std::string(date) + " " + time;
}

TEST(TimeFileText, ParsedTextToFileTimeAndBack) {
  // The engine's road of a "Time" field: text, system time, file time, text.
  SYSTEMTIME t = TimeParse("2001/01/15 10:00:00");
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&t, &ft));
  std::string text = TimeFileText(ft);
  EXPECT_EQ(text, Formatted(t));
  EXPECT_NE(text.find("2001"), std::string::npos) << text;
  EXPECT_NE(text.find("10"), std::string::npos) << text;
}

TEST(TimeFileText, UnconvertibleTimeGivesEmpty) {
  FILETIME ft = {0xFFFFFFFFu, 0xFFFFFFFFu};
  EXPECT_EQ(TimeFileText(ft), "");
}

TEST(TimeNowText, TodayInTheUserFormat) {
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  std::string text = TimeNowText();
  GetLocalTime(&after);
  before.wMilliseconds = after.wMilliseconds = 0;
  // The clock may tick between the calls: the text is one of the two.
  EXPECT_TRUE(text == Formatted(before) || text == Formatted(after)) << text;
}

}  // namespace
