// The diagnostic log: lines reach the file as they are written (a killed run
// keeps them), each stamped, one call one line; no log open writes nothing.
#include "DiagLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "FileText.h"

namespace {

std::string TempName() {
  return testing::TempDir() + "diaglog_" +
         std::to_string(testing::UnitTest::GetInstance()->random_seed()) + ".txt";
}

TEST(DiagLog, LinesAreOnDiskBeforeClose) {
  const std::string path = TempName();
  ASSERT_TRUE(DiagLogOpen(path));
  DiagLogLine("first");
  DiagLogLine("two\r\nlines");
  // Read while the log is still open: nothing may wait in a buffer.
  std::string text = ReadFileText(path);
  DiagLogClose();
  std::remove(path.c_str());
  std::istringstream lines(text);
  std::string a, b, c;
  std::getline(lines, a);
  std::getline(lines, b);
  EXPECT_FALSE(std::getline(lines, c));
  // "YYYY-MM-DD hh:mm:ss.mmm " then the text.
  ASSERT_GE(a.size(), 24u);
  const std::string shape = "dddd-dd-dd dd:dd:dd.ddd ";
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd')
      EXPECT_TRUE(a[i] >= '0' && a[i] <= '9') << i << ": " << a;
    else
      EXPECT_EQ(a[i], shape[i]) << i << ": " << a;
  }
  EXPECT_EQ(a.substr(24), "first\r");
  EXPECT_EQ(b.substr(24), "two  lines\r");
}

TEST(DiagLog, WithoutLogNothingHappensAndBadPathIsRefused) {
  DiagLogClose();
  EXPECT_FALSE(DiagLogActive());
  DiagLogLine("nowhere");  // must not crash
  EXPECT_FALSE(DiagLogOpen(testing::TempDir() + "no/such/folder/log.txt"));
  EXPECT_FALSE(DiagLogActive());
}

}  // namespace
