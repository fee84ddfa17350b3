// The process-wide install mode on a 64-bit prefix: the registry view and the
// HKEY_AUTO root follow it, and a 64-bit mode reaches the 64-bit system folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FilesUt.h"
#include "InstallMode.h"
#include "RegUt.h"

namespace {

std::string SystemFolder() {
  char buf[MAX_PATH];
  GetSystemDirectoryA(buf, sizeof buf);
  return buf;
}

std::string Wow64Folder() {
  char buf[MAX_PATH] = "";
  GetSystemWow64DirectoryA(buf, sizeof buf);
  return buf;
}

TInstallMode Mode(bool x64, TInstallScope scope) {
  TInstallMode m;
  m.x64 = x64;
  m.scope = scope;
  return m;
}

struct InstallModeProcess : ::testing::Test {
  void TearDown() override { ApplyInstallMode(TInstallMode()); }
};

}  // namespace

TEST_F(InstallModeProcess, ViewAndAutoRootFollowTheMode) {
  const bool wow64 = SysIs64BitWindows();
  ApplyInstallMode(Mode(true, scopeCurrentUser));
  EXPECT_EQ(RegView64(), wow64);
  EXPECT_EQ(InstallModeNative64(), wow64);
  EXPECT_EQ(RegAutoRoot(), HKEY_CURRENT_USER);
  ApplyInstallMode(Mode(false, scopeAllUsers));
  EXPECT_FALSE(RegView64());
  EXPECT_EQ(RegAutoRoot(), HKEY_LOCAL_MACHINE);
  ApplyInstallMode(Mode(false, scopeLegacy));
  EXPECT_EQ(RegAutoRoot(), HKEY_LOCAL_MACHINE);
}

// The system folder's name is the same in both modes; what a 32-bit program
// writes there lands in the 32-bit folder (SysWOW64) unless the mode is 64-bit.
TEST_F(InstallModeProcess, A64BitModeWritesIntoThe64BitSystemFolder) {
  if (!SysIs64BitWindows()) GTEST_SKIP() << "32-bit Windows has one system folder";
  const std::string name = "\\qv_native_" + std::to_string(GetCurrentProcessId()) + ".txt";
  const std::string path = SystemFolder() + name;
  ApplyInstallMode(Mode(true, scopeAllUsers));
  {
    TNativeFileSystem native;
    ASSERT_TRUE(FsWriteAll(path, std::string("64"), fsModeReadWrite));
  }
  EXPECT_FALSE(FsAttrMatch(Wow64Folder() + name, 0xFFFFFFFF)) << "written into SysWOW64";
  {
    TNativeFileSystem native;
    EXPECT_TRUE(FsAttrMatch(path, 0xFFFFFFFF));
    EXPECT_TRUE(FsDelete(path));
  }
  // A 32-bit mode leaves the redirection alone.
  ApplyInstallMode(Mode(false, scopeAllUsers));
  {
    TNativeFileSystem same;
    ASSERT_TRUE(FsWriteAll(path, std::string("32"), fsModeReadWrite));
  }
  EXPECT_TRUE(FsAttrMatch(Wow64Folder() + name, 0xFFFFFFFF));
  EXPECT_TRUE(FsDelete(path));
}
