// The text engine's line breaking and measuring over a synthetic width table:
// letters 10 pixels, a space 4, 'f' reaching 3 pixels beyond its advance and
// 'j' starting 2 pixels before its origin; line height 13.
#include "DCTxtOut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TTextFont SyntheticFont() {
  TTextFont f = {};
  for (int c = 0; c < 256; c++) f.chars[c].advance = 10;
  f.chars[' '].advance = 4;
  f.chars['f'].trail = 3;
  f.chars['j'].overhang = 2;
  f.height = 13;
  f.descent = 3;
  f.orientation = orient0;
  return f;
}

struct TLines {
  std::vector<std::string> texts;
  std::vector<int32_t> widths, wordWidths;
  TTextMeasure m;
  int32_t wrapUsed;
};

TLines Lay(const std::string& text, int32_t wrap, uint32_t format, int32_t spacing = 0) {
  static const TTextFont font = SyntheticFont();
  TLines out;
  out.wrapUsed = TextLayout(font, text.data(), (int32_t)text.size(), wrap, spacing, format,
                            [&](const TTextLine& line) {
                              out.texts.push_back(text.substr(line.start, line.end - line.start));
                              out.widths.push_back(line.width);
                              out.wordWidths.push_back(line.wordWidth);
                              return true;
                            },
                            out.m);
  return out;
}

typedef std::vector<std::string> Texts;
typedef std::vector<int32_t> Ints;

