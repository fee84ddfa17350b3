// The text engine on a device context: the font's width tables, placement of
// the laid-out lines by alignment and orientation, and drawing them.
#include "DCTxtOut.h"

#ifdef _WIN32
#include <cstring>
#include <unordered_map>

#include "Matut.h"
#include "TextCodec.h"

namespace {

// The engine's font state, rebuilt at the start of every call.
TTextFont& EngineFont() {
  // One static instance serves all calls, so its contents hold only until the next refill by
  // TextFontFromDC.
  static TTextFont font;
  return font;
}

// lfEscapement counts tenths of a degree. Only exact quarter turns of a TrueType font get a code
// of their own; the rest become orientOther, which Map treats like unturned text.
int32_t OrientationOf(const LOGFONTW& lf, const TEXTMETRICW& tm) {
  if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE)) return orientOther;
  switch (lf.lfEscapement) {
    case 0: return orient0;
    case 900: return orient90;
    case 1800: return orient180;
    case 2700: return orient270;
    default: return orientOther;
  }
}

bool Turned(int32_t orientation) { return orientation == orient90 || orientation == orient270; }

// A line laid out along u with lines stacked along v, mapped to the device.
struct TPlacement {
  HDC dc;
  const char* text;
  const TTextFont* font;
  RECT rect;
  uint32_t format;
  int32_t orientation;
  int32_t alongStart, alongEnd;    // the extent along the lines
  int32_t acrossStart, acrossEnd;  // the extent across them
  int32_t blockTop;                // first line's v
  int32_t step;
  HBRUSH brush;

  // Device point of (u, v).
  POINT Map(int32_t u, int32_t v) const {
    // Turned text runs against a device axis, so its coordinate is mirrored within the rectangle.
    // At 90 degrees with top 10 and bottom 110, u = 10 lands on y = 110 and growing u moves up.
    const RECT& r = rect;
    switch (orientation) {
      case orient90: return POINT{v, r.top + r.bottom - u};
      case orient180: return POINT{r.left + r.right - u, r.top + r.bottom - v};
      case orient270: return POINT{r.left + r.right - v, u};
      default: return POINT{u, v};
    }
  }

  RECT MapRect(int32_t u0, int32_t v0, int32_t u1, int32_t v1) const {
    // Mapping can swap or mirror the two corners, so they are sorted again into left, top, right
    // and bottom.
    POINT a = Map(u0, v0), b = Map(u1, v1);
    return MakeRect(Min(a.x, b.x), Min(a.y, b.y), Max(a.x, b.x), Max(a.y, b.y));
  }

  void DrawRun(int32_t u, int32_t v, int32_t start, int32_t end) const {
    // Adjacent tabs, or a tab at either end of the line, leave an empty run.
    if (end <= start) return;
    POINT p = Map(u, v);
    const std::wstring run = TxtWide(std::string(text + start, (size_t)(end - start)));
    // tfClip has the same value as ETO_CLIPPED, so the format bit is passed straight on; the two
    // must stay equal.
    ExtTextOutW(dc, p.x, p.y, format & ETO_CLIPPED, &rect, run.data(), (UINT)run.size(), nullptr);
  }

  void DrawLine(const TTextLine& line) const {
    // With tfTrimSpaces the spaces hanging at the line's end do not shift a centred or
    // right-aligned line.
    const int32_t width = (format & tfTrimSpaces) ? line.wordWidth : line.width;
    const int32_t extent = alongEnd - alongStart;
    // For an extent of 200 and a width of 150 the offset is 25 centred and 50 to the right. A line
    // wider than the extent gets a negative offset and starts before alongStart.
    int32_t offset = 0;
    if (format & tfCentre)
      offset = (extent - width) >> 1;
    else if (format & tfRight)
      offset = extent - width;
    const int32_t u = alongStart + offset;
    const int32_t v = blockTop + line.index * step;
    // The test uses layout coordinates before mapping, so it holds for turned text as well.
    if ((format & tfWholeLines) && (v < acrossStart || v + font->height > acrossEnd)) return;
    if (!(format & tfNoLineBack)) {
      RECT back = MapRect(u, v, u + width, v + font->height);
      // FillRect knows no clipping rectangle, unlike ExtTextOutW, so the background is cut here.
      if (format & tfClip) back = RectIntersect(back, rect);
      FillRect(dc, &back, brush);
    }
    // Runs between tabs; after a tab the next run starts at the tab stop.
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    int32_t runStart = line.start;
    int32_t runU = u;
    // The origin moves right by the first character's left overhang, so ink reaching back from it
    // stays within the line. Wide characters are measured with an overhang of 0 and need no entry
    // here.
    if (line.end > line.start) {
      int32_t len;
      const char32_t first = TextCharAt(text, line.end, line.start, len);
      runU += first < 256 ? font->chars[first].overhang : 0;
    }
    int32_t w = 0;
    for (int32_t i = line.start; i < line.end; i++) {
      // A byte scan suffices, since the bytes of a multi-byte UTF-8 sequence are all 0x80 or
      // above.
      if (s[i] != 9) continue;
      DrawRun(runU, v, runStart, i);
      // Measured from the line's start, not the run's, because tab stops count from there. If the
      // text up to the tab is 30 pixels wide, the tab extends it to 48 and the next run starts at
      // u + 48.
      w = TextRunWidth(*font, text, line.start, i + 1);
      runU = u + w;
      runStart = i + 1;
    }
    DrawRun(runU, v, runStart, line.end);
  }
};

