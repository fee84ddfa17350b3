// The text engine on real fonts: widths against the font's own measurements,
// line breaking, alignment, tabs, spacing, clipping, shadow and rotation drawn
// into DIB sections; the font object's setters and notifications.
#include "DCTxtOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DibCanvas.h"
#include "WndTest.h"

namespace {

const COLORREF kWhite = 0xFFFFFF, kInk = 0x000000, kBand = 0x0000FF, kGrey = 0x808080;

HFONT MakeFont(const char* face, int height, int escapement = 0) {
  return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                     NONANTIALIASED_QUALITY, 0, face);
}

// A canvas with a font selected, black text and a red brush.
struct TTextCanvas : TDibCanvas {
  HFONT font;
  HGDIOBJ oldFont, oldBrush;
  TTextCanvas(int w, int h, const char* face = "Tahoma", int height = -13, int escapement = 0)
      : TDibCanvas(w, h, kWhite), font(MakeFont(face, height, escapement)) {
    oldFont = SelectObject(dc(), font);
    oldBrush = SelectObject(dc(), CreateSolidBrush(kBand));
    SetTextColor(dc(), kInk);
  }
  ~TTextCanvas() {
    SelectObject(dc(), oldFont);
    DeleteObject(SelectObject(dc(), oldBrush));
    DeleteObject(font);
  }
  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm;
    GetTextMetricsA(dc(), &tm);
    return tm;
  }
  // The ink width of a one-line text from the font's own measurements: the
  // extent, plus the first glyph's left overhang, less the last one's C width.
  int32_t InkWidth(const std::string& s) const {
    SIZE size;
    GetTextExtentPoint32A(dc(), s.data(), (int)s.size(), &size);
    ABC first, last;
    GetCharABCWidthsA(dc(), (uint8_t)s.front(), (uint8_t)s.front(), &first);
    GetCharABCWidthsA(dc(), (uint8_t)s.back(), (uint8_t)s.back(), &last);
    return size.cx - (first.abcA < 0 ? first.abcA : 0) - last.abcC;
  }
  TTextMeasure Measure(const std::string& s, const RECT& r, uint32_t format, int32_t spacing = 0) {
    TTextMeasure m;
    std::memset(&m, 0xCD, sizeof m);
    RenderText(s, -1, spacing, &r, &m, format, dc());
    return m;
  }
  // The box drawn when text and line background share one colour.
  RECT BandBox(const std::string& s, const RECT& r, uint32_t format, int32_t spacing = 0) {
    Fill(kWhite);
    SetTextColor(dc(), kBand);
    RenderText(s, -1, spacing, &r, nullptr, format | tfDraw, dc());
    SetTextColor(dc(), kInk);
    return InkBox(kWhite);
  }
};

bool SameRect(const RECT& a, const RECT& b) { return RectEqual(a, b); }
std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

