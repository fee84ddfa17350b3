// Our conversions agree with the system's own: the Windows-1252 table byte for
// byte, and UTF-8 to UTF-16 on well-formed texts.
#include <windows.h>

#include <gtest/gtest.h>

#include "TextCodec.h"

TEST(TextCodecSystem, Cp1252AsTheSystemReadsIt) {
  for (int b = 1; b < 256; ++b) {
    char byte = (char)b;
    wchar_t wide[4] = {};
    ASSERT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, wide, 4), 1) << b;
    EXPECT_EQ(TxtCp1252ToUtf8(std::string(1, byte)), TxtUtf8(wide, 1)) << "byte " << b;
  }
}

TEST(TextCodecSystem, Utf8AsTheSystemReadsIt) {
  const char* texts[] = {"C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\\xE8\xA3\xBD\xE5\x93\x81",
                         "Zo\xC5\x82\xC4\x87 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xF0\x9F\x98\x80", ""};
  for (const char* t : texts) {
    wchar_t wide[256] = {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, t, -1, wide, 256);
    ASSERT_GT(n, 0) << t;
    EXPECT_EQ(TxtWide(t), std::wstring(wide)) << t;
    EXPECT_EQ(TxtUtf8(wide), t);
  }
  EXPECT_EQ(TxtUtf8((const wchar_t*)nullptr), "");
}

// A text that is not UTF-8 was stored before the programs spoke it: its bytes
// are Windows-1252 and reach the system as those characters.
TEST(TextCodecSystem, TextThatIsNotUtf8ReachesTheSystemAsWindows1252) {
  EXPECT_EQ(TxtWide("Caf\xE9 cr\xE8me \xAB\xBB"), std::wstring(L"Caf\u00E9 cr\u00E8me \u00AB\u00BB"));
  EXPECT_EQ(TxtWide("\x80 \xF7\xF7"), std::wstring(L"\u20AC \u00F7\u00F7"));
  EXPECT_EQ(TxtWide("Caf\xC3\xA9"), std::wstring(L"Caf\u00E9"));
}
