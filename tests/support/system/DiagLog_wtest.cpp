// The diagnostic log on Windows: UTF-8 with its mark once at the start, at a
// path in any script, whatever file it is opened over.
#include <gtest/gtest.h>

#include <string>

#include "DiagLog.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "Strut.h"
#include "TextCodec.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kRussian = "\xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0";  // Установка

struct DiagLogFile : ::testing::Test {
  std::string dir, path;
  void SetUp() override {
    dir = TxtTempDir() + "\\qvlog\xE8\xA3\xBD" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(FsWidePath(dir).c_str(), nullptr);
    path = dir + "\\\xD0\xB6\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.log";  // журнал.log
  }
  void TearDown() override {
    DiagLogClose();
    DeleteFileW(FsWidePath(path).c_str());
    RemoveDirectoryW(FsWidePath(dir).c_str());
    EXPECT_EQ(GetFileAttributesW(FsWidePath(dir).c_str()), INVALID_FILE_ATTRIBUTES) << "left behind";
  }
  // What the log holds, read with the W calls.
  std::string Bytes() const { return FsReadAll(path, fsModeRead); }
  int Marks(const std::string& text) const {
    int n = 0;
    for (size_t at = text.find(kBom); at != std::string::npos; at = text.find(kBom, at + 1)) ++n;
    return n;
  }
};

TEST_F(DiagLogFile, NewLogStartsWithTheMarkAndKeepsUtf8Lines) {
  ASSERT_TRUE(DiagLogOpen(path));
  DiagLogLine(kRussian + ": C:\\\xE8\xA3\xBD\xE5\x93\x81");
  DiagLogClose();
  const std::string text = Bytes();
  ASSERT_EQ(text.compare(0, 3, kBom), 0);
  EXPECT_EQ(Marks(text), 1);
  EXPECT_EQ(text.substr(3 + 24), kRussian + ": C:\\\xE8\xA3\xBD\xE5\x93\x81\r\n");
  EXPECT_TRUE(TxtIsUtf8(text));
}

TEST_F(DiagLogFile, OneMarkWhateverTheFileWas) {
  const struct {
    const char* what;
    std::string before;  // the file's bytes before the log opens it
    bool kept;           // they stay (a file not of ours), else the log starts anew
  } cases[] = {
      {"a log of ours", "", false},  // filled by a first run below
      {"a log of an earlier version, without the mark", "2026-12-18 23:45:01.123 old line\r\n", false},
      {"another file with the mark", kBom + "notes\r\n", true},
      {"another file without it", "notes\r\n", true},
  };
  for (const auto& c : cases) {
    std::string before = c.before;
    if (before.empty()) {
      ASSERT_TRUE(DiagLogOpen(path));
      DiagLogLine("first run");
      DiagLogClose();
      before = Bytes();
    } else {
      ASSERT_TRUE(FsWriteAll(path, before, fsModeReadWrite));
    }
    ASSERT_TRUE(DiagLogOpen(path)) << c.what;
    DiagLogLine(kRussian);
    DiagLogClose();
    const std::string text = Bytes();
    EXPECT_EQ(Marks(text), c.before.compare(0, 3, kBom) == 0 || !c.kept ? 1 : 0) << c.what;
    if (c.kept) {
      EXPECT_EQ(text.compare(0, before.size(), before), 0) << c.what;
      EXPECT_EQ(text.substr(before.size() + 24), kRussian + "\r\n") << c.what;
    } else {
      EXPECT_EQ(text.compare(0, 3, kBom), 0) << c.what;
      EXPECT_EQ(text.substr(3 + 24), kRussian + "\r\n") << c.what;
    }
    FsDelete(path);
  }
}

}  // namespace