TEST(DCTxtOutTest, WidthTablesAreTheFontsOwn) {
  for (const char* face : {"Tahoma", "MS Sans Serif"}) {
    SCOPED_TRACE(face);
    TTextCanvas c(10, 10, face);
    TTextFont f;
    TextFontFromDC(c.dc(), f);
    TEXTMETRICA tm = c.Metrics();
    EXPECT_EQ(f.height, tm.tmHeight);
    EXPECT_EQ(f.descent, tm.tmDescent);
    bool trueType = (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    EXPECT_EQ(f.orientation, trueType ? orient0 : orientOther);
    for (int ch = 32; ch < 127; ch++) {
      INT w = 0;
      GetCharWidth32A(c.dc(), ch, ch, &w);
      EXPECT_EQ(f.chars[ch].advance, w - (trueType ? 0 : tm.tmOverhang)) << ch;
    }
  }
}

TEST(DCTxtOutTest, OneLineMeasuresAsTheFontMeasures) {
  TTextCanvas c(300, 40);
  const RECT r = MakeRect(0, 0, 300, 40);
  for (std::string s : {"The quick brown fox", "jumps over", "W", "lazy dog's fjord"}) {
    SCOPED_TRACE(s);
    TTextMeasure m = c.Measure(s, r, 0);
    EXPECT_EQ(m.lines, 1);
    EXPECT_EQ(m.width, c.InkWidth(s));
    EXPECT_EQ(m.height, c.Metrics().tmHeight);
    EXPECT_EQ(m.lineHeight, c.Metrics().tmHeight);
    EXPECT_EQ(m.longest, (int32_t)s.size());
    EXPECT_EQ(m.orientation, orient0);
    EXPECT_EQ(m.descent, c.Metrics().tmDescent);
  }
  SIZE size;
  ASSERT_TRUE(MeasureString("The quick\tbrown", c.dc(), size));
  SIZE expected;
  GetTextExtentPoint32A(c.dc(), "The quick\tbrown", 15, &expected);
  EXPECT_EQ(size.cx, expected.cx);
  EXPECT_EQ(size.cy, expected.cy);
  // An empty text has no line.
  TTextMeasure m = c.Measure("", r, tfDraw);
  EXPECT_EQ(m.lines, 0);
  EXPECT_EQ(m.width, 0);
  EXPECT_EQ(m.height, 0);
}

TEST(DCTxtOutTest, WrappedLinesAreTheLongestThatFit) {
  TTextCanvas c(10, 10);
  TTextFont f;
  TextFontFromDC(c.dc(), f);
  const std::string text =
      "Setup will install the program into the folder shown below. To install into a "
      "different folder, click Browse and choose another one.";
  for (int32_t wrap : {60, 120, 200, 333}) {
    SCOPED_TRACE(wrap);
    // Greedy by words with the font's own extents.
    std::vector<std::string> expected;
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t sp = text.find(' ', pos);
      std::string word = text.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
      pos = sp == std::string::npos ? text.size() : sp + 1;
      std::string longer = line + word;
      if (!line.empty() && c.InkWidth(longer) > wrap) {
        expected.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      if (pos < text.size() || sp != std::string::npos) line += ' ';
    }
    expected.push_back(line);
    std::vector<std::string> lines;
    TTextMeasure m;
    TextLayout(f, text.data(), (int32_t)text.size(), wrap, 0, 0,
               [&](const TTextLine& l) {
                 lines.push_back(text.substr(l.start, l.end - l.start));
                 return true;
               },
               m);
    EXPECT_EQ(lines, expected);
    // RenderText gives the same measurement for a rectangle of that width.
    RECT r = MakeRect(0, 0, wrap, 500);
    TTextMeasure rm = c.Measure(text, r, 0);
    EXPECT_EQ(rm.lines, (int32_t)expected.size());
    EXPECT_EQ(rm.width, m.width);
    EXPECT_LE(rm.width, wrap + c.InkWidth(" ") + 1);  // at most a hanging space beyond
  }
}

TEST(DCTxtOutTest, NoWrapGrowAndBreakWords) {
  TTextCanvas c(400, 200);
  const RECT narrow = MakeRect(0, 0, 40, 200);
  const int32_t h = c.Metrics().tmHeight;
  // Only carriage returns end lines with 0x1000.
  TTextMeasure m = c.Measure("one two three\rfour five", narrow, tfNoWrap);
  EXPECT_EQ(m.lines, 2);
  EXPECT_EQ(m.width, c.InkWidth("one two three"));
  EXPECT_EQ(c.Measure("one two three\rfour five", narrow, 0).lines, 5);
  // A word wider than the rectangle: overflows, grows the wrap width, or breaks.
  const std::string tail = "b c d e f g h";
  const std::string text = "a Internationalisation " + tail;
  const int32_t word = c.InkWidth("Internationalisation");
  ASSERT_GT(word, 40);
  ASSERT_GT(c.InkWidth(tail), 40);
  ASSERT_LE(c.InkWidth(tail), word);
  m = c.Measure(text, narrow, 0);
  EXPECT_GT(m.lines, 3);
  EXPECT_EQ(m.width, c.InkWidth("Internationalisation "));
  // Grown to the word: the tail then fits one line.
  m = c.Measure(text, narrow, tfGrowWidth);
  EXPECT_EQ(m.lines, 3);
  EXPECT_EQ(m.width, c.InkWidth("Internationalisation "));
  m = c.Measure(text, narrow, tfBreakWords);
  EXPECT_GT(m.lines, 5);
  EXPECT_LE(m.width, 40 + c.InkWidth(" "));
  EXPECT_EQ(m.height, (m.lines - 1) * h + h);
}

TEST(DCTxtOutTest, TabsDrawAtTheTabStops) {
  TTextCanvas c(200, 20);
  ABC abc;
  GetCharABCWidthsA(c.dc(), 'I', 'I', &abc);
  const RECT r = MakeRect(0, 0, 200, 20);
  struct {
    std::string text;
    int32_t stop;
  } cases[] = {{"I\tI", 48}, {"WWWWWW\tI", 96}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    ASSERT_EQ(t.stop == 96, c.InkWidth(t.text.substr(0, 6)) > 48);
    c.Fill(kWhite);
    RenderText(t.text, -1, 0, &r, nullptr, tfDraw | tfNoLineBack, c.dc());
    // The ink right of the first word belongs to the second.
    auto inkInColumn = [&c](int x) {
      for (int y = 0; y < 20; y++)
        if (c.At(x, y) != kWhite) return true;
      return false;
    };
    int x = t.stop - 10;
    while (x < 200 && !inkInColumn(x)) x++;
    EXPECT_NEAR(x, t.stop + abc.abcA, 1);
  }
  TTextMeasure m = c.Measure("I\tI", r, 0);
  EXPECT_EQ(m.width, 48 + c.InkWidth("I"));
}

TEST(DCTxtOutTest, AlignmentsPlaceTheBlock) {
  TTextCanvas c(240, 140);
  const RECT r = MakeRect(20, 20, 220, 120);
  const int32_t h = c.Metrics().tmHeight;
  const std::string one = "Hello", two = "Hello\rWide world";
  const int32_t w1 = c.InkWidth(one), w2 = c.InkWidth("Wide world");
  struct {
    uint32_t format;
    std::string text;
    RECT box;
  } cases[] = {
      {0, one, MakeRect(20, 20, 20 + w1, 20 + h)},
      {tfRight, one, MakeRect(220 - w1, 20, 220, 20 + h)},
      {tfCentre, one, MakeRect(20 + (200 - w1) / 2, 20, 20 + (200 - w1) / 2 + w1, 20 + h)},
      {tfCentre | tfRight, one, MakeRect(20 + (200 - w1) / 2, 20, 20 + (200 - w1) / 2 + w1, 20 + h)},
      {tfBottom, one, MakeRect(20, 120 - h, 20 + w1, 120)},
      {tfVCentre | tfBottom, one, MakeRect(20, 20 + (100 - h) / 2, 20 + w1, 20 + (100 - h) / 2 + h)},
      {labelDefaultFormat, two,
       MakeRect(20 + (200 - w2) / 2, 20 + (100 - 2 * h) / 2, 20 + (200 - w2) / 2 + w2,
                20 + (100 - 2 * h) / 2 + 2 * h)},
      {tfRight | tfBottom, two, MakeRect(220 - w2, 120 - 2 * h, 220, 120)},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.format);
    EXPECT_EQ(Str(c.BandBox(t.text, r, t.format)), Str(t.box));
  }
  // Each line is aligned on its own: the short first line of a right-aligned block.
  c.BandBox(two, r, tfRight);
  EXPECT_EQ(c.At(220 - w1 - 1, 20 + h / 2), kWhite);
  EXPECT_EQ(c.At(220 - w1, 20 + h / 2), kBand);
  // With 0x8000 alignment uses the width up to the last word.
  EXPECT_EQ(Str(c.BandBox("Hello   ", r, tfRight | tfTrimSpaces)),
            Str(MakeRect(220 - w1, 20, 220, 20 + h)));
  EXPECT_EQ(c.BandBox("Hello   ", r, tfRight).left, 220 - c.InkWidth("Hello   "));
}

