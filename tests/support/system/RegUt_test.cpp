// The text forms of registry value data and the keyword tables of RegUt.
#include <gtest/gtest.h>

#include <string>

#include "RegUt.h"
#include "Strut.h"

namespace {

TEST(RegTypeFromName, AnyLengthAnyCase) {
  const struct {
    const char* name;
    uint32_t type;
  } cases[] = {
      {"TEXT", regText},      {"T", regText},        {"t", regText},         {"Text", regText},
      {"TXT", regText},       {"TEXTX", regText},    {"BIN", regBinary},     {"binary", regBinary},
      {"I", regInteger},      {"Integer", regInteger}, {"B", regBinary},     {"", regNone},
      {"DWORD", regNone},     {"EXPAND", regNone},   {" TEXT", regNone},
  };
  for (const auto& c : cases) EXPECT_EQ(RegTypeFromName(c.name), c.type) << c.name;
}

TEST(RegRootTable, NamesAndValues) {
  const struct {
    const char* name;
    uint32_t value;
  } roots[] = {
      {"HKEY_CLASSES_ROOT", 0x80000000u},     {"HKEY_CURRENT_USER", 0x80000001u},
      {"HKEY_LOCAL_MACHINE", 0x80000002u},    {"HKEY_USERS", 0x80000003u},
      {"HKEY_PERFORMANCE_DATA", 0x80000004u}, {"HKEY_CURRENT_CONFIG", 0x80000005u},
      {"HKEY_DYN_DATA", 0x80000006u},
  };
  for (const auto& r : roots) {
    std::string name = r.name;
    EXPECT_EQ((uint32_t)TxtKwdFind(name, regRootTable, (int32_t)name.size(), 0), r.value) << name;
    EXPECT_EQ(TxtKwdName((int32_t)r.value, regRootTable), name);
  }
}

TEST(RegTextToInt, DecimalOrDollarHex) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"16", true, 16},         {"$10", true, 16},        {"$ff", true, 255},
      {"  -5", true, -5},       {"+7", true, 7},          {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},  {"4294967295", true, -1}, {"4294967296", true, 0},
      {"12ab", false, 99},      {"", false, 99},          {"$", false, 99},
      {"-", false, 99},         {"1 ", false, 99},        {"0x10", false, 99},
      {"$1g", false, 99},
  };
  for (const auto& c : cases) {
    int32_t v = 99;
    EXPECT_EQ(RegTextToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(RegDataFromText, WrittenBytesPerType) {
  const struct {
    const char* text;
    const char* typeName;
    uint32_t type;
    std::string data;
  } cases[] = {
      {"abc", "T", regText, std::string("abc\0", 4)},
      {"", "TXT", regText, std::string("\0", 1)},
      {"41 42-43", "BINARY", regBinary, "ABC"},
      {"1f:A0 5x7", "BIN", regBinary, "\x1f\xa0\x57"},
      {"123", "BINARY", regBinary, "\x12"},
      {"", "BINARY", regBinary, ""},
      {"12ab", "INTEGER", regInteger, std::string("\0\0\0\0", 4)},
      {"$10", "I", regInteger, std::string("\x10\0\0\0", 4)},
      {"-2", "INTEGER", regInteger, "\xfe\xff\xff\xff"},
      {"abc", "EXPAND", regNone, ""},
      {"abc", "", regNone, ""},
  };
  for (const auto& c : cases) {
    uint32_t type = 77;
    EXPECT_EQ(RegDataFromText(c.text, c.typeName, type), c.data) << c.text << " " << c.typeName;
    EXPECT_EQ(type, c.type) << c.typeName;
  }
}

TEST(RegTextFromData, TextFormsPerType) {
  const struct {
    std::string data;
    uint32_t type;
    const char* text;
    const char* typeName;
  } cases[] = {
      {std::string("abc\0", 4), regText, "abc", "TEXT"},
      {"abc", regText, "abc", "TEXT"},  // stored without its zero
      {std::string("ab\0cd\0", 6), regText, "ab", "TEXT"},
      {"", regText, "", "TEXT"},
      {"ABC", regBinary, "414243", "BINARY"},
      {"\x1f\xa0\x05", regBinary, "1FA005", "BINARY"},
      {"", regBinary, "", "BINARY"},
      {std::string("\x10\0\0\0", 4), regInteger, "16", "INTEGER"},
      {"\xff\xff\xff\xff", regInteger, "-1", "INTEGER"},
      {std::string("\x10\0", 2), regInteger, "", ""},  // not 4 bytes
      {std::string("\x10\0\0\0\0", 5), regInteger, "", ""},
      {std::string("%PATH%\0", 7), 2 /* REG_EXPAND_SZ */, "", ""},
      {"abc", 7 /* REG_MULTI_SZ */, "", ""},
      {"abc", regNone, "", ""},
  };
  for (const auto& c : cases) {
    std::string text = "old", typeName = "old";
    RegTextFromData(c.data, c.type, text, typeName);
    EXPECT_EQ(text, c.text) << c.type;
    EXPECT_EQ(typeName, c.typeName) << c.type;
  }
}

TEST(RegTextForms, RoundTripKeepsTheLoggedForm) {
  // What a registry record writes comes back in the form the log keeps.
  const struct {
    const char* text;
    const char* typeName;
    const char* readText;
    const char* readType;
  } cases[] = {
      {"C:\\Program Files\\App", "Text", "C:\\Program Files\\App", "TEXT"},
      {"de ad be ef", "binary", "DEADBEEF", "BINARY"},
      {"$7FFFFFFF", "INTEGER", "2147483647", "INTEGER"},
      {"-2147483648", "INTEGER", "-2147483648", "INTEGER"},
  };
  for (const auto& c : cases) {
    uint32_t type;
    std::string data = RegDataFromText(c.text, c.typeName, type);
    std::string text, typeName;
    RegTextFromData(data, type, text, typeName);
    EXPECT_EQ(text, c.readText);
    EXPECT_EQ(typeName, c.readType);
  }
}

TEST(RegUninstallKeys, NameAndBelow) {
  EXPECT_EQ(RegUninstallKey(""), "");
  EXPECT_EQ(RegUninstallKey("Prod"), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prod");
  const struct {
    const char* subkey;
    bool below;
  } cases[] = {
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prod", true},
      {"  SOFTWARE\\microsoft\\windows\\currentversion\\uninstall\\Prod ", true},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\", true},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\UninstallX\\Prod", false},
      {"Software\\Prod", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RegBelowUninstallKeys(c.subkey), c.below) << c.subkey;
}

}  // namespace
