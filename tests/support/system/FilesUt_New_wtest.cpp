// FsWriteNew against real files: a new file with its time, a file that is
// there already (left as it was), a folder that is missing.
#include <gtest/gtest.h>

#include <string>

#include "FilesUt.h"
#include "Strut.h"

namespace {

struct FsNew : ::testing::Test {
  std::string dir;
  const std::vector<uint8_t> bytes = {'h', 'e', 'l', 'l', 'o'};

  void SetUp() override {
    dir = TxtTempDir() + "\\qvfsnew" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
  }
  void TearDown() override {
    DeleteFileA((dir + "\\a.dat").c_str());
    RemoveDirectoryA(dir.c_str());
    EXPECT_EQ(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES) << "left behind: " << dir;
  }
};

TEST_F(FsNew, WritesANewFileWithItsTime) {
  SYSTEMTIME fields = {2001, 1, 1, 15, 10, 0, 0, 0};
  FILETIME local;
  ASSERT_TRUE(SystemTimeToFileTime(&fields, &local));
  ASSERT_TRUE(FsWriteNew(dir + "\\a.dat", bytes, &local));
  EXPECT_EQ(FsReadAll(dir + "\\a.dat", fsModeRead), "hello");
  FILETIME back;
  ASSERT_TRUE(FsGetTime(dir + "\\a.dat", back));
  EXPECT_EQ(CompareFileTime(&back, &local), 0);
}

TEST_F(FsNew, LeavesAFileThatIsThereAndFailsWithoutAFolder) {
  ASSERT_TRUE(FsWriteAll(dir + "\\a.dat", std::string("old"), fsModeReadWrite));
  EXPECT_FALSE(FsWriteNew(dir + "\\a.dat", bytes, nullptr));
  EXPECT_EQ(FsReadAll(dir + "\\a.dat", fsModeRead), "old");
  EXPECT_FALSE(FsWriteNew(dir + "\\missing\\a.dat", bytes, nullptr));
  EXPECT_EQ(GetFileAttributesA((dir + "\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
