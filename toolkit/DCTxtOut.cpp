// Font object and text engine.
#include "DCTxtOut.h"

#include <cstring>

int32_t TextLineStep(int32_t lineHeight, int32_t lineSpacing) {
  if (lineSpacing >= 0) return lineHeight + lineSpacing;
  return (int32_t)((uint32_t)lineHeight * (uint32_t)(-lineSpacing) / 100u);
}
int32_t TextTabStop(int32_t width) {
  return (int32_t)(((uint32_t)width / textTabStep + 1) * textTabStep);
}
int32_t TextRunWidth(const TTextFont&, const char*, int32_t, int32_t) { return 0; }
int32_t TextLayout(const TTextFont&, const char*, int32_t, int32_t wrapWidth, int32_t, uint32_t,
                   TTextLineProc, void*, TTextMeasure& m) {
  std::memset(&m, 0, sizeof m);
  return wrapWidth;
}
void LabelTextRects(const TRect& client, uint32_t, int32_t, int32_t, TRect& t, TRect& s) {
  t = s = client;
}
void LabelNaturalSize(const TTextMeasure& m, uint32_t, int32_t, int32_t, int32_t& w, int32_t& h) {
  w = m.width;
  h = m.height;
}

#ifdef _WIN32
TTxt_Font::TTxt_Font(HFONT font) { std::memset(&logFont_, 0, sizeof logFont_); (void)font; }
TTxt_Font::~TTxt_Font() {}
void TTxt_Font::SetFromHandle(HFONT) {}
void TTxt_Font::SetDefault() {}
void TTxt_Font::SetFaceName(const std::string&) {}
void TTxt_Font::SetPointSize(int32_t) {}
void TTxt_Font::SetStyle(uint32_t) {}
uint32_t TTxt_Font::GetStyle() const { return 0; }
void TTxt_Font::SetColour(COLORREF c) { colour_ = c; }
void TTxt_Font::BeginUpdate() { updateLock_ = 1; }
void TTxt_Font::EndUpdate() { updateLock_ = 0; }
void TTxt_Font::SetChangeListener(std::function<void(TTxt_Font*)> l) { listener_ = l; }
std::string TTxt_Font::FaceName() const { return logFont_.lfFaceName; }
void TTxt_Font::Changed() {}
void TTxt_Font::Recreate() {}
LOGFONTA DefaultLogFont() { LOGFONTA lf; std::memset(&lf, 0, sizeof lf); return lf; }
int32_t ScreenDpi() { return 96; }
void TextFontFromDC(HDC, TTextFont& f) { std::memset(&f, 0, sizeof f); }
void RenderText(const char*, int32_t, int32_t, int32_t, const RECT*, TTextMeasure* m, uint32_t, HDC) {
  if (m) std::memset(m, 0, sizeof *m);
}
void RenderText(const std::string& text, int32_t wrapWidth, int32_t lineSpacing, const RECT* rect,
                TTextMeasure* measure, uint32_t format, HDC dc) {
  RenderText(text.data(), (int32_t)text.size(), wrapWidth, lineSpacing, rect, measure, format, dc);
}
bool MeasureString(const std::string& text, HDC dc, SIZE& size) {
  return GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size) != 0;
}
void LabelPaintText(HDC, const TTxt_Font&, const std::string&, uint32_t, int32_t, uint32_t,
                    const RECT&, const RECT&) {}
#endif
