// Texts and labels: a child window's own text, labels drawn by the toolkit's
// text engine with an optional shadow, and labels that take their text's size.
#include "Wndut_Classes.h"

#ifdef _WIN32

// --- TWnd_Txt -------------------------------------------------------------------

// The text is the label's own (it draws it); the window text follows it, so
// that screen readers and other programs can read what the label shows.
void TWnd_Txt::SetText(const std::string& t) {
  text = t;
  TWnd_Child::SetText(t);
  Invalidate();
}

// --- TWnd_Label -----------------------------------------------------------------

void TWnd_Label::Initialize() {
  TWnd_Txt::Initialize();
  textFormat = labelDefaultFormat;
  lineSpacing = 0;
  shadowColour = clrNone;
  shadowX = shadowY = 0;
}

void TWnd_Label::SetTextFormat(uint32_t format) {
  format &= ~labelOwnFormatBits;
  if (format == textFormat) return;
  textFormat = format;
  Invalidate();
}

void TWnd_Label::SetLineSpacing(int32_t n) {
  if (n == lineSpacing) return;
  lineSpacing = n;
  Invalidate();
}

void TWnd_Label::SetShadow(COLORREF colour, int32_t x, int32_t y) {
  if (colour == shadowColour && x == shadowX && y == shadowY) return;
  shadowColour = colour;
  shadowX = x;
  shadowY = y;
  Resized();
  FontChanged();
}

bool TWnd_Label::HasShadow() const { return shadowColour != clrNone; }

void TWnd_Label::Resized() {
  LabelTextRects(clientRect, shadowColour, shadowX, shadowY, textRect, shadowRect);
  if (!HasShadow()) shadowRect = MakeRect(0, 0, 0, 0);
}

void TWnd_Label::PaintContent(HDC dc, const RECT&, const RECT&) {
  if (!font) return;
  LabelPaintText(dc, *font, text, textFormat, lineSpacing, shadowColour, textRect, shadowRect);
}

void TWnd_Label::Measure(const RECT& rect, TTextMeasure& out) {
  out = TTextMeasure{};
  TWndDC dc(*this);
  if (dc.Handle())
    RenderText(text, 0, lineSpacing, &rect, &out, textFormat & ~tfDraw, dc.Handle());
}

void TWnd_Label::MeasureSize(const RECT& rect, RECT& out) {
  TTextMeasure m;
  Measure(rect, m);
  int32_t w = 0, h = 0;
  LabelNaturalSize(m, shadowColour, shadowX, shadowY, w, h);
  out = MakeSizeRect(w, h);
}

// --- TWnd_Label_AutoSize -------------------------------------------------------------

void TWnd_Label_AutoSize::Initialize() {
  TWnd_Label::Initialize();
  autoSize = true;
  textFormat = labelAutoSizeFormat;
}

// A docked label that wraps gets its height from its text for the width the
// layout gives it; one that does not wrap keeps the size Refit gave it.
bool TWnd_Label_AutoSize::WantsFitToContent(uint32_t flags) {
  return autoSize && (flags & alDockSides) && !(textFormat & tfNoWrap);
}

void TWnd_Label_AutoSize::FitToContent(RECT& r) {
  MeasureSize(r, r);
  ConstrainBounds(r);
}

void TWnd_Label_AutoSize::SetText(const std::string& t) {
  TWnd_Label::SetText(t);
  Refit();
}

void TWnd_Label_AutoSize::FontChanged() {
  TWnd_Label::FontChanged();
  Refit();
}

void TWnd_Label_AutoSize::SetAutoSize(bool on) {
  if (on == autoSize) return;
  autoSize = on;
  Refit();
}

void TWnd_Label_AutoSize::Refit() {
  if (!autoSize) return;
  RECT r;
  MeasureSize(textRect, r);
  FitSize(RectWidth(r), RectHeight(r));
}
#endif