TEST(DCTxtOutTest, LineSpacing) {
  TTextCanvas c(200, 200);
  const RECT r = MakeRect(0, 0, 200, 200);
  const int32_t h = c.Metrics().tmHeight;
  TTextMeasure m = c.Measure("a\rb", r, 0, -200);
  EXPECT_EQ(m.height, 2 * h + h);
  m = c.Measure("a\rb\rc", r, 0, 4);
  EXPECT_EQ(m.height, 2 * (h + 4) + h);
  // The second line's background starts one step below the first.
  c.BandBox("a\rb", r, 0, -200);
  EXPECT_EQ(c.At(1, h), kWhite);
  EXPECT_EQ(c.At(1, 2 * h), kBand);
  EXPECT_EQ(c.At(1, 3 * h), kWhite);
}

TEST(DCTxtOutTest, FillsClipsAndWholeLines) {
  TTextCanvas c(200, 100);
  const int32_t h = c.Metrics().tmHeight;
  const RECT r = MakeRect(10, 10, 60, 10 + h + h / 2);
  const std::string text = "Overflowing text\rSecond line";
  // 0x02 fills the whole rectangle with the brush, 0x08 leaves the lines bare.
  c.Fill(kWhite);
  RenderText(text, -1, 0, &r, nullptr, tfDraw | tfFillRect | tfNoLineBack | tfNoWrap, c.dc());
  EXPECT_EQ(c.At(59, 10 + h + h / 2 - 1), kBand);
  EXPECT_EQ(c.At(60, 10), kWhite);
  // Without clipping the text runs beyond the rectangle, with 0x04 it does not.
  c.Fill(kWhite);
  RenderText(text, -1, 0, &r, nullptr, tfDraw | tfNoLineBack | tfNoWrap, c.dc());
  EXPECT_GT(c.InkBox(kWhite).right, 60);
  EXPECT_GT(c.InkBox(kWhite).bottom, r.bottom);
  c.Fill(kWhite);
  RenderText(text, -1, 0, &r, nullptr, tfDraw | tfClip | tfNoWrap, c.dc());
  RECT box = c.InkBox(kWhite);
  EXPECT_TRUE(SameRect(RectIntersect(box, r), box)) << Str(box);
  // 0x40 draws only lines completely inside: the second line goes.
  c.Fill(kWhite);
  RenderText(text, -1, 0, &r, nullptr, tfDraw | tfNoLineBack | tfNoWrap | tfWholeLines, c.dc());
  EXPECT_LE(c.InkBox(kWhite).bottom, 10 + h);
  // Measuring draws nothing.
  c.Fill(kWhite);
  RenderText(text, -1, 0, &r, nullptr, tfFillRect, c.dc());
  EXPECT_EQ(c.InkBox(kWhite).right, 0);
  // The background mode is put back.
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
}

