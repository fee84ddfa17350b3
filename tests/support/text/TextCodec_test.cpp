// The conversions between UTF-8, UTF-16 and Windows-1252.
#include <gtest/gtest.h>

#include "Strut.h"
#include "TextCodec.h"

TEST(TextCodec, Utf8WellFormed) {
  const struct {
    const char* text;
    bool ok;
    size_t bad;
  } cases[] = {
      {"", true, 0},
      {"plain", true, 0},
      {"Caf\xC3\xA9 cr\xC3\xA8me", true, 0},
      {"\xE8\xA3\xBD\xE5\x93\x81", true, 0},       // 製品
      {"\xF0\x9F\x98\x80", true, 0},               // U+1F600, outside the BMP
      {"\xF4\x8F\xBF\xBF", true, 0},               // U+10FFFF, the last
      {"ab\xC0\x80", false, 2},                    // overlong NUL
      {"\xE0\x80\xAF", false, 0},                  // overlong '/'
      {"x\xED\xA0\x80", false, 1},                 // a surrogate, encoded
      {"\xF4\x90\x80\x80", false, 0},              // above U+10FFFF
      {"ok\xE8\xA3", false, 2},                    // cut short at the end
      {"\x80", false, 0},                          // a lone continuation
      {"\xF8\x88\x80\x80\x80", false, 0},          // five bytes
      {"a\xC3(", false, 1},                        // lead without its continuation
      {"Caf\xE9", false, 3},                       // Windows-1252, not UTF-8
  };
  for (const auto& c : cases) {
    size_t bad = 999;
    EXPECT_EQ(TxtIsUtf8(c.text, &bad), c.ok) << c.text;
    if (!c.ok) EXPECT_EQ(bad, c.bad) << c.text;
  }
}

TEST(TextCodec, Utf16RoundTripAndReplacement) {
  const std::string good[] = {"", "a", "\xC3\xA9", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3", "\xE8\xA3\xBD",
                              "x\xF0\x9F\x98\x80y"};
  for (const std::string& t : good) EXPECT_EQ(TxtFromUtf16(TxtToUtf16(t)), t) << t;
  EXPECT_EQ(TxtToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  // Each bad byte becomes one replacement character; nothing is dropped.
  EXPECT_EQ(TxtToUtf16("a\xC0\x80z"), (std::u16string{'a', 0xFFFD, 0xFFFD, 'z'}));
  EXPECT_EQ(TxtToUtf16("\xE8\xA3"), (std::u16string{0xFFFD, 0xFFFD}));
  // Unpaired surrogates: lone high, lone low, a high at the end, two highs.
  const struct {
    std::u16string in;
    const char* out;
  } lone[] = {
      {{0xD800, 'a'}, "\xEF\xBF\xBD" "a"},
      {{'a', 0xDC00}, "a\xEF\xBF\xBD"},
      {{0xD83D}, "\xEF\xBF\xBD"},
      {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : lone) EXPECT_EQ(TxtFromUtf16(c.in), c.out);
}

TEST(TextCodec, Cp1252) {
  // The script's separators keep their meaning in both forms.
  EXPECT_EQ(TxtCp1252ToUtf8("\xF7\xF7"), "\xC3\xB7\xC3\xB7");
  EXPECT_EQ(TxtCp1252ToUtf8("\xAB@T\xBB"), "\xC2\xAB@T\xC2\xBB");
  EXPECT_EQ(TxtCp1252ToUtf8("\x80 \x9F Caf\xE9"), "\xE2\x82\xAC \xC5\xB8 Caf\xC3\xA9");
  // The five undefined bytes become the C1 controls of their number.
  EXPECT_EQ(TxtCp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  // Every byte comes back.
  std::string all;
  for (int b = 0; b < 256; ++b) all += (char)b;
  std::string utf8 = TxtCp1252ToUtf8(all);
  EXPECT_TRUE(TxtIsUtf8(utf8));
  std::string back;
  ASSERT_TRUE(TxtUtf8ToCp1252(utf8, back));
  EXPECT_EQ(back, all);
  // A character Windows-1252 has no byte for, or a text that is not UTF-8.
  back = "kept";
  EXPECT_FALSE(TxtUtf8ToCp1252("\xD0\x9F", back));
  EXPECT_FALSE(TxtUtf8ToCp1252("\xC2\x80", back));  // U+0080 is not byte 0x80 (that is the euro)
  EXPECT_FALSE(TxtUtf8ToCp1252("\xE9", back));
  EXPECT_EQ(back, "kept");
}

// A stored text's form: the byte-order mark first, then whether it is
// well-formed UTF-8; Windows-1252 otherwise. The script's marks are the same
// characters in both forms.
TEST(TextCodec, StoredTextsInBothForms) {
  const struct {
    const char* bytes;
    TTxtForm form;
    const char* utf8;  // TxtStoredToUtf8 in the form found
  } cases[] = {
      {"", formUtf8, ""},
      {"plain", formUtf8, "plain"},
      {"\xEF\xBB\xBF", formUtf8Bom, ""},
      {"\xEF\xBB\xBFName=a\xC3\xB7\xC3\xB7Size=1", formUtf8Bom, "Name=a\xC3\xB7\xC3\xB7Size=1"},
      {"\xEF\xBB\xBF\xE9", formUtf8Bom, "\xE9"},  // the caller checks what follows the mark
      {"Name=\xC2\xAB@T\xC2\xBB\\a\xC3\xB7\xC3\xB7Size=1", formUtf8, "Name=\xC2\xAB@T\xC2\xBB\\a\xC3\xB7\xC3\xB7Size=1"},
      {"Name=\xAB@T\xBB\\a\xF7\xF7Size=1", formCp1252, "Name=\xC2\xAB@T\xC2\xBB\\a\xC3\xB7\xC3\xB7Size=1"},
      {"one\xA7two", formCp1252, "one\xC2\xA7two"},
      {"Caf\xE9 \x80 \x81", formCp1252, "Caf\xC3\xA9 \xE2\x82\xAC \xC2\x81"},
      {"\xEF\xBB", formCp1252, "\xC3\xAF\xC2\xBB"},  // half a mark is no mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TxtStoredForm(c.bytes), c.form) << c.bytes;
    EXPECT_EQ(TxtStoredToUtf8(c.bytes, c.form != formCp1252), c.utf8) << c.bytes;
  }
  EXPECT_EQ(TxtCp1252ToUtf8("\xF7\xF7"), kTxtFieldEnd);
  EXPECT_EQ(TxtCp1252ToUtf8("\xAB"), kTxtRefOpen);
  EXPECT_EQ(TxtCp1252ToUtf8("\xBB"), kTxtRefClose);
  EXPECT_EQ(TxtCp1252ToUtf8("\xA7"), kTxtItemEnd);
}

TEST(TextCodec, LineAndColumnOfAByte) {
  const struct {
    const char* text;
    size_t offset;
    int line;
    size_t column;
  } cases[] = {
      {"abc", 0, 1, 1},      {"abc", 2, 1, 3},          {"a\r\nbc", 3, 2, 1},
      {"a\r\nb\nc\xE9", 6, 3, 2}, {"\n\n\n", 3, 4, 1}, {"x\n", 1, 1, 2},
  };
  for (const auto& c : cases) {
    int line = 0;
    size_t column = 0;
    TxtLineAndColumn(c.text, c.offset, line, column);
    EXPECT_EQ(line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(column, c.column) << c.text << " @" << c.offset;
  }
}
