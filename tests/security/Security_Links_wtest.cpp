// Deleting and making folders never passes a junction or link: the deletion
// works through a handle opened on the name itself whose final path must be
// the path asked for, so a link put on the way after any check leads it
// nowhere; folders are made one level at a time and a link on the way is
// refused. C:\qvremoval_links\Prog\Through is a link to ..\Outside
// (tests/uninstall/make-links.sh, from the Unix side).
#include <gtest/gtest.h>
#include <windows.h>

#include "FilesUt.h"
#include "LinkSafe.h"
#include "MachineKit.h"

namespace {

const std::string kLinks = "C:\\qvremoval_links";
const std::string kThrough = kLinks + "\\Prog\\Through";
const std::string kOutside = kLinks + "\\Outside";

TEST(Links, TheFolderLinkIsThere) {
  DWORD attr = GetFileAttributesA(kThrough.c_str());
  ASSERT_NE(attr, INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(Links, AFileReachedThroughALinkIsNotDeleted) {
  EXPECT_EQ(FsDeleteFileAt(kThrough + "\\target.dat").code, kFsErrorLinked);
  EXPECT_TRUE(machine::Exists(kOutside + "\\target.dat"));
  // The link itself is no file to delete either.
  EXPECT_NE(FsDeleteFileAt(kThrough).code, 0u);
  EXPECT_TRUE(machine::Exists(kThrough));
}

TEST(Links, AnEmptyFolderReachedThroughALinkIsNotRemoved) {
  CreateDirectoryA((kOutside + "\\Empty").c_str(), nullptr);
  EXPECT_EQ(FsRemoveFolderAt(kThrough + "\\Empty").code, kFsErrorLinked);
  FsRemoveEmptyDirs(kThrough + "\\Empty", kLinks + "\\Prog");
  EXPECT_TRUE(machine::IsFolder(kOutside + "\\Empty"));
  EXPECT_TRUE(machine::Exists(kThrough));
  RemoveDirectoryA((kOutside + "\\Empty").c_str());
}

TEST(Links, NoFolderIsMadeThroughALink) {
  EXPECT_FALSE(FsForceDirs(kThrough + "\\Made\\Deeper"));
  EXPECT_EQ(GetLastError(), kFsErrorLinked);
  EXPECT_FALSE(machine::Exists(kOutside + "\\Made"));
  machine::RemoveTree(kOutside + "\\Made");
}

TEST(Links, PlainFilesAndFoldersGo) {
  const std::string dir = kLinks + "\\Plain\\Sub";
  ASSERT_TRUE(FsForceDirs(dir));
  machine::MakeFile(dir + "\\ro.dat");
  SetFileAttributesA((dir + "\\ro.dat").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(FsDeleteFileAt(dir + "\\RO.DAT").code, 0u);  // letter case is the file system's
  EXPECT_FALSE(machine::Exists(dir + "\\ro.dat"));
  EXPECT_EQ(FsDeleteFileAt(dir).code, (uint32_t)ERROR_ACCESS_DENIED);  // a folder is no file
  machine::MakeFile(dir + "\\x.dat");
  EXPECT_EQ(FsRemoveFolderAt(dir).code, (uint32_t)ERROR_DIR_NOT_EMPTY);
  EXPECT_EQ(FsDeleteFileAt(kLinks + "\\Plain\\.\\Sub\\x.dat").code, 0u);
  EXPECT_EQ(FsRemoveFolderAt(dir).code, 0u);
  EXPECT_FALSE(machine::Exists(dir));
  machine::RemoveTree(kLinks + "\\Plain");
}

}  // namespace
