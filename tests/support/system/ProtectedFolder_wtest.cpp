// Protected folders: where they are made, the access list the program gives
// them (read from the descriptor it sets, which Wine cannot keep), the
// refusal of a reparse point, and files held against change. The list's
// read-back from the disk is checked where the system keeps lists (Windows).
#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include "FilesUt.h"
#include "PathRules.h"
#include "ProtectedFolder.h"
#include "Strut.h"

namespace {

PSECURITY_DESCRIPTOR Descriptor(const char* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr)) << sddl;
  return sd;
}

bool Matches(const char* sddl, std::string& why) {
  PSECURITY_DESCRIPTOR sd = Descriptor(sddl);
  bool match = sd && ProtectedListMatches(sd, why);
  LocalFree(sd);
  return match;
}

std::string Strip(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

TEST(ProtectedFolder, TheListSetIsTheProtectedOne) {
  std::string why;
  EXPECT_TRUE(Matches(kProtectedFolderSddl, why)) << why;
  // Each way a list could let a user in is refused.
  const char* const wrong[] = {
      "O:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",              // owner not the Administrators
      "O:BAD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",               // entries inherited from above
      "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)",  // the users too
      "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;WD)",              // everyone in place of the Administrators
      "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FR;;;BA)",              // the Administrators may only read
      "O:BAD:P(A;OICI;FA;;;SY)(A;;FA;;;BA)",                  // not passed on to what is made inside
      "O:BAD:P(A;OICI;FA;;;SY)",                               // one entry
      "O:BA",                                                  // no list at all: everyone may
  };
  for (const char* sddl : wrong) {
    why.clear();
    EXPECT_FALSE(Matches(sddl, why)) << sddl;
    EXPECT_FALSE(why.empty()) << sddl;
  }
}

TEST(ProtectedFolder, IsMadeInTheMachinesTempFolderAndChecked) {
  char windows[MAX_PATH];
  ASSERT_GT(GetSystemWindowsDirectoryA(windows, MAX_PATH), 0u);
  const std::string base = ProtectedFolderBase();
  EXPECT_TRUE(TxtSame(Strip(base), std::string(windows) + "\\Temp", 0)) << base;
  TFolderCheck check;
  std::string dir = ProtectedFolderMakeNew(base, "QVT", check);
  ASSERT_FALSE(dir.empty()) << check.why << " " << check.error;
  EXPECT_TRUE(FsPathInside(dir, base, strictlyInside)) << dir;
  EXPECT_EQ(FsNamePart(Strip(dir)).substr(0, 3), "QVT");
  EXPECT_TRUE(ProtectedFolderCheck(dir).Ok());
  // A second folder gets another name.
  std::string other = ProtectedFolderMakeNew(base, "QVT", check);
  EXPECT_NE(other, dir);
  RemoveDirectoryA(Strip(dir).c_str());
  RemoveDirectoryA(Strip(other).c_str());
}

TEST(ProtectedFolder, ThatIsAFileOrGoneIsRefused) {
  std::string file = ProtectedFolderBase() + "QVTfile.tmp";
  ASSERT_TRUE(FsWriteAll(file, "x", fsModeReadWrite));
  EXPECT_EQ(ProtectedFolderCheck(file).error, (DWORD)ERROR_DIRECTORY);
  // Ensure moves the file out of the way and makes the folder.
  EXPECT_TRUE(ProtectedFolderEnsure(file).Ok());
  EXPECT_TRUE(ProtectedFolderCheck(file).Ok());
  RemoveDirectoryA(file.c_str());
  EXPECT_FALSE(ProtectedFolderCheck(file).Ok());
}

// The links of tests/uninstall/make-links.sh, which Wine cannot make from the
// Windows side: a folder link is never taken for a protected folder.
TEST(ProtectedFolder, AReparsePointIsRefused) {
  const std::string through = "C:\\qvremoval_links\\Prog\\Through";
  DWORD attributes = GetFileAttributesA(through.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "the links of make-links.sh are not there";
  TFolderCheck check = ProtectedFolderCheck(through);
  EXPECT_FALSE(check.Ok());
  EXPECT_EQ(check.why, "it is a reparse point");
}

TEST(ProtectedFolder, AHeldFileCannotBeChangedReplacedOrDeleted) {
  TFolderCheck check;
  std::string dir = ProtectedFolderMakeNew(ProtectedFolderBase(), "QVT", check);
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "lib.dll", other = dir + "other.dll";
  ASSERT_TRUE(FsWriteAll(file, "library bytes", fsModeReadWrite));
  ASSERT_TRUE(FsWriteAll(other, "planted bytes", fsModeReadWrite));
  HANDLE held = FsHoldFile(file);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  HANDLE writer = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileA(file.c_str()));
  EXPECT_FALSE(MoveFileExA(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(MoveFileA(file.c_str(), (dir + "moved.dll").c_str()));
  // Readers still read it (the loader does).
  EXPECT_EQ(FsReadAll(file, fsModeRead), "library bytes");
  CloseHandle(held);
  EXPECT_TRUE(DeleteFileA(file.c_str()));
  DeleteFileA(other.c_str());
  RemoveDirectoryA(Strip(dir).c_str());
}

// Only where the system keeps access lists: the folder on the disk reads
// back with the owner and list the program gave it, and a folder someone else
// made first under the name is moved aside, not used.
TEST(ProtectedFolderOnWindows, ReadsBackAsSetAndASquattedNameIsNotUsed) {
  if (!SystemKeepsAccessLists()) GTEST_SKIP() << "runs on Windows only: Wine keeps no access lists";
  std::string squatted = ProtectedFolderBase() + "QVTsquatted";
  ASSERT_TRUE(CreateDirectoryA(squatted.c_str(), nullptr));
  ASSERT_TRUE(FsWriteAll(squatted + "\\planted.dll", "x", fsModeReadWrite));
  EXPECT_FALSE(ProtectedFolderCheck(squatted).Ok());
  EXPECT_TRUE(ProtectedFolderEnsure(squatted).Ok());
  EXPECT_FALSE(FsAttrMatch(squatted + "\\planted.dll", 0xFFFFFFFF));
  RemoveDirectoryA(squatted.c_str());
}

}  // namespace
