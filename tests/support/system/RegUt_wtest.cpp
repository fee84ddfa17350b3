// RegUt against the real registry: each test works below a key of its own under
// HKEY_CURRENT_USER\Software\QvTest, removed afterwards and checked to be gone.
#include <gtest/gtest.h>

#include <string>

#include "RegUt.h"
#include "TextCodec.h"
// After windows.h (through RegUt.h).
#include <sddl.h>

namespace {

const char kTestRoot[] = "Software\\QvTest";

bool KeyExists(HKEY root, const std::string& subkey) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Deletes a key with all its subkeys.
void DeleteTree(HKEY root, const std::string& subkey) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char name[256];
    for (;;) {
      DWORD size = sizeof name;
      if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      std::string child = subkey + "\\" + name;
      DeleteTree(root, child);
      if (KeyExists(root, child)) break;  // could not be removed: give up rather than loop
    }
    RegCloseKey(key);
  }
  RegDeleteKeyA(root, subkey.c_str());
}

// Raw access, independent of the helpers under test.
bool RawRead(const std::string& subkey, const std::string& name, DWORD& type, std::string& data) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char buf[4096];
  DWORD size = sizeof buf;
  LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return false;
  data.assign(buf, size);
  return true;
}

void RawWrite(const std::string& subkey, const std::string& name, DWORD type, const std::string& data) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, type, (const BYTE*)data.data(), (DWORD)data.size()),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

struct RegKey : ::testing::Test {
  std::string base;  // this test's key below HKEY_CURRENT_USER

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base = std::string(kTestRoot) + "\\" + std::to_string(GetCurrentProcessId()) + "_" + info->name();
    DeleteTree(HKEY_CURRENT_USER, base);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  void TearDown() override {
    DeleteTree(HKEY_CURRENT_USER, base);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, base)) << "left behind: " << base;
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);  // only goes when no other test uses it
  }

  std::string K(const std::string& relative = "") const {
    return relative.empty() ? base : base + "\\" + relative;
  }
};

// ---- roots -------------------------------------------------------------------

