// The text engine on a device context: the font's width tables, placement of
// the laid-out lines by alignment and orientation, and drawing them.
#include "DCTxtOut.h"

#ifdef _WIN32
#include <cstring>

#include "Matut.h"

namespace {

// The engine's font state, rebuilt at the start of every call.
TTextFont& EngineFont() {
  static TTextFont font;
  return font;
}

int32_t OrientationOf(const LOGFONTA& lf, const TEXTMETRICA& tm) {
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
    const RECT& r = rect;
    switch (orientation) {
      case orient90: return POINT{v, r.top + r.bottom - u};
      case orient180: return POINT{r.left + r.right - u, r.top + r.bottom - v};
      case orient270: return POINT{r.left + r.right - v, u};
      default: return POINT{u, v};
    }
  }

  RECT MapRect(int32_t u0, int32_t v0, int32_t u1, int32_t v1) const {
    POINT a = Map(u0, v0), b = Map(u1, v1);
    return MakeRect(Min(a.x, b.x), Min(a.y, b.y), Max(a.x, b.x), Max(a.y, b.y));
  }

  void DrawRun(int32_t u, int32_t v, int32_t start, int32_t end) const {
    if (end <= start) return;
    POINT p = Map(u, v);
    ExtTextOutA(dc, p.x, p.y, format & ETO_CLIPPED, &rect, text + start, (UINT)(end - start),
                nullptr);
  }

  void DrawLine(const TTextLine& line) const {
    const int32_t width = (format & tfTrimSpaces) ? line.wordWidth : line.width;
    const int32_t extent = alongEnd - alongStart;
    int32_t offset = 0;
    if (format & tfCentre)
      offset = (extent - width) >> 1;
    else if (format & tfRight)
      offset = extent - width;
    const int32_t u = alongStart + offset;
    const int32_t v = blockTop + line.index * step;
    if ((format & tfWholeLines) && (v < acrossStart || v + font->height > acrossEnd)) return;
    if (!(format & tfNoLineBack)) {
      RECT back = MapRect(u, v, u + width, v + font->height);
      if (format & tfClip) back = RectIntersect(back, rect);
      FillRect(dc, &back, brush);
    }
    // Runs between tabs; after a tab the next run starts at the tab stop.
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    int32_t runStart = line.start;
    int32_t runU = u + (line.end > line.start ? font->chars[s[line.start]].overhang : 0);
    int32_t w = 0;
    for (int32_t i = line.start; i < line.end; i++) {
      if (s[i] != 9) continue;
      DrawRun(runU, v, runStart, i);
      w = TextRunWidth(*font, text, line.start, i + 1);
      runU = u + w;
      runStart = i + 1;
    }
    DrawRun(runU, v, runStart, line.end);
  }
};

}  // namespace

void TextFontFromDC(HDC dc, TTextFont& font) {
  std::memset(&font, 0, sizeof font);
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
  TEXTMETRICA tm;
  std::memset(&tm, 0, sizeof tm);
  GetTextMetricsA(dc, &tm);
  font.height = tm.tmHeight;
  font.overhang = tm.tmOverhang;
  font.descent = tm.tmDescent;
  font.orientation = OrientationOf(lf, tm);
  ABC abc[256];
  if ((tm.tmPitchAndFamily & TMPF_TRUETYPE) && GetCharABCWidthsA(dc, 0, 255, abc)) {
    for (int c = 0; c < 256; c++) {
      TCharMetrics& m = font.chars[c];
      m.lead = (int32_t)abc[c].abcC;
      m.advance = abc[c].abcA + (int32_t)abc[c].abcB + abc[c].abcC;
      m.overhang = abc[c].abcA < 0 ? -abc[c].abcA : 0;
      m.trail = -abc[c].abcC;
    }
    return;
  }
  INT widths[256];
  if (!GetCharWidthA(dc, 0, 255, widths)) std::memset(widths, 0, sizeof widths);
  for (int c = 0; c < 256; c++) {
    font.chars[c].lead = tm.tmOverhang;
    font.chars[c].advance = widths[c] - tm.tmOverhang;
  }
}

void RenderText(const char* text, int32_t length, int32_t wrapWidth, int32_t lineSpacing,
                const RECT* rect, TTextMeasure* measure, uint32_t format, HDC dc) {
  TTextFont& font = EngineFont();
  TextFontFromDC(dc, font);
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
  int32_t wrap = wrapWidth > 0 ? wrapWidth : p.alongEnd - p.alongStart;

  TTextMeasure m;
  if (!(format & tfDraw)) {
    TextLayout(font, text, length, wrap, lineSpacing, format, nullptr, m);
  } else {
    if (format & tfFillRect) FillRect(dc, &p.rect, p.brush);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (format & (tfGrowWidth | tfVCentre | tfBottom)) {
      // Measure first: the block height and the final wrap width.
      wrap = TextLayout(font, text, length, wrap, lineSpacing, format, nullptr, m);
      const int32_t extent = p.acrossEnd - p.acrossStart;
      if (format & tfVCentre)
        p.blockTop += (extent - m.height) >> 1;
      else if (format & tfBottom)
        p.blockTop += extent - m.height;
      p.format &= ~tfGrowWidth;
    }
    TextLayout(font, text, length, wrap, lineSpacing, p.format,
               [&p](const TTextLine& line) {
                 p.DrawLine(line);
                 return true;
               },
               m);
    SetBkMode(dc, oldMode);
  }
  if (measure) *measure = m;
}

void RenderText(const std::string& text, int32_t wrapWidth, int32_t lineSpacing, const RECT* rect,
                TTextMeasure* measure, uint32_t format, HDC dc) {
  RenderText(text.data(), (int32_t)text.size(), wrapWidth, lineSpacing, rect, measure, format, dc);
}

bool MeasureString(const std::string& text, HDC dc, SIZE& size) {
  size.cx = size.cy = 0;
  return GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size) != 0;
}

void LabelPaintText(HDC dc, const TTxt_Font& font, const std::string& text, uint32_t format,
                    int32_t lineSpacing, uint32_t shadowColour, const RECT& textRect,
                    const RECT& shadowRect) {
  HGDIOBJ oldFont = font.Handle() ? SelectObject(dc, font.Handle()) : nullptr;
  COLORREF oldColour = GetTextColor(dc);
  const uint32_t f = format | tfDraw | tfNoLineBack;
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
