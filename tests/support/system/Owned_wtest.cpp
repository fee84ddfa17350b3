// The owners of system handles close what they hold exactly once: at the end
// of their scope, on Reset, or when a handle is moved in; a move hands the
// handle on, and Release gives it up unclosed.
#include "Owned.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "SysResult.h"

namespace {

std::string TempName(const char* name) {
  return testing::TempDir() + "owned_" + name + "_" +
         std::to_string(testing::UnitTest::GetInstance()->random_seed());
}

// A handle that nobody shares: a second open fails while it is held.
HANDLE OpenAlone(const std::string& path) {
  // Share mode 0 keeps everyone else out. OPEN_ALWAYS creates the file or takes the existing one,
  // so the same call works again after a close.
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The system can give a closed handle's value to a new object, so ask before anything else is
// opened.
bool IsOpen(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != 0;
}

TEST(Owned, HandleClosedOnceAtScopeEndAndMovedOn) {
  const std::string path = TempName("file");
  HANDLE raw;
  // Declared outside the block so that it outlives file and second, whose ends must not close the
  // handle.
  TOwnedHandle outer;
  {
    TOwnedHandle file(OpenAlone(path));
    ASSERT_TRUE(file);
    raw = file.Get();
    EXPECT_EQ(OpenAlone(path), INVALID_HANDLE_VALUE) << "held alone";
    TOwnedHandle second(std::move(file));
    EXPECT_FALSE(file);
    EXPECT_EQ(second.Get(), raw);
    outer = std::move(second);
  }
  EXPECT_TRUE(IsOpen(raw)) << "the moved-from owners closed nothing";
  outer.Reset();
  // Checked before the file is opened again, since the new handle could get the same value.
  EXPECT_FALSE(IsOpen(raw));
  TOwnedHandle again(OpenAlone(path));
  EXPECT_TRUE(again) << "closed: the file can be opened again";
  again.Reset();
  DeleteFileA(path.c_str());
}

TEST(Owned, NoneValuesAreNeverClosed) {
  // System calls report failure in two ways, CreateFile with INVALID_HANDLE_VALUE and others with
  // null. The owner treats both as empty.
  TOwnedHandle failedCreate(INVALID_HANDLE_VALUE);
  TOwnedHandle failedOpen(nullptr);
  EXPECT_FALSE(failedCreate);
  EXPECT_FALSE(failedOpen);
  TOwnedFind search(FindFirstFileA((TempName("none") + "\\*").c_str(), nullptr));
  EXPECT_FALSE(search);
  EXPECT_EQ(TOwnedFind().Get(), INVALID_HANDLE_VALUE);
}

TEST(Owned, ReleaseHandsTheHandleOver) {
  const std::string path = TempName("release");
  TOwnedHandle file(OpenAlone(path));
  ASSERT_TRUE(file);
  HANDLE raw = file.Release();
  EXPECT_FALSE(file);
  // After Release there is nothing left to close, so Reset must leave raw open.
  file.Reset();
  EXPECT_TRUE(IsOpen(raw));
  // The test owns the handle now. While it is open unshared, DeleteFileA would fail.
  CloseHandle(raw);
  DeleteFileA(path.c_str());
}

TEST(Owned, KeyThroughPutAndFindAndView) {
  TOwnedKey key;
  // Put gives RegOpenKeyExA the place to store the key, which the owner then closes.
  ASSERT_TRUE(SysStatus(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Put())));
  EXPECT_TRUE(key);
  HKEY raw = key.Get();
  key.Reset();
  EXPECT_FALSE(key);
  EXPECT_NE(RegCloseKey(raw), ERROR_SUCCESS) << "the key was closed already";

  WIN32_FIND_DATAA data;
  TOwnedFind search(FindFirstFileA((testing::TempDir() + "*").c_str(), &data));
  EXPECT_TRUE(search);

  const std::string path = TempName("view");
  TOwnedHandle file(OpenAlone(path));
  ASSERT_TRUE(file);
  DWORD written = 0;
  // Needed before the mapping: size 0, 0 means the whole file, and an empty file cannot be mapped.
  ASSERT_TRUE(WriteFile(file.Get(), "abcd", 4, &written, nullptr));
  TOwnedHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  ASSERT_TRUE(mapping);
  // Kept past the view only as an address to ask about. Its memory must not be read after the
  // block.
  const void* base;
  {
    TOwnedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_TRUE(view);
    base = view.Get();
    EXPECT_EQ(std::string((const char*)base, 4), "abcd");
  }
  MEMORY_BASIC_INFORMATION info;
  ASSERT_NE(VirtualQuery(base, &info, sizeof info), 0u);
  EXPECT_EQ(info.State, (DWORD)MEM_FREE) << "the view was unmapped";
  // The mapping and the unshared file handle are closed before the delete, which would fail
  // otherwise.
  mapping.Reset();
  file.Reset();
  DeleteFileA(path.c_str());
}

TEST(SysResult, KeepsTheCodeOfTheFailedCall) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_TRUE(SysCheck(TRUE));
  SetLastError(ERROR_ACCESS_DENIED);
  TSysResult failed = SysCheck(FALSE);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.code, (uint32_t)ERROR_ACCESS_DENIED);
  // With no error code set, a failed call gets ERROR_GEN_FAILURE, because code 0 would count as
  // success.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(SysCheck(FALSE).code, (uint32_t)ERROR_GEN_FAILURE) << "a failure never reads as success";
  EXPECT_EQ(SysStatus(ERROR_FILE_NOT_FOUND).code, (uint32_t)ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(SysStatus(ERROR_SUCCESS));
  EXPECT_EQ(SysFailureText("x", SysFailure(ERROR_FILE_NOT_FOUND)),
            "x (error 2: " + SysErrorText(ERROR_FILE_NOT_FOUND) + ")");
}

}  // namespace