TEST(RegRoot, TableNamesThePredefinedKeys) {
  const struct {
    const char* name;
    HKEY root;
  } roots[] = {
      {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},         {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},       {"HKEY_USERS", HKEY_USERS},
      {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA}, {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
      {"HKEY_DYN_DATA", HKEY_DYN_DATA},
  };
  for (const auto& r : roots) {
    EXPECT_EQ(RegRootFromName(r.name), r.root) << r.name;
    EXPECT_EQ(RegRootName(r.root), r.name);
  }
  EXPECT_EQ(RegRootFromName("hkey_local_machine"), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegRootName(RegRootFromName("Hkey_Current_User")), "HKEY_CURRENT_USER");
  for (const char* name : {"HKLM", "HKEY_CURRENT", "HKEY_CURRENT_USERS", "", "HKEY_LOCAL_MACHINE\\"})
    EXPECT_EQ(RegRootFromName(name), (HKEY)0) << name;
  EXPECT_EQ(RegRootName((HKEY)0), "");
  EXPECT_EQ(RegRootName((HKEY)(intptr_t)0x12345), "");
}

TEST_F(RegKey, UnknownRootFailsEverything) {
  HKEY root = RegRootFromName("HKLM");
  std::string text = "old", type = "old";
  int32_t value = 7;
  EXPECT_FALSE(RegValueWriteText(root, K(), "v", true, "x", "TEXT"));
  EXPECT_FALSE(RegValueReadText(root, K(), "v", text, type));
  EXPECT_FALSE(RegValueReadStr(root, K(), "v", text));
  EXPECT_FALSE(RegValueReadInt(root, K(), "v", value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(RegValueDelete(root, K(), "v"));
  EXPECT_FALSE(RegKeyIsEmpty(root, K()));
  HKEY key;
  EXPECT_FALSE(RegKeyOpen(root, K(), true, key));
  RegDeleteEmptyKeys("HKLM\\" + K());
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, K()));
}

// A refused change answers the registry's own code, for the log.
TEST_F(RegKey, FailuresKeepTheRegistrysCode) {
  HKEY key;
  const struct {
    TSysResult result;
    uint32_t code;
  } cases[] = {
      {RegKeyOpen(nullptr, K(), true, key), ERROR_INVALID_HANDLE},
      {RegKeyOpen(HKEY_CURRENT_USER, K("missing"), false, key), ERROR_FILE_NOT_FOUND},
      {RegValueWriteStr(HKEY_CURRENT_USER, K("missing"), "v", false, "x"), ERROR_FILE_NOT_FOUND},
      {RegValueDelete(HKEY_CURRENT_USER, K(), "absent"), ERROR_FILE_NOT_FOUND},
      {RegKeyDelete(nullptr, K()), ERROR_INVALID_HANDLE},
      {RegValueWriteInt(HKEY_CURRENT_USER, K(), "n", false, 5), 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(cases[i].result.code, cases[i].code) << i;
}

// ---- values as text ----------------------------------------------------------------

TEST_F(RegKey, TypeNamesAndTheWrittenData) {
  const struct {
    const char* typeName;
    const char* text;
    DWORD type;
    std::string data;
    const char* readText;
    const char* readType;
  } cases[] = {
      {"T", "abc", REG_SZ, std::string("abc\0", 4), "abc", "TEXT"},
      {"t", "", REG_SZ, std::string("\0", 1), "", "TEXT"},
      {"Text", "C:\\App", REG_SZ, std::string("C:\\App\0", 7), "C:\\App", "TEXT"},
      {"TXT", "x y", REG_SZ, std::string("x y\0", 4), "x y", "TEXT"},
      {"BIN", "41 42-43", REG_BINARY, "ABC", "414243", "BINARY"},
      {"binary", "de:ad:BE:ef", REG_BINARY, "\xde\xad\xbe\xef", "DEADBEEF", "BINARY"},
      {"INTEGER", "12ab", REG_DWORD, std::string("\0\0\0\0", 4), "0", "INTEGER"},
      {"I", "$10", REG_DWORD, std::string("\x10\0\0\0", 4), "16", "INTEGER"},
      {"Integer", "-1", REG_DWORD, "\xff\xff\xff\xff", "-1", "INTEGER"},
      {"DWORD", "5", REG_NONE, "", "", ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    std::string name = "v" + std::to_string(i++);
    ASSERT_TRUE(RegValueWriteText(HKEY_CURRENT_USER, K(), name, false, c.text, c.typeName)) << c.typeName;
    DWORD type = 99;
    std::string data;
    ASSERT_TRUE(RawRead(K(), name, type, data));
    EXPECT_EQ(type, c.type) << c.typeName;
    EXPECT_EQ(data, c.data) << c.typeName;
    std::string text = "old", typeName = "old";
    EXPECT_TRUE(RegValueReadText(HKEY_CURRENT_USER, K(), name, text, typeName));
    EXPECT_EQ(text, c.readText) << c.typeName;
    EXPECT_EQ(typeName, c.readType) << c.typeName;
  }
}

// Keys, value names and data in any script are the system's wide texts,
// exact: read back here with the W calls.
TEST_F(RegKey, NamesAndDataInAnyScriptAreExact) {
  const struct {
    const char* key;
    const char* name;
    const char* data;
  } cases[] = {
      {"\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB4\xD1\x83\xD0\xBA\xD1\x82", "DisplayName",
       "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB4\xD1\x83\xD0\xBA\xD1\x82 1.0"},  // Cyrillic
      {"ab", "\xD0\x98\xD0\xBC\xD1\x8F", "\xE8\xA3\xBD\xE5\x93\x81"},       // Cyrillic name, Japanese data
      {"\xCE\x91\\\xCE\x92", "Publisher", "\xF0\x9F\x93\xA6 Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
  };
  for (const auto& c : cases) {
    const std::string key = K(c.key);
    ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, key, c.name, true, c.data)) << c.key;
    HKEY raw;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, TxtWide(key).c_str(), 0, KEY_READ, &raw), ERROR_SUCCESS);
    wchar_t buf[256] = {0};
    DWORD type = 0, size = sizeof buf - sizeof(wchar_t);
    EXPECT_EQ(RegQueryValueExW(raw, TxtWide(c.name).c_str(), nullptr, &type, (BYTE*)buf, &size), ERROR_SUCCESS);
    RegCloseKey(raw);
    EXPECT_EQ(type, (DWORD)REG_SZ);
    EXPECT_EQ(std::wstring(buf), TxtWide(c.data)) << c.name;
    EXPECT_EQ(size, (TxtWide(c.data).size() + 1) * sizeof(wchar_t)) << "with its terminating zero";
    std::string text;
    EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, key, c.name, text));
    EXPECT_EQ(text, c.data);
    EXPECT_TRUE(RegValueDelete(HKEY_CURRENT_USER, key, c.name));
    EXPECT_TRUE(RegKeyIsEmpty(HKEY_CURRENT_USER, key));
    EXPECT_TRUE(RegKeyDelete(HKEY_CURRENT_USER, key));
  }
  EXPECT_TRUE(RegKeyDelete(HKEY_CURRENT_USER, K("\xCE\x91")));  // the parent of the last key
  EXPECT_TRUE(RegKeyIsEmpty(HKEY_CURRENT_USER, K()));
}

