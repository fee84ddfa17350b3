// The text engine's own line breaking and measuring over a character metrics
// table. Portable: the drawing side (DCTxtOut.cpp) feeds it the font's widths.
#include <cstring>

#include "DCTxtOut.h"

int32_t TextLineStep(int32_t lineHeight, int32_t lineSpacing) {
  if (lineSpacing >= 0) return lineHeight + lineSpacing;
  return (int32_t)((uint32_t)lineHeight * (uint32_t)(-(int64_t)lineSpacing) / 100u);
}

int32_t TextTabStop(int32_t width) {
  return (int32_t)(((uint32_t)width / (uint32_t)textTabStep + 1) * (uint32_t)textTabStep);
}

char32_t TextCharAt(const char* text, int32_t n, int32_t i, int32_t& length) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  const uint8_t b = s[i];
  length = 1;
  if (b < 0x80) return b;
  int32_t need = 0;
  char32_t c = 0;
  uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1, c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2, c = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3, c = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return b;
  }
  if (i + need >= n) return b;  // cut short by the end
  for (int32_t k = 1; k <= need; ++k) {
    const uint8_t t = s[i + k];
    if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return b;
    c = (c << 6) | (t & 0x3F);
  }
  length = need + 1;
  return c;
}

bool TextIsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

const uint8_t kLineFeed = 10, kReturn = 13;
const char32_t kTab = 9, kSpace = 32;

const TCharMetrics& MetricsOf(const TTextFont& f, char32_t c, TCharMetrics& slot) {
  if (c < 256) return f.chars[c];
  slot = f.wide ? f.wide->Of(c) : f.chars['?'];
  return slot;
}

// Marks that close a phrase, the prolonged sound mark and the small kana: a
// line does not start with one.
bool ClosesPhrase(char32_t c) {
  switch (c) {
    case ')': case ']': case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D:
    case 0x300F: case 0x3011: case 0x30FC: case 0x30FB: case 0xFF01: case 0xFF09:
    case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3D:
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063:
    case 0x3083: case 0x3085: case 0x3087: case 0x308E: case 0x30A1: case 0x30A3:
    case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5:
    case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
      return true;
    default:
      return false;
  }
}

// Marks that open a phrase: a line does not end with one.
bool OpensPhrase(char32_t c) {
  switch (c) {
    case '(': case '[': case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010:
    case 0xFF08: case 0xFF3B:
      return true;
    default:
      return false;
  }
}

// Whether a line may break between the characters a and b (neither white).
bool BreaksBetween(char32_t a, char32_t b) {
  return (TextIsIdeographic(a) || TextIsIdeographic(b)) && !ClosesPhrase(b) && !OpensPhrase(a);
}

// The running width of one line: the width without the trail of the last
// character, and that trail.
struct TLineRun {
  int32_t w = 0;
  int32_t trail = 0;
  bool empty = true;

  void Add(const TTextFont& f, char32_t c) {
    TCharMetrics slot;
    const TCharMetrics& m = MetricsOf(f, c, slot);
    if (empty) {
      w = m.overhang + f.overhang;
      empty = false;
    }
    if (c == kTab) {
      w = TextTabStop(w);
      trail = 0;
    } else {
      w += m.advance;
      trail = m.trail;
    }
  }
  int32_t Width() const { return empty ? 0 : w + trail; }
};

bool IsWhite(char32_t c) { return c == kSpace || c == kTab; }

// Ends a word: the end of the text, a space, a carriage return or a tab
// follows, or a line may break after c.
bool EndsWord(const uint8_t* s, int32_t n, int32_t next, char32_t c) {
  if (next >= n || IsWhite(s[next]) || s[next] == kReturn) return true;
  int32_t len;
  return BreaksBetween(c, TextCharAt(reinterpret_cast<const char*>(s), n, next, len));
}

struct TLayout {
  const TTextFont& font;
  const uint8_t* s;
  int32_t n;
  int32_t wrap;
  uint32_t format;
  const TTextLineProc* proc;
  // Results of the pass.
  int32_t lines = 0;    // up to the last visible line
  int32_t widest = 0;
  int32_t longest = 0;

  TLayout(const TTextFont& f, const uint8_t* text, int32_t length, int32_t wrapWidth,
          uint32_t fmt, const TTextLineProc* p)
      : font(f), s(text), n(length), wrap(wrapWidth), format(fmt), proc(p) {}

