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
  // The UTF-8 mark first, once.
  ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
  text.erase(0, 3);
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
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

// A failure's line carries its code (and, on Windows, the system's text); a
// success is only its text.
TEST(DiagLog, FailureLineCarriesTheCode) {
  const std::string path = TempName();
  ASSERT_TRUE(DiagLogOpen(path));
  DiagLogFailure("install log not written: C:\\x", SysFailure(5));
  DiagLogFailure("no cause", SysFailure(0));
  DiagLogClose();
  std::string text = ReadFileText(path).substr(3);  // behind the UTF-8 mark
  std::remove(path.c_str());
  std::istringstream lines(text);
  std::string a, b;
  std::getline(lines, a);
  std::getline(lines, b);
  ASSERT_GE(a.size(), 24u);
  ASSERT_GE(b.size(), 24u);
#ifdef _WIN32
  EXPECT_EQ(a.substr(24), "install log not written: C:\\x (error 5: " + SysErrorText(5) + ")\r");
  EXPECT_FALSE(SysErrorText(5).empty());
#else
  EXPECT_EQ(a.substr(24), "install log not written: C:\\x (error 5)\r");
#endif
  // A failure without a code never reads as a success.
  EXPECT_NE(b.find("no cause (error 31"), std::string::npos) << b;
  EXPECT_EQ(SysFailureText("fine", SysOk()), "fine");
}

}  // namespace