TEST_F(RegKey, CreateFlag) {
  EXPECT_FALSE(RegValueWriteText(HKEY_CURRENT_USER, K("a\\b"), "v", false, "x", "TEXT"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, K("a")));
  EXPECT_TRUE(RegValueWriteText(HKEY_CURRENT_USER, K("a\\b"), "v", true, "x", "TEXT"));
  std::string text;
  EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K("a\\b"), "v", text));
  EXPECT_EQ(text, "x");
  // The default value of a key has the empty name.
  EXPECT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("a"), "", false, "default"));
  EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K("a"), "", text));
  EXPECT_EQ(text, "default");
}

TEST_F(RegKey, OtherTypesReadAsEmpty) {
  RawWrite(K(), "expand", REG_EXPAND_SZ, std::string("%PATH%\0", 7));
  RawWrite(K(), "multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
  RawWrite(K(), "short", REG_DWORD, std::string("\x10\0", 2));
  for (const char* name : {"expand", "multi", "short"}) {
    std::string text = "old", typeName = "old";
    EXPECT_TRUE(RegValueReadText(HKEY_CURRENT_USER, K(), name, text, typeName)) << name;
    EXPECT_EQ(text, "") << name;
    EXPECT_EQ(typeName, "") << name;
    EXPECT_FALSE(RegValueReadStr(HKEY_CURRENT_USER, K(), name, text)) << name;
    int32_t value = 7;
    EXPECT_FALSE(RegValueReadInt(HKEY_CURRENT_USER, K(), name, value)) << name;
    EXPECT_EQ(value, 7) << name;
  }
}

TEST_F(RegKey, StrAndIntVariantsCheckTheType) {
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K(), "s", false, "12"));
  ASSERT_TRUE(RegValueWriteInt(HKEY_CURRENT_USER, K(), "i", false, -12));
  int32_t value = 7;
  std::string text = "old";
  EXPECT_TRUE(RegValueReadInt(HKEY_CURRENT_USER, K(), "i", value));
  EXPECT_EQ(value, -12);
  EXPECT_FALSE(RegValueReadInt(HKEY_CURRENT_USER, K(), "s", value));
  EXPECT_EQ(value, -12) << "a value of another type leaves the variable alone";
  EXPECT_FALSE(RegValueReadStr(HKEY_CURRENT_USER, K(), "i", text));
  EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K(), "s", text));
  EXPECT_EQ(text, "12");
  EXPECT_FALSE(RegValueReadInt(HKEY_CURRENT_USER, K(), "missing", value));
  EXPECT_FALSE(RegValueReadStr(HKEY_CURRENT_USER, K(), "missing", text));
  std::string typeName;
  EXPECT_FALSE(RegValueReadText(HKEY_CURRENT_USER, K(), "missing", text, typeName));
  EXPECT_FALSE(RegValueReadText(HKEY_CURRENT_USER, K("nokey"), "s", text, typeName));
  EXPECT_EQ(text, "");
  EXPECT_EQ(typeName, "");
}