  // Lays out one line from pos; fills line and the start of the next one.
  // Answers false when the wrap width grew and the layout must start again.
  bool NextLine(int32_t pos, TTextLine& line, int32_t& next) {
    if (format & tfTrimSpaces)
      while (pos < n && s[pos] == kSpace) pos++;
    const bool wraps = !(format & tfNoWrap);
    TLineRun run;
    int32_t brk = -1, brkWidth = 0, brkWord = 0;  // last break opportunity
    int32_t word = -1;                            // width at the last word end
    char32_t prev = kSpace;                       // the character before
    bool grow = false;
    line.start = pos;
    for (int32_t i = pos;;) {
      if (i >= n || s[i] == kReturn) {
        line.end = i;
        next = i;
        if (i < n) {
          next++;
          if (next < n && s[next] == kLineFeed) next++;
        }
        line.width = run.Width();
        line.wordWidth = word >= 0 ? word : line.width;
        return true;
      }
      int32_t len;
      const char32_t c = TextCharAt(reinterpret_cast<const char*>(s), n, i, len);
      // Between two characters of a script without spaces a line may break.
      if (wraps && !run.empty && !IsWhite(c) && !IsWhite(prev) && BreaksBetween(prev, c)) {
        brk = i;
        brkWidth = run.Width();
        brkWord = brkWidth;
      }
      prev = c;
      TLineRun trial = run;
      trial.Add(font, c);
      // White space never overflows: it hangs at the end of the line and a
      // break follows it.
      if (wraps && !IsWhite(c) && !run.empty && trial.Width() > wrap) {
        if (brk >= 0) {
          // A space after a tab is a break of its own, so a break is never
          // followed by a space that would have to be skipped.
          line.end = next = brk;
          line.width = brkWidth;
          line.wordWidth = brkWord;
          return true;
        }
        if (format & tfBreakWords) {
          line.end = next = i;
          line.width = line.wordWidth = run.Width();
          return true;
        }
        if (format & tfGrowWidth) grow = true;
      }
      run = trial;
      i += len;
      if (IsWhite(c)) {
        brk = i;
        brkWidth = run.Width();
        brkWord = word >= 0 ? word : brkWidth;
      } else if (EndsWord(s, n, i, c)) {
        word = run.Width();
        if (grow) {
          wrap = word;
          return false;
        }
      }
    }
  }

  // One pass over the whole text; false when it must start again.
  bool Pass() {
    lines = widest = longest = 0;
    int32_t pos = 0;
    for (int32_t index = 0; pos < n; index++) {
      TTextLine line;
      int32_t next;
      if (!NextLine(pos, line, next)) return false;
      line.index = index;
      line.visible = line.end > line.start;
      if (line.visible) lines = index + 1;
      if (line.width > widest) widest = line.width;
      if (line.end - line.start > longest) longest = line.end - line.start;
      if (proc && *proc && !(*proc)(line)) return true;
      pos = next;
    }
    return true;
  }
};

}  // namespace

int32_t TextRunWidth(const TTextFont& font, const char* text, int32_t start, int32_t end) {
  TLineRun run;
  for (int32_t i = start, len = 1; i < end; i += len) run.Add(font, TextCharAt(text, end, i, len));
  return run.Width();
}

int32_t TextLayout(const TTextFont& font, const char* text, int32_t length, int32_t wrapWidth,
                   int32_t lineSpacing, uint32_t format, TTextLineProc proc,
                   TTextMeasure& measure) {
  int32_t n = 0;
  if (text && length > 0) {
    const void* nul = std::memchr(text, 0, (size_t)length);
    n = nul ? (int32_t)(static_cast<const char*>(nul) - text) : length;
  }
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  TLayout layout(font, s, n, wrapWidth, format, nullptr);
  if (format & tfGrowWidth) {
    // Measure until the wrap width is final, then lay out at that width.
    while (!layout.Pass()) {
    }
    layout.format &= ~tfGrowWidth;
  }
  if (proc || !(format & tfGrowWidth)) {
    layout.proc = &proc;
    layout.Pass();
  }
  measure.lines = layout.lines;
  measure.width = layout.widest;
  measure.lineHeight = font.height;
  measure.height =
      layout.lines ? (layout.lines - 1) * TextLineStep(font.height, lineSpacing) + font.height : 0;
  measure.longest = layout.longest;
  measure.orientation = font.orientation;
  measure.descent = font.descent;
  return layout.wrap;
}

namespace {

// One axis of the shadow offset d: the shadow's span [sLo, sHi) gives up d
// at its near end and the text's [tLo, tHi) d at its far end; a negative d
// the other way round. (The rectangle's coordinates are LONG on Windows.)
template <typename Coord>
void SplitShadowSpan(Coord& sLo, Coord& sHi, Coord& tLo, Coord& tHi, int32_t d) {
  if (d >= 0) {
    sLo += d;
    tHi -= d;
  } else {
    sHi += d;
    tLo -= d;
  }
}

}  // namespace

void LabelTextRects(const TRect& client, uint32_t shadowColour, int32_t dx, int32_t dy,
                    TRect& textRect, TRect& shadowRect) {
  TRect t = client, s = client;
  if (shadowColour != 0x1FFFFFFF) {
    SplitShadowSpan(s.left, s.right, t.left, t.right, dx);
    SplitShadowSpan(s.top, s.bottom, t.top, t.bottom, dy);
  }
  textRect = t;
  shadowRect = s;
}

void LabelNaturalSize(const TTextMeasure& m, uint32_t shadowColour, int32_t dx, int32_t dy,
                      int32_t& width, int32_t& height) {
  bool turned = m.orientation == orient90 || m.orientation == orient270;
  width = turned ? m.height : m.width;
  height = turned ? m.width : m.height;
  if (shadowColour != 0x1FFFFFFF) {
    width += dx < 0 ? -dx : dx;
    height += dy < 0 ? -dy : dy;
  }
}
