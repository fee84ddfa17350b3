// FilesUt with names in any script and paths beyond MAX_PATH, against real
// files. Every name is checked as the file system stores it, through the W
// calls (independent of the helpers under test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FilesUt.h"
#include "PathRules.h"
#include "StoredNames.h"
#include "Strut.h"
#include "TextCodec.h"

namespace {

// Names in UTF-8 (the sources are ASCII).
const char* const kNames[] = {
    "\xE8\xA3\xBD\xE5\x93\x81\xE8\xAA\xAC\xE6\x98\x8E.txt",                  // Japanese
    "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B", // Cyrillic
    "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85.txt",      // Polish
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.dat",  // Greek
    "\xF0\x9F\x93\xA6 box.txt",                                              // beyond the BMP
    "Caf\xC3\xA9 cr\xC3\xA8me.txt",
};

std::wstring W(const std::string& path) { return FsWidePath(path); }

DWORD Attributes(const std::string& path) { return GetFileAttributesW(W(path).c_str()); }
bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

struct FsUnicode : ::testing::Test {
  std::string dir;  // below the temporary folder, itself with a Japanese name

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = TxtTempDir() + "\\qv\xE8\xA3\xBD" + std::to_string(GetCurrentProcessId()) + "_" + info->name();
    RemoveStoredTree(dir);
    ASSERT_TRUE(CreateDirectoryW(W(dir).c_str(), nullptr)) << dir;
  }
  void TearDown() override {
    RemoveStoredTree(dir);
    EXPECT_FALSE(Exists(dir)) << "left behind: " << dir;
  }
  std::string P(const std::string& relative) const { return dir + "\\" + relative; }
};

auto Collector(std::vector<std::string>& seen) {
  return [&seen](const std::string& path) {
    seen.push_back(path);
    return true;
  };
}

// Each name through every file helper: made, found, read, timed, in its long
// and short forms, enumerated, deleted; and as a folder.
TEST_F(FsUnicode, NamesInEveryScriptKeepTheirCharacters) {
  FILETIME time;
  SYSTEMTIME fields = {2001, 1, 1, 15, 10, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&fields, &time));
  for (const char* name : kNames) {
    const std::string path = P(name);
    ASSERT_TRUE(FsIsValidName(name)) << name;
    ASSERT_TRUE(FsWriteAll(path, std::string(name), fsModeReadWrite)) << name;
    EXPECT_EQ(StoredNames(dir), std::vector<std::string>{name});
    EXPECT_EQ(FsReadAll(path, fsModeRead), name);
    EXPECT_TRUE(FsAttrMatch(path, fsMaskPlainFile)) << name;
    EXPECT_NE(FsChainAttributes(path), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_TRUE(FsSetTime(path, time, fsModeReadWrite)) << name;
    FILETIME back;
    ASSERT_TRUE(FsGetTime(path, back)) << name;
    EXPECT_EQ(CompareFileTime(&back, &time), 0) << name;
    EXPECT_EQ(FsLongPath(path), path);
    EXPECT_TRUE(Exists(FsShortPath(path))) << name;
    std::vector<std::string> seen;
    EXPECT_TRUE(FsEnumFiles(P("*"), fsMaskPlainFile, Collector(seen), false));
    EXPECT_EQ(seen, std::vector<std::string>{path});
    EXPECT_TRUE(FsDelete(path)) << name;
    EXPECT_FALSE(Exists(path)) << name;
  }
}

// Folder chains are made and removed level by level (LinkSafe.h).
TEST_F(FsUnicode, FoldersInEveryScript) {
  for (const char* name : kNames) {
    const std::string folder = P(name) + "\\" + name;
    ASSERT_TRUE(FsForceDirs(folder)) << name;
    EXPECT_EQ(StoredNames(dir), std::vector<std::string>{name});
    EXPECT_EQ(StoredNames(P(name)), std::vector<std::string>{name});
    FsRemoveEmptyDirs(folder, dir);
    EXPECT_TRUE(StoredNames(dir).empty()) << name;
  }
}

// A path of 300 characters, its folders in Cyrillic and Greek, through the
// same helpers and the system's copy and move in the long form.
TEST_F(FsUnicode, PathsBeyondMaxPathWork) {
  std::string folder = dir;
  while (TxtToUtf16(folder).size() < 250) folder += "\\" + std::string(kNames[folder.size() % 2 ? 1 : 3]);
  const std::string path = folder + "\\" + kNames[4];
  ASSERT_GT(TxtToUtf16(path).size(), 260u);
  ASSERT_TRUE(FsIsValidPath(path));
  ASSERT_TRUE(FsForceDirs(folder)) << folder;
  ASSERT_TRUE(FsWriteAll(path, std::string("long"), fsModeReadWrite));
  EXPECT_EQ(FsReadAll(path, fsModeRead), "long");
  EXPECT_TRUE(FsAttrMatch(path, fsMaskPlainFile));
  EXPECT_TRUE(FsAttrMatch(folder, fsMaskFolder));
  EXPECT_EQ(FsLongPath(path), path);
  FILETIME t;
  EXPECT_TRUE(FsGetTime(path, t));
  EXPECT_TRUE(FsSetTime(path, t, fsModeReadWrite));
  std::vector<std::string> seen;
  EXPECT_TRUE(FsEnumFiles(dir + "\\*", fsMaskPlainFile, Collector(seen), true));
  EXPECT_EQ(seen, std::vector<std::string>{path});

  const std::string copy = folder + "\\copy.txt", moved = folder + "\\moved.txt";
  ASSERT_TRUE(CopyFileW(W(path).c_str(), W(copy).c_str(), TRUE));
  EXPECT_EQ(FsReadAll(copy, fsModeRead), "long");
  ASSERT_TRUE(MoveFileExW(W(copy).c_str(), W(moved).c_str(), 0));
  EXPECT_FALSE(Exists(copy));
  EXPECT_TRUE(FsDelete(moved));
  EXPECT_TRUE(FsDelete(path));
  FsRemoveEmptyDirs(folder, dir);
  EXPECT_TRUE(StoredNames(dir).empty());
}

TEST_F(FsUnicode, PathsBeyondTheSystemsLimitFailClearly) {
  std::string p = P(std::string((size_t)fsMaxPath, 'a'));
  uint32_t error = 0;
  EXPECT_EQ(FsOpen(p, fsModeReadWrite, error), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, (uint32_t)ERROR_INVALID_NAME);
  EXPECT_EQ(FsDelete(p).code, (uint32_t)ERROR_INVALID_NAME);
  EXPECT_FALSE(FsAttrMatch(p, 0xFFFFFFFF));
}

}  // namespace
