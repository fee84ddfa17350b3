// The form a path takes on its way to the W file calls: short paths as they
// are, long ones full, canonical and behind the "\\?\" prefix, so that a
// product can lie deeper than MAX_PATH.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PathRules.h"
#include "TextCodec.h"

TEST(WidePath, ShortPathsAreTheirTextAsTheyAre) {
  EXPECT_EQ(FsWidePath("C:\\App\\x.txt"), std::wstring(L"C:\\App\\x.txt"));
  EXPECT_EQ(FsWidePath("rel\\x"), std::wstring(L"rel\\x"));
  EXPECT_EQ(FsWidePath("C:\\\xD0\x9F\\\xE8\xA3\xBD"), std::wstring(L"C:\\\u041F\\\u88FD"));
}

TEST(WidePath, LongPathsAreCanonicalBehindThePrefix) {
  std::string part(100, 'a');
  std::string tail = part + "\\" + part + "\\" + part;
  EXPECT_EQ(FsWidePath("C:\\" + tail), L"\\\\?\\C:\\" + TxtWide(tail));
  EXPECT_EQ(FsWidePath("C:/x/../" + tail), L"\\\\?\\C:\\" + TxtWide(tail));
  EXPECT_EQ(FsWidePath("\\\\srv\\share\\" + tail), L"\\\\?\\UNC\\srv\\share\\" + TxtWide(tail));
  std::wstring prefixed = L"\\\\?\\C:\\" + TxtWide(tail);
  EXPECT_EQ(FsWidePath(TxtUtf8(prefixed)), prefixed);
}

TEST(WidePath, AFileDeeperThanMaxPathIsMadeReadAndRemoved) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  std::string root = TxtUtf8(temp) + "qv-long-\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C";
  std::string folder = root;
  ASSERT_TRUE(CreateDirectoryW(FsWidePath(root).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  for (int i = 0; i < 4; ++i) {
    folder += "\\" + std::string(70, (char)('a' + i));
    ASSERT_TRUE(CreateDirectoryW(FsWidePath(folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
  std::string file = folder + "\\\xE8\xA3\xBD\xE5\x93\x81 \xF0\x9F\x98\x80.txt";
  ASSERT_GT(file.size(), (size_t)MAX_PATH);
  HANDLE h = CreateFileW(FsWidePath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));
  CloseHandle(h);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(FsWidePath(file).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_TRUE(DeleteFileW(FsWidePath(file).c_str()));
  for (std::string f = folder; f.size() > root.size(); f.resize(f.rfind('\\')))
    EXPECT_TRUE(RemoveDirectoryW(FsWidePath(f).c_str())) << f;
  EXPECT_TRUE(RemoveDirectoryW(FsWidePath(root).c_str()));
}