TEST(DCTxtOutLayoutTest, BreakingTable) {
  struct {
    const char* what;
    std::string text;
    int32_t wrap;
    uint32_t format;
    Texts lines;
    Ints widths;
  } cases[] = {
      {"fits", "aa bb", 100, 0, {"aa bb"}, {44}},
      {"breaks after the last space before the overflowing word", "aa bb   cc dd", 60, 0,
       {"aa bb   ", "cc dd"}, {56, 44}},
      {"white space hangs instead of overflowing", "aa bb cc", 44, 0, {"aa bb ", "cc"}, {48, 20}},
      {"only carriage returns end lines", "aaaa bbbb\rc", 10, tfNoWrap,
       {"aaaa bbbb", "c"}, {84, 10}},
      {"one word per line when narrow", "aaaa bbbb\rc", 10, 0, {"aaaa ", "bbbb", "c"},
       {44, 40, 10}},
      {"an overlong word stays and overflows", "aaaaaa b", 30, 0, {"aaaaaa ", "b"}, {64, 10}},
      {"broken between characters", "aaaaaaa", 30, tfBreakWords, {"aaa", "aaa", "a"},
       {30, 30, 10}},
      {"a piece keeps at least one character", "aaa", 5, tfBreakWords, {"a", "a", "a"},
       {10, 10, 10}},
      {"break at a space wins over breaking words", "aa aaaaa", 30, tfBreakWords,
       {"aa ", "aaa", "aa"}, {24, 30, 20}},
      {"carriage return and line feed", "ab\r\ncd\re", 100, 0, {"ab", "cd", "e"}, {20, 20, 10}},
      {"a line feed alone is a character", "ab\ncd", 100, 0, {"ab\ncd"}, {50}},
      {"line feed after a line feed is kept", "a\r\n\nb", 100, 0, {"a", "\nb"}, {10, 20}},
      {"tab to the next stop", "ab\tc", 100, 0, {"ab\tc"}, {58}},
      {"tab after a long word", "abcdefg\tc", 200, 0, {"abcdefg\tc"}, {106}},
      {"a tab is a break; the space after it hangs", "aaaa\t bbbbbb", 100, 0,
       {"aaaa\t ", "bbbbbb"}, {52, 60}},
      {"a tab hangs at the end of a full line", "aaaa\tbbbbbb", 50, 0, {"aaaa\t", "bbbbbb"},
       {48, 60}},
      {"leading spaces are skipped when trimming", "   aa  \r  bb", 100, tfTrimSpaces,
       {"aa  ", "bb"}, {28, 20}},
      {"leading spaces are kept otherwise", "  aa", 100, 0, {"  aa"}, {28}},
      {"a glyph beyond its advance widens the line", "af", 100, 0, {"af"}, {23}},
      {"only the line's last trail counts", "fa", 100, 0, {"fa"}, {20}},
      {"a left overhang at the start", "ja", 100, 0, {"ja"}, {22}},
      {"the text ends at a NUL", std::string("ab\0cd", 5), 100, 0, {"ab"}, {20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLines l = Lay(c.text, c.wrap, c.format);
    EXPECT_EQ(l.texts, c.lines);
    EXPECT_EQ(l.widths, c.widths);
  }
}

TEST(DCTxtOutLayoutTest, GrowingWrapWidth) {
  // The long word sets the wrap width; the first line then wraps at it.
  TLines l = Lay("aa bb cc dd eeeeeee ff", 30, tfGrowWidth);
  EXPECT_EQ(l.wrapUsed, 70);
  EXPECT_EQ(l.texts, (Texts{"aa bb cc ", "dd ", "eeeeeee ", "ff"}));
  EXPECT_EQ(l.m.width, 74);
  // Breaking words clears growing.
  l = Lay("aaaaaaa", 30, tfGrowWidth | tfBreakWords);
  EXPECT_EQ(l.texts, (Texts{"aaa", "aaa", "a"}));
  EXPECT_EQ(l.wrapUsed, 30);
  // Without a callback the measurement is the same.
  TTextMeasure m;
  const TTextFont font = SyntheticFont();
  const std::string t = "aa bb cc dd eeeeeee ff";
  EXPECT_EQ(TextLayout(font, t.data(), (int32_t)t.size(), 30, 0, tfGrowWidth, nullptr, m), 70);
  EXPECT_EQ(m.lines, 4);
}

TEST(DCTxtOutLayoutTest, MeasurementRecord) {
  struct {
    const char* what;
    std::string text;
    int32_t wrap, spacing;
    TTextMeasure m;
  } cases[] = {
      {"empty", "", 100, 0, {0, 0, 0, 13, 0, orient0, 3}},
      {"one line", "abc", 100, 0, {1, 30, 13, 13, 3, orient0, 3}},
      {"spacing in pixels", "ab\rcde", 100, 2, {2, 30, 28, 13, 3, orient0, 3}},
      {"spacing in percent", "ab\rcde", 100, -200, {2, 30, 39, 13, 3, orient0, 3}},
      {"empty lines at the end do not count", "a\r\r\r", 100, 0, {1, 10, 13, 13, 1, orient0, 3}},
      {"empty lines before a visible one do", "\r\ra", 100, 0, {3, 10, 39, 13, 1, orient0, 3}},
      {"longest in characters", "aaaa bb\rccccc", 100, 0, {2, 64, 26, 13, 7, orient0, 3}},
      {"only spaces when trimming", "   \r  ", 100, 0, {2, 12, 26, 13, 3, orient0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLines l = Lay(c.text, c.wrap, 0, c.spacing);
    EXPECT_EQ(l.m.lines, c.m.lines);
    EXPECT_EQ(l.m.width, c.m.width);
    EXPECT_EQ(l.m.height, c.m.height);
    EXPECT_EQ(l.m.lineHeight, c.m.lineHeight);
    EXPECT_EQ(l.m.longest, c.m.longest);
    EXPECT_EQ(l.m.orientation, c.m.orientation);
    EXPECT_EQ(l.m.descent, c.m.descent);
  }
  TLines trimmed = Lay("   \r  ", 100, tfTrimSpaces);
  EXPECT_EQ(trimmed.m.lines, 0);
  EXPECT_EQ(trimmed.m.height, 0);
}

TEST(DCTxtOutLayoutTest, WordWidthIgnoresTrailingSpaces) {
  TLines l = Lay("aa bb   cc", 60, tfTrimSpaces);
  EXPECT_EQ(l.texts, (Texts{"aa bb   ", "cc"}));
  EXPECT_EQ(l.wordWidths, (Ints{44, 20}));
  l = Lay("ab  \rcd", 100, tfTrimSpaces);
  EXPECT_EQ(l.wordWidths, (Ints{20, 20}));
  l = Lay("aaaaaaa", 30, tfTrimSpaces | tfBreakWords);
  EXPECT_EQ(l.wordWidths, (Ints{30, 30, 10}));
}

TEST(DCTxtOutLayoutTest, StepsTabStopsAndRunWidths) {
  EXPECT_EQ(TextLineStep(13, 0), 13);
  EXPECT_EQ(TextLineStep(13, 5), 18);
  EXPECT_EQ(TextLineStep(13, -200), 26);
  EXPECT_EQ(TextLineStep(13, -150), 19);
  EXPECT_EQ(TextTabStop(0), 48);
  EXPECT_EQ(TextTabStop(47), 48);
  EXPECT_EQ(TextTabStop(48), 96);
  const TTextFont font = SyntheticFont();
  EXPECT_EQ(TextRunWidth(font, "ab\tcf", 0, 5), 48 + 10 + 10 + 3);
  EXPECT_EQ(TextRunWidth(font, "ab", 0, 0), 0);
}

TEST(DCTxtOutLayoutTest, LabelRectanglesAndNaturalSize) {
  const TRect client = MakeRect(0, 0, 100, 40);
  TRect t, s;
  LabelTextRects(client, 0x808080, 2, 2, t, s);
  EXPECT_TRUE(RectEqual(t, MakeRect(0, 0, 98, 38)));
  EXPECT_TRUE(RectEqual(s, MakeRect(2, 2, 100, 40)));
  LabelTextRects(client, 0x808080, -3, 1, t, s);
  EXPECT_TRUE(RectEqual(t, MakeRect(3, 0, 100, 39)));
  EXPECT_TRUE(RectEqual(s, MakeRect(0, 1, 97, 40)));
  LabelTextRects(client, 0x1FFFFFFF, 2, 2, t, s);  // no shadow
  EXPECT_TRUE(RectEqual(t, client));
  EXPECT_TRUE(RectEqual(s, client));

  TTextMeasure m = {2, 60, 26, 13, 6, orient0, 3};
  int32_t w, h;
  LabelNaturalSize(m, 0x808080, 2, -2, w, h);
  EXPECT_EQ(w, 62);
  EXPECT_EQ(h, 28);
  m.orientation = orient90;
  LabelNaturalSize(m, 0x1FFFFFFF, 2, 2, w, h);
  EXPECT_EQ(w, 26);
  EXPECT_EQ(h, 60);
}

// --- UTF-8 texts -------------------------------------------------------------------

// Characters above U+00FF are 16 pixels wide in the synthetic font.
class TWide16 : public TWideCharMetrics {
 public:
  TCharMetrics Of(char32_t c) const override {
    asked.push_back(c);
    return TCharMetrics{0, 16, 0, 0};
  }
  mutable std::vector<char32_t> asked;
};

TEST(DCTxtOutLayoutTest, CharactersOfUtf8AreReadWhole) {
  struct {
    const char* text;
    char32_t c;
    int32_t length;
  } cases[] = {
      {"a", 'a', 1},
      {"\xC3\xA9", 0xE9, 2},                  // e acute
      {"\xD0\x96", 0x416, 2},                 // Cyrillic Zhe
      {"\xE6\x97\xA5", 0x65E5, 3},            // Han "sun"
      {"\xF0\x9F\x98\x80", 0x1F600, 4},       // an emoji beyond the BMP
      {"\xE9", 0xE9, 1},                      // Windows-1252 e acute: a byte of its own
      {"\xE6\x97", 0xE6, 1},                  // cut short
      {"\xC0\xAF", 0xC0, 1},                  // overlong
      {"\xED\xA0\x80", 0xED, 1},              // a surrogate
      {"\xF4\x90\x80\x80", 0xF4, 1},          // above U+10FFFF
  };
  for (const auto& c : cases) {
    int32_t len = 0;
    const int32_t n = (int32_t)std::strlen(c.text);
    EXPECT_EQ(TextCharAt(c.text, n, 0, len), c.c) << c.text;
    EXPECT_EQ(len, c.length) << c.text;
  }
}

TEST(DCTxtOutLayoutTest, MultiByteCharactersHaveOneWidthEach) {
  TTextFont font = SyntheticFont();
  TWide16 wide;
  font.wide = &wide;
  // "Zh" (U+0416) twice, e acute (the table's U+00E9), an emoji, "a".
  const std::string text = "\xD0\x96\xD0\x96\xC3\xA9\xF0\x9F\x98\x80" "a";
  EXPECT_EQ(TextRunWidth(font, text.data(), 0, (int32_t)text.size()), 16 + 16 + 10 + 16 + 10);
  EXPECT_EQ(wide.asked, (std::vector<char32_t>{0x416, 0x416, 0x1F600}));
  // Without the wide metrics a character above U+00FF is as wide as '?'.
  font.wide = nullptr;
  EXPECT_EQ(TextRunWidth(font, text.data(), 0, 4), 20);
}

TEST(DCTxtOutLayoutTest, IdeographsBreakBetweenCharactersButNotBeforeAClosingMark) {
  static TWide16 wide;
  TTextFont font = SyntheticFont();
  font.wide = &wide;
  // Six ideographs (16 pixels each), the ideographic full stop, two more.
  const std::string ideo = "\xE6\x97\xA5";   // U+65E5
  const std::string stop = "\xE3\x80\x82";   // U+3002
  std::string text;
  for (int i = 0; i < 6; ++i) text += ideo;
  text += stop + ideo + ideo;
  std::vector<std::string> lines;
  TTextMeasure m;
  // 50 pixels hold three ideographs; the full stop stays with the one before it.
  TextLayout(font, text.data(), (int32_t)text.size(), 50, 0, 0,
             [&](const TTextLine& l) {
               lines.push_back(text.substr(l.start, l.end - l.start));
               return true;
             },
             m);
  EXPECT_EQ(lines, (std::vector<std::string>{ideo + ideo + ideo, ideo + ideo, ideo + stop + ideo,
                                             ideo}));
  EXPECT_EQ(m.width, 48);
  // Latin words still break at spaces only.
  TLines latin = Lay("abcdef ghij", 50, 0);
  EXPECT_EQ(latin.texts, (std::vector<std::string>{"abcdef ", "ghij"}));
}

// The marks of Japanese text that bind to their neighbour: an opening
// bracket to what follows it, a closing one, a small kana and the prolonged
// sound mark to what comes before. Each text is four 16-pixel characters
// and one mark; 50 pixels hold three of them.
TEST(DCTxtOutLayoutTest, BracketsAndSmallKanaStayWithTheirNeighbour) {
  static TWide16 wide;
  TTextFont font = SyntheticFont();
  font.wide = &wide;
  const std::string han = "\xE5\x89\x8A";  // U+524A
  const std::string ka = "\xE3\x82\xAF";   // U+30AF katakana KU
  struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      // "[" would end the first line: it goes down with the ideograph it opens.
      {"opening bracket", han + han + "[" + han + "]", {han + han, "[" + han + "]"}},
      {"small tsu", han + han + han + "\xE3\x83\x83" + ka, {han + han, han + "\xE3\x83\x83" + ka}},
      {"closing bracket", han + han + han + "]" + han, {han + han, han + "]" + han}},
      {"fullwidth bracket", han + han + "\xEF\xBC\x88" + han + han, {han + han, "\xEF\xBC\x88" + han + han}},
  };
  for (const auto& c : cases) {
    // Without the rule each first line would hold three characters.
    std::vector<std::string> lines;
    TTextMeasure m;
    TextLayout(font, c.text.data(), (int32_t)c.text.size(), 50, 0, 0,
               [&](const TTextLine& l) {
                 lines.push_back(c.text.substr(l.start, l.end - l.start));
                 return true;
               },
               m);
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

}  // namespace