// The characters above U+00FF measured one by one in the device context
// (the system draws a character the font lacks from a linked font, and
// measures it so), each once per text.
class TDcWideMetrics : public TWideCharMetrics {
 public:
  TDcWideMetrics(HDC dc, int32_t overhang) : dc_(dc), overhang_(overhang) {}
  TCharMetrics Of(char32_t c) const override {
    auto found = known_.find(c);
    if (found != known_.end()) return found->second;
    wchar_t units[2];
    int count = 1;
    // UTF-16 needs a surrogate pair here: U+1F600 gives 0xF600 after the subtraction, hence 0xD83D
    // and 0xDE00.
    if (c > 0xFFFF) {
      units[0] = (wchar_t)(0xD800 + ((c - 0x10000) >> 10));
      units[1] = (wchar_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
      count = 2;
    } else {
      units[0] = (wchar_t)c;
    }
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc_, units, count, &size);
    // The overhang is taken off the advance because TLineRun adds it once at the start of each
    // line.
    TCharMetrics m = {overhang_, (int32_t)size.cx - overhang_, 0, 0};
    known_[c] = m;
    return m;
  }

 private:
  HDC dc_;
  int32_t overhang_;
  // Mutable because Of is const yet fills the cache.
  mutable std::unordered_map<char32_t, TCharMetrics> known_;
};

// A text that is not UTF-8 was stored by an earlier version in Windows-1252.
void AsUtf8(const char* text, int32_t length, std::string& converted) {
  // n stays 0 for a null text or a length that is not positive; otherwise the text ends at its
  // first NUL.
  int32_t n = 0;
  if (text && length > 0) {
    const void* nul = std::memchr(text, 0, (size_t)length);
    n = nul ? (int32_t)(static_cast<const char*>(nul) - text) : length;
  }
  converted.assign(text ? text : "", (size_t)n);
  if (!TxtIsUtf8(converted)) converted = TxtCp1252ToUtf8(converted);

}

}  // namespace

void TextFontFromDC(HDC dc, TTextFont& font) {
  // This also clears font.wide, so a caller must set it after this call.
  std::memset(&font, 0, sizeof font);
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
  TEXTMETRICW tm;
  std::memset(&tm, 0, sizeof tm);
  GetTextMetricsW(dc, &tm);
  font.height = tm.tmHeight;
  font.overhang = tm.tmOverhang;
  font.descent = tm.tmDescent;
  font.orientation = OrientationOf(lf, tm);
  ABC abc[256];
  if ((tm.tmPitchAndFamily & TMPF_TRUETYPE) && GetCharABCWidthsW(dc, 0, 255, abc)) {
    for (int c = 0; c < 256; c++) {
      // With A = -2, B = 10 and C = -3 the advance is 5, the overhang 2 and the trail 3; the trail
      // lets a line's width cover ink beyond the last advance.
      TCharMetrics& m = font.chars[c];
      m.lead = (int32_t)abc[c].abcC;
      m.advance = abc[c].abcA + (int32_t)abc[c].abcB + abc[c].abcC;
      m.overhang = abc[c].abcA < 0 ? -abc[c].abcA : 0;
      m.trail = -abc[c].abcC;
    }
    return;
  }
  INT widths[256];
  // If the widths cannot be read they count as zero, so the loop never uses uninitialised values.
  if (!GetCharWidth32W(dc, 0, 255, widths)) std::memset(widths, 0, sizeof widths);
  for (int c = 0; c < 256; c++) {
    font.chars[c].lead = tm.tmOverhang;
    font.chars[c].advance = widths[c] - tm.tmOverhang;
  }
}