TEST(DCTxtOutTest, ShadowSitsOffsetBehindTheText) {
  TTxt_Font font(nullptr);
  font.SetFaceName("Tahoma");
  font.SetPointSize(14);
  TDibCanvas c(200, 60, kWhite);
  const RECT client = MakeRect(0, 0, 200, 60);
  TRect text, shadow;
  LabelTextRects(client, kGrey, 2, 2, text, shadow);
  LabelPaintText(c.dc(), font, "Shadow", labelDefaultFormat, 0, 0x1FFFFFFF, text, shadow);
  RECT plain = c.InkBox(kWhite);
  EXPECT_EQ(c.Picture({{kGrey, 'g'}}, 0, 0, 200, 60), std::vector<std::string>(60, std::string(200, '.')));
  c.Fill(kWhite);
  LabelPaintText(c.dc(), font, "Shadow", labelDefaultFormat, 0, kGrey, text, shadow);
  RECT all = c.InkBox(kWhite);
  EXPECT_EQ(Str(all), Str(MakeRect(plain.left, plain.top, plain.right + 2, plain.bottom + 2)));
  // Grey shows right of and below the text's own ink.
  bool greyBelow = false;
  for (int x = plain.left; x < plain.right + 2; x++) greyBelow |= c.At(x, plain.bottom + 1) == kGrey;
  EXPECT_TRUE(greyBelow);
  EXPECT_EQ(GetTextColor(c.dc()), 0u);
}

TEST(DCTxtOutTest, RotatedTextRunsAlongTheTurnedAxis) {
  struct {
    int escapement;
    int32_t orientation;
    // Where the first line starts: 0 left/top edge, 1 right/bottom edge.
    bool atRight, atBottom;
  } cases[] = {{900, orient90, false, true},
               {1800, orient180, true, true},
               {2700, orient270, true, false}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.escapement);
    TTextCanvas c(200, 200, "Tahoma", -13, t.escapement);
    const RECT r = MakeRect(20, 20, 180, 180);
    TTextMeasure m = c.Measure("Turned", r, 0);
    EXPECT_EQ(m.orientation, t.orientation);
    RECT box = c.BandBox("Turned", r, 0);
    const int32_t w = m.width, h = m.lineHeight;
    bool turned = t.orientation != orient180;
    // Turned glyphs of a face linked to a CJK font (the test prefix links
    // Tahoma as Windows links its faces) may put one pixel of ink beyond
    // the advance the engine placed them by.
    EXPECT_NEAR(RectWidth(box), turned ? h : w, 1) << Str(box);
    EXPECT_NEAR(RectHeight(box), turned ? w : h, 1) << Str(box);
    EXPECT_NEAR(t.atRight ? box.right : box.left, t.atRight ? 180 : 20, 1) << Str(box);
    EXPECT_NEAR(t.atBottom ? box.bottom : box.top, t.atBottom ? 180 : 20, 1) << Str(box);
  }
  // Other escapements lay out unturned and report orientation 0.
  TTextCanvas odd(100, 100, "Tahoma", -13, 450);
  EXPECT_EQ(odd.Measure("x", MakeRect(0, 0, 100, 100), 0).orientation, orientOther);
}

