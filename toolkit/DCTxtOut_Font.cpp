// TTxt_Font: a logical font, its handle, a colour and change notification.
#include "DCTxtOut.h"

#include "DpiScale.h"

#ifdef _WIN32
#include <cstring>

#include "TextCodec.h"

// The system's message font (the font of message boxes and dialogs, at the
// system DPI, which both programs are aware of); the toolkit's own default
// where the system tells none.
LOGFONTW DefaultLogFont() {
  // Worked out on the first call and kept; later changes of the system setting are not picked up.
  static const LOGFONTW font = [] {
    NONCLIENTMETRICSW metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) &&
        metrics.lfMessageFont.lfHeight != 0 && metrics.lfMessageFont.lfFaceName[0])
      return metrics.lfMessageFont;
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof lf);
    // A negative lfHeight asks for the character height rather than the cell height.
    lf.lfHeight = -DpiScaleBy(11, ScreenDpi());
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(lf.lfFaceName, L"MS Sans Serif");
    return lf;
  }();
  return font;
}

int32_t ScreenDpi() {
  static const int32_t dpi = [] {
    HDC dc = GetDC(nullptr);
    int32_t d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d > 0 ? d : 96;
  }();
  return dpi;
}

// A null or unreadable handle leaves font_ null, and SetDefault then creates the font. Changed
// runs here too, but no listener is set yet.
TTxt_Font::TTxt_Font(HFONT font) : dpi_(ScreenDpi()) {
  logFont_ = DefaultLogFont();
  SetFromHandle(font);
  if (!font_) SetDefault();
}

TTxt_Font::~TTxt_Font() {
  if (font_) DeleteObject(font_);
}

// Only the description is copied and a font of its own is created from it, so the caller keeps
// ownership of the handle passed in.
void TTxt_Font::SetFromHandle(HFONT font) {
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  if (!font || GetObjectW(font, sizeof lf, &lf) <= 0) return;
  logFont_ = lf;
  Recreate();
}

void TTxt_Font::SetDefault() {
  logFont_ = DefaultLogFont();
  Recreate();
}

void TTxt_Font::SetFaceName(const std::string& name) {
  const std::wstring face = TxtWide(name);
  // A name that leaves no room for the closing NUL is ignored and the font stays as it was.
  if (face.size() >= LF_FACESIZE) return;
  std::memset(logFont_.lfFaceName, 0, sizeof logFont_.lfFaceName);
  std::memcpy(logFont_.lfFaceName, face.data(), face.size() * sizeof(wchar_t));
  logFont_.lfCharSet = DEFAULT_CHARSET;
  Recreate();
}

void TTxt_Font::SetPointSize(int32_t points) {
  if (points == pointSize_) return;
  // 12 points at 96 DPI give a height of -16; Changed turns that back into 12.
  logFont_.lfHeight = -MulDiv(points, dpi_, 72);
  Recreate();
}

void TTxt_Font::SetStyle(uint32_t bits) {
  logFont_.lfWeight = (bits & fsBold) ? FW_BOLD : FW_NORMAL;
  logFont_.lfItalic = (bits & fsItalic) ? 1 : 0;
  logFont_.lfUnderline = (bits & fsUnderline) ? 1 : 0;
  logFont_.lfStrikeOut = (bits & fsStrikeOut) ? 1 : 0;
  Recreate();
}

uint32_t TTxt_Font::GetStyle() const {
  uint32_t bits = 0;
  // Weights heavier than bold also count as bold.
  if (logFont_.lfWeight >= FW_BOLD) bits |= fsBold;
  if (logFont_.lfItalic) bits |= fsItalic;
  if (logFont_.lfUnderline) bits |= fsUnderline;
  if (logFont_.lfStrikeOut) bits |= fsStrikeOut;
  return bits;
}

void TTxt_Font::SetColour(COLORREF colour) {
  if (colour == colour_) return;
  colour_ = colour;
  Changed();
}

void TTxt_Font::BeginUpdate() { updateLock_ = 1; }

// The lock is a flag, not a count: one call ends any number of BeginUpdate calls. Changes made
// meanwhile are reported once.
void TTxt_Font::EndUpdate() {
  updateLock_ = 0;
  if (changePending_) Changed();
}

void TTxt_Font::SetChangeListener(std::function<void(TTxt_Font*)> listener) {
  listener_ = std::move(listener);
}

std::string TTxt_Font::FaceName() const {
  return TxtUtf8(logFont_.lfFaceName, wcsnlen(logFont_.lfFaceName, LF_FACESIZE));
}

void TTxt_Font::Recreate() {
  // Each change replaces the handle, so a value got earlier from Handle() is no longer valid
  // afterwards.
  if (font_) DeleteObject(font_);
  font_ = CreateFontIndirectW(&logFont_);
  if (font_) {
    // Keep what the system made of the description.
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof lf);
    if (GetObjectW(font_, sizeof lf, &lf) > 0) logFont_ = lf;
  }
  Changed();
}

void TTxt_Font::Changed() {
  // Updated even while locked, so PointSize() stays current and only the notification waits.
  pointSize_ = -MulDiv(logFont_.lfHeight, 72, dpi_);
  if (updateLock_) {
    changePending_ = 1;
    return;
  }
  // Cleared before the listener runs, so a change it makes under a lock of its own stays pending.
  changePending_ = 0;
  if (listener_) listener_(this);
}
#endif