TEST_F(RegKey, DataLongerThanAnyFixedBuffer) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += (char)('a' + i % 26);
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K(), "big", false, big));
  std::string text, typeName;
  ASSERT_TRUE(RegValueReadText(HKEY_CURRENT_USER, K(), "big", text, typeName));
  EXPECT_EQ(text, big);
  ASSERT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K(), "big", text));
  EXPECT_EQ(text.size(), big.size());
  std::string bytes(5000, '\x5a');
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) hex += "5a ";
  ASSERT_TRUE(RegValueWriteText(HKEY_CURRENT_USER, K(), "bin", false, hex, "BINARY"));
  ASSERT_TRUE(RegValueReadText(HKEY_CURRENT_USER, K(), "bin", text, typeName));
  std::string expected;
  for (size_t i = 0; i < bytes.size(); ++i) expected += "5A";
  EXPECT_EQ(text, expected);
  // A string stored without its terminating zero reads whole, and no further.
  RawWrite(K(), "unterminated", REG_SZ, "abc");
  ASSERT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K(), "unterminated", text));
  EXPECT_EQ(text, "abc");
}

// ---- deleting ---------------------------------------------------------------------

TEST_F(RegKey, ValueDelete) {
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K(), "v", false, "x"));
  EXPECT_TRUE(RegValueDelete(HKEY_CURRENT_USER, K(), "v"));
  DWORD type;
  std::string data;
  EXPECT_FALSE(RawRead(K(), "v", type, data));
  EXPECT_FALSE(RegValueDelete(HKEY_CURRENT_USER, K(), "v"));
  EXPECT_FALSE(RegValueDelete(HKEY_CURRENT_USER, K("nokey"), "v"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, K("nokey")));
}

TEST_F(RegKey, KeyIsEmpty) {
  EXPECT_TRUE(RegKeyIsEmpty(HKEY_CURRENT_USER, K()));
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("withValue"), "", true, ""));
  EXPECT_FALSE(RegKeyIsEmpty(HKEY_CURRENT_USER, K("withValue")));
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("withKey\\child"), "v", true, "x"));
  EXPECT_FALSE(RegKeyIsEmpty(HKEY_CURRENT_USER, K("withKey")));
  EXPECT_FALSE(RegKeyIsEmpty(HKEY_CURRENT_USER, K("missing")));
}

TEST_F(RegKey, DeleteEmptyKeysRemovesAChainFromTheDeepestUp) {
  HKEY key;
  ASSERT_TRUE(RegKeyOpen(HKEY_CURRENT_USER, K("A\\B"), true, key));
  RegCloseKey(key);
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K(), "marker", false, "keeps the base"));
  RegDeleteEmptyKeys("HKEY_CURRENT_USER\\" + K("A\\B"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, K("A")));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, K()));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software")) << "tried, and stays";
}

TEST_F(RegKey, DeleteEmptyKeysGoesOnPastAKeyThatIsNotEmpty) {
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("A\\B\\C\\D"), "v", true, "x"));
  ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("A\\B"), "kept", false, "x"));
  ASSERT_TRUE(RegValueDelete(HKEY_CURRENT_USER, K("A\\B\\C\\D"), "v"));
  RegDeleteEmptyKeys("hkey_current_user\\" + K("A\\B\\C\\D"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, K("A\\B\\C")));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, K("A\\B")));
  // Once B is emptied, a later call takes B and A and stops at the base.
  ASSERT_TRUE(RegValueDelete(HKEY_CURRENT_USER, K("A\\B"), "kept"));
  RegDeleteEmptyKeys("HKEY_CURRENT_USER\\" + K("A\\B\\C\\D"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, K("A")));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(RegKey, DeleteEmptyKeysWithoutASubkeyDoesNothing) {
  for (const char* full : {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\", ""}) RegDeleteEmptyKeys(full);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, K()));
}

// ---- access rights -----------------------------------------------------------------

// A key that everyone may read but nobody may change (as HKEY_LOCAL_MACHINE is
// for a standard user). Its owner may still change the permissions back.
void SetKeyPermissions(const std::string& subkey, const char* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr));
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
  RegCloseKey(key);
  LocalFree(sd);
}

struct RegReadOnlyKey : RegKey {
  void SetUp() override {
    RegKey::SetUp();
    ASSERT_TRUE(RegValueWriteStr(HKEY_CURRENT_USER, K("ro"), "ProgramFilesDir", true, "C:\\Program Files"));
    ASSERT_TRUE(RegValueWriteInt(HKEY_CURRENT_USER, K("ro"), "count", false, 3));
    SetKeyPermissions(K("ro"), "D:P(A;;KR;;;WD)");
    HKEY key;
    ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, K("ro").c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS)
        << "the system does not refuse full access to the key";
  }
  void TearDown() override {
    SetKeyPermissions(K("ro"), "D:P(A;;KA;;;WD)");
    RegKey::TearDown();
  }
};