TEST(DCTxtOutTest, FontObjectSettersAndNotifications) {
  int changes = 0;
  TTxt_Font* seen = nullptr;
  TTxt_Font font(nullptr);
  font.SetChangeListener([&](TTxt_Font* f) {
    changes++;
    seen = f;
  });
  // The default font.
  const LOGFONTW message = wndtest::SystemMessageFont();
  EXPECT_EQ(font.FaceName(), wndtest::SystemMessageFace());
  EXPECT_EQ(font.LogFont().lfHeight, message.lfHeight);
  EXPECT_EQ(font.PointSize(), -MulDiv(message.lfHeight, 72, font.Dpi()));
  EXPECT_EQ(font.Colour(), 0u);
  ASSERT_TRUE(font.Handle());
  HFONT first = font.Handle();

  font.SetPointSize(12);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, &font);
  EXPECT_EQ(font.LogFont().lfHeight, -MulDiv(12, font.Dpi(), 72));
  EXPECT_EQ(font.PointSize(), 12);
  EXPECT_EQ(GetObjectType(first), 0u);  // the old handle is deleted at once
  font.SetPointSize(12);                // the same size: no new font
  EXPECT_EQ(changes, 1);

  font.SetFaceName("Tahoma");
  EXPECT_EQ(font.FaceName(), "Tahoma");
  EXPECT_EQ(changes, 2);
  font.SetFaceName(std::string(32, 'x'));  // too long: ignored
  EXPECT_EQ(font.FaceName(), "Tahoma");
  EXPECT_EQ(changes, 2);

  font.SetStyle(fsBold | fsUnderline);
  EXPECT_EQ(font.GetStyle(), fsBold | fsUnderline);
  EXPECT_EQ(font.LogFont().lfWeight, FW_BOLD);
  font.SetStyle(fsItalic | fsStrikeOut);
  EXPECT_EQ(font.GetStyle(), fsItalic | fsStrikeOut);
  EXPECT_EQ(font.LogFont().lfWeight, FW_NORMAL);
  EXPECT_EQ(changes, 4);

  font.SetColour(0x123456);
  font.SetColour(0x123456);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(font.Colour(), 0x123456u);

  // Inside BeginUpdate / EndUpdate the listener hears once.
  font.BeginUpdate();
  font.SetFaceName("MS Sans Serif");
  font.SetPointSize(9);
  font.SetStyle(0);
  font.SetColour(0x654321);
  EXPECT_EQ(changes, 5);
  EXPECT_TRUE(font.ChangePending());
  font.EndUpdate();
  EXPECT_EQ(changes, 6);
  EXPECT_FALSE(font.ChangePending());
  font.BeginUpdate();
  font.EndUpdate();  // nothing held back: no call
  EXPECT_EQ(changes, 6);

  // Taking over another font's description keeps the own colour.
  TTxt_Font parent(nullptr);
  parent.SetFaceName("Tahoma");
  parent.SetPointSize(20);
  parent.SetColour(0x0000FF);
  font.SetFromHandle(parent.Handle());
  EXPECT_EQ(font.FaceName(), "Tahoma");
  EXPECT_EQ(font.PointSize(), 20);
  EXPECT_EQ(font.Colour(), 0x654321u);
  EXPECT_EQ(changes, 7);
  font.SetFromHandle(reinterpret_cast<HFONT>(0x1234));  // not a font: unchanged
  font.SetFromHandle(nullptr);
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(font.FaceName(), "Tahoma");

  // A font made from a handle copies it; the destructor deletes its own handle.
  HFONT own;
  {
    TTxt_Font copy(parent.Handle());
    own = copy.Handle();
    EXPECT_NE(own, parent.Handle());
    EXPECT_EQ(copy.PointSize(), 20);
  }
  EXPECT_EQ(GetObjectType(own), 0u);
  EXPECT_EQ(GetObjectType(parent.Handle()), (DWORD)OBJ_FONT);
}

}  // namespace
