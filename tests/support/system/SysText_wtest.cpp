// SysText: texts the system fills in, of any length and in any script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FilesUt.h"
#include "SysText.h"
#include "TextCodec.h"

namespace {

const std::string kValue = "C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\\xE8\xA3\xBD\xE5\x93\x81";

TEST(SysText, EnvironmentInAnyScriptAndOfAnyLength) {
  const std::string longValue = kValue + std::string(1000, 'x');
  for (const std::string& value : {kValue, longValue, std::string("\xF0\x9F\x93\xA6")}) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"QV_SYSTEXT", TxtWide(value).c_str()));
    EXPECT_EQ(SysEnvironment("QV_SYSTEXT"), value);
    EXPECT_EQ(SysExpandEnvironment("%QV_SYSTEXT%\\a %NO_SUCH_QV_VARIABLE%"),
              value + "\\a %NO_SUCH_QV_VARIABLE%");
  }
  SetEnvironmentVariableW(L"QV_SYSTEXT", nullptr);
  EXPECT_EQ(SysEnvironment("QV_SYSTEXT"), "");
  EXPECT_EQ(SysExpandEnvironment(""), "");
  EXPECT_EQ(SysExpandEnvironment("plain"), "plain");
}

TEST(SysText, BufferGrowsUntilTheTextFits) {
  const std::wstring text(5000, L'\x0416');
  int calls = 0;
  // As the calls that answer the room they need.
  std::wstring got = SysFilledWide([&](wchar_t* buf, DWORD room) -> DWORD {
    ++calls;
    if (room <= text.size()) return (DWORD)text.size() + 1;
    text.copy(buf, text.size());
    return (DWORD)text.size();
  }, 16);
  EXPECT_EQ(got, text);
  EXPECT_EQ(calls, 2);
  // As those that cut the text and answer the room they were given.
  got = SysFilledWide([&](wchar_t* buf, DWORD room) -> DWORD {
    size_t n = std::min<size_t>(room, text.size());
    text.copy(buf, n);
    return (DWORD)n;
  }, 16);
  EXPECT_EQ(got, text);
  EXPECT_EQ(SysFilledWide([](wchar_t*, DWORD) -> DWORD { return 0; }), L"");
}

TEST(SysText, ModulePathIsTheProgramsFile) {
  const std::string path = SysModulePath();
  EXPECT_EQ(FsNamePart(path), "SysText_wtest.exe");
  EXPECT_TRUE(FsAttrMatch(path, fsMaskPlainFile)) << path;
}

}  // namespace
