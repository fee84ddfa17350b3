// The install log's file: UTF-8 behind its byte-order mark, and every log
// written before (Windows-1252, no mark) read as the same text.
#include <gtest/gtest.h>

#include "InstallLog.h"
#include "TextCodec.h"

namespace {

// A log in the layout of today's setup program, as its text (UTF-8).
const std::string kLog =
    "Signature=QV10C\r\nProduct=Caf\xC3\xA9\r\nPath=C:\\Caf\xC3\xA9\r\n\r\n[UNINSTALL]\r\nFiles=\r\n"
    "\"Name=C:\\Caf\xC3\xA9\\a.txt\xC3\xB7\xC3\xB7Time=x\r\n"
    "\"Name=C:\\Caf\xC3\xA9\\b \xC2\xA7 c.txt\r\n";

TEST(InstallLogFile, WrittenInUtf8BehindTheMark) {
  const std::string bytes = LogFileBytes(kLog);
  EXPECT_EQ(bytes, std::string("\xEF\xBB\xBF") + kLog);
  EXPECT_EQ(LogFileText(bytes), kLog);
  // Any character, also what Windows-1252 lacks.
  const std::string wide = "Product=\xE8\xA3\xBD\xE5\x93\x81 \xF0\x9F\x98\x80\r\n";
  EXPECT_EQ(LogFileText(LogFileBytes(wide)), wide);
}

// A log of today's (and every earlier) setup program has no mark: it is
// Windows-1252, its records and fields read as they did.
TEST(InstallLogFile, ALogWithoutTheMarkIsReadAsWindows1252) {
  std::string older;
  ASSERT_TRUE(TxtUtf8ToCp1252(kLog, older));
  ASSERT_NE(older.find("\xF7\xF7"), std::string::npos);
  const std::string text = LogFileText(older);
  EXPECT_EQ(text, kLog);
  EXPECT_EQ(LogHeaderValue(text, kLogProduct), "Caf\xC3\xA9");
  std::vector<std::string> files = LogListRecords(text, kLogUninstall, kListFiles);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(RecordText(files[0], "Name"), "C:\\Caf\xC3\xA9\\a.txt");
  EXPECT_EQ(RecordText(files[0], "Time"), "x");
  EXPECT_EQ(RecordText(files[1], "Name"), "C:\\Caf\xC3\xA9\\b \xC2\xA7 c.txt") << "a list's join is no record's end";
  // Even a log whose bytes happen to be well-formed UTF-8 is Windows-1252
  // without the mark.
  EXPECT_EQ(LogFileText("Path=C:\\\xC3\xA9"), "Path=C:\\\xC3\x83\xC2\xA9");
}

TEST(InstallLogFile, TheRecordWalkTakesACallable) {
  std::vector<std::string> seen;
  WalkLogList(kLog, kLogUninstall, kListFiles, [&](const std::string& record) {
    seen.push_back(RecordText(record, "Name"));
    return false;  // the first only
  });
  EXPECT_EQ(seen, std::vector<std::string>{"C:\\Caf\xC3\xA9\\a.txt"});
}

}  // namespace