void RenderText(const char* bytes, int32_t byteCount, int32_t wrapWidth, int32_t lineSpacing,
                const RECT* rect, TTextMeasure* measure, uint32_t format, HDC dc) {
  std::string utf8;
  AsUtf8(bytes, byteCount, utf8);
  const char* text = utf8.c_str();
  const int32_t length = (int32_t)utf8.size();
  TTextFont& font = EngineFont();
  TextFontFromDC(dc, font);
  TDcWideMetrics wide(dc, font.overhang);
  font.wide = &wide;
  TPlacement p;
  p.dc = dc;
  p.text = text;
  p.font = &font;
  p.rect = rect ? *rect : MakeRect(0, 0, 0, 0);
  p.format = format;
  p.orientation = font.orientation;
  const bool turned = Turned(p.orientation);
  p.alongStart = turned ? p.rect.top : p.rect.left;
  p.alongEnd = turned ? p.rect.bottom : p.rect.right;
  p.acrossStart = turned ? p.rect.left : p.rect.top;
  p.acrossEnd = turned ? p.rect.right : p.rect.bottom;
  p.step = TextLineStep(font.height, lineSpacing);
  p.blockTop = p.acrossStart;
  p.brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  // For turned text the extent along the lines is the rectangle's height.
  int32_t wrap = wrapWidth > 0 ? wrapWidth : p.alongEnd - p.alongStart;

  TTextMeasure m;
  if (!(format & tfDraw)) {
    TextLayout(font, text, length, wrap, lineSpacing, format, nullptr, m);
  } else {
    if (format & tfFillRect) FillRect(dc, &p.rect, p.brush);
    // Line backgrounds come from the brush through FillRect; an opaque mode would paint the
    // background colour over them.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Vertical alignment needs the block height before the first line is drawn, so the text is
    // laid out twice.
    if (format & (tfGrowWidth | tfVCentre | tfBottom)) {
      // Measure first: the block height and the final wrap width.
      wrap = TextLayout(font, text, length, wrap, lineSpacing, format, nullptr, m);
      // With an extent of 100 and a block of 40 the first line moves down by 30 when centred and
      // by 60 at the bottom.
      const int32_t extent = p.acrossEnd - p.acrossStart;
      if (format & tfVCentre)
        p.blockTop += (extent - m.height) >> 1;
      else if (format & tfBottom)
        p.blockTop += extent - m.height;
      // wrap already holds the grown width, so the drawing pass need not search for it again.
      p.format &= ~tfGrowWidth;
    }
    TextLayout(font, text, length, wrap, lineSpacing, p.format,
               [&p](const TTextLine& line) {
                 p.DrawLine(line);
                 // Answering true keeps the layout going to the last line, so m covers the whole
                 // text.
                 return true;
               },
               m);
    SetBkMode(dc, oldMode);
  }
  // The static font must not keep a pointer to the local object wide.
  font.wide = nullptr;
  if (measure) *measure = m;
}

void RenderText(const std::string& text, int32_t wrapWidth, int32_t lineSpacing, const RECT* rect,
                TTextMeasure* measure, uint32_t format, HDC dc) {
  RenderText(text.data(), (int32_t)text.size(), wrapWidth, lineSpacing, rect, measure, format, dc);
}

bool MeasureString(const std::string& text, HDC dc, SIZE& size) {
  // The whole string is measured as one line, without the engine's wrapping or tab stops.
  size.cx = size.cy = 0;
  const std::wstring wide = TxtWide(text);
  return GetTextExtentPoint32W(dc, wide.data(), (int)wide.size(), &size) != 0;
}

void LabelPaintText(HDC dc, const TTxt_Font& font, const std::string& text, uint32_t format,
                    int32_t lineSpacing, uint32_t shadowColour, const RECT& textRect,
                    const RECT& shadowRect) {
  // Without a handle the font already selected in dc is used, and nothing is selected back at the
  // end.
  HGDIOBJ oldFont = font.Handle() ? SelectObject(dc, font.Handle()) : nullptr;
  COLORREF oldColour = GetTextColor(dc);
  const uint32_t f = format | tfDraw | tfNoLineBack;
  // 0x1FFFFFFF means no shadow. The shadow goes first so that the text lies on top, and
  // tfNoLineBack keeps the text's line backgrounds from covering it.
  if (shadowColour != 0x1FFFFFFF) {
    SetTextColor(dc, shadowColour);
    RenderText(text, -1, lineSpacing, &shadowRect, nullptr, f, dc);
  }
  SetTextColor(dc, font.Colour());
  RenderText(text, -1, lineSpacing, &textRect, nullptr, f, dc);
  SetTextColor(dc, oldColour);
  if (oldFont) SelectObject(dc, oldFont);
}
#endif