TEST_F(RegReadOnlyKey, ReadsNeedOnlyReadAccess) {
  std::string text, typeName;
  EXPECT_TRUE(RegValueReadText(HKEY_CURRENT_USER, K("ro"), "ProgramFilesDir", text, typeName));
  EXPECT_EQ(text, "C:\\Program Files");
  EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K("ro"), "ProgramFilesDir", text));
  int32_t value = 0;
  EXPECT_TRUE(RegValueReadInt(HKEY_CURRENT_USER, K("ro"), "count", value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(RegKeyIsEmpty(HKEY_CURRENT_USER, K("ro")));
}

TEST_F(RegReadOnlyKey, WritesAndDeletesStillFail) {
  EXPECT_EQ(RegValueWriteStr(HKEY_CURRENT_USER, K("ro"), "ProgramFilesDir", false, "changed").code,
            (uint32_t)ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegValueDelete(HKEY_CURRENT_USER, K("ro"), "count").code, (uint32_t)ERROR_ACCESS_DENIED);
  std::string text;
  EXPECT_TRUE(RegValueReadStr(HKEY_CURRENT_USER, K("ro"), "ProgramFilesDir", text));
  EXPECT_EQ(text, "C:\\Program Files");
}

}  // namespace

// ---- the process's view and the HKEY_AUTO root ------------------------------------

namespace {

BOOL OnWow64() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  return wow64;
}

bool KeyInView(const std::string& subkey, REGSAM view) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

// HKEY_LOCAL_MACHINE\Software is one of the keys 64-bit Windows keeps apart per
// view: a write in the 64-bit view is not seen in the 32-bit one, and the
// removal of empty keys works in the same view.
TEST(RegView, The64BitViewReachesTheOtherHalfOfTheMachineKeys) {
  if (!OnWow64()) GTEST_SKIP() << "32-bit Windows has one view";
  const std::string parent = "Software\\QvViewTest" + std::to_string(GetCurrentProcessId());
  const std::string subkey = parent + "\\Inner";
  RegSetView64(true);
  EXPECT_TRUE(RegValueWriteStr(HKEY_LOCAL_MACHINE, subkey, "v", true, "64"));
  std::string text;
  EXPECT_TRUE(RegValueReadStr(HKEY_LOCAL_MACHINE, subkey, "v", text));
  EXPECT_EQ(text, "64");
  EXPECT_TRUE(KeyInView(subkey, KEY_WOW64_64KEY));
  EXPECT_FALSE(KeyInView(subkey, KEY_WOW64_32KEY));
  RegSetView64(false);
  EXPECT_FALSE(RegValueReadStr(HKEY_LOCAL_MACHINE, subkey, "v", text));
  RegSetView64(true);
  EXPECT_TRUE(RegValueDelete(HKEY_LOCAL_MACHINE, subkey, "v"));
  RegDeleteEmptyKeys("HKEY_LOCAL_MACHINE\\" + subkey);
  EXPECT_FALSE(KeyInView(parent, KEY_WOW64_64KEY));
  RegSetView64(false);
  EXPECT_FALSE(RegView64());
}

TEST_F(RegKey, AutoRootStandsForTheRootOfTheScope) {
  for (const char* name : {"HKEY_AUTO", "HKA", "hka", "Hkey_Auto"})
    EXPECT_EQ(RegRootFromName(name), HKEY_LOCAL_MACHINE) << name;
  RegSetAutoRoot(HKEY_CURRENT_USER);
  EXPECT_EQ(RegRootFromName("HKA"), HKEY_CURRENT_USER);
  EXPECT_EQ(RegRootName(RegRootFromName("HKEY_AUTO")), "HKEY_CURRENT_USER");
  EXPECT_EQ(RegRootName((HKEY)(uintptr_t)regAutoRootValue), "HKEY_CURRENT_USER");
  EXPECT_TRUE(RegValueWriteStr((HKEY)(uintptr_t)regAutoRootValue, K(), "v", true, "x"));
  DWORD type;
  std::string data;
  EXPECT_TRUE(RawRead(K(), "v", type, data));
  RegSetAutoRoot(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegRootFromName("HKA"), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegRootFromName("HKEY_AUTOX"), (HKEY)0);
}
