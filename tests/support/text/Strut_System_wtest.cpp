// Date, time and temporary-folder texts from the system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Strut.h"

namespace {
TEST(StrutSystem, DateAndTimeTextsShowTheGivenMoment) {
  SYSTEMTIME st = {};
  st.wYear = 2001;
  st.wMonth = 1;
  st.wDay = 15;
  st.wHour = 10;
  st.wMinute = 5;
  st.wSecond = 7;
  std::string date = TxtDateText(st);
  EXPECT_NE(date.find("2001"), std::string::npos) << date;
  EXPECT_NE(date.find("15"), std::string::npos) << date;
  EXPECT_EQ(date.find('\0'), std::string::npos);
  std::string time = TxtTimeText(st);
  EXPECT_NE(time.find("10"), std::string::npos) << time;
  EXPECT_NE(time.find("05"), std::string::npos) << time;
  EXPECT_EQ(time.find('\0'), std::string::npos);

  SYSTEMTIME bad = st;
  bad.wMonth = 13;  // the system refuses it: an empty text
  EXPECT_EQ(TxtDateText(bad), "");
}

TEST(StrutSystem, TempDirIsAnExistingFolderWithoutTrailingBackslash) {
  std::string dir = TxtTempDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '\\');
  DWORD attr = GetFileAttributesA(dir.c_str());
  ASSERT_NE(attr, INVALID_FILE_ATTRIBUTES) << dir;
  EXPECT_TRUE(attr & FILE_ATTRIBUTE_DIRECTORY) << dir;
}
}  // namespace
