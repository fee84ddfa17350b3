// DCTxtOut: the font object of every window and the toolkit's own text engine
// (width tables, line breaking, alignment, tabs, line spacing, rotation).
#pragma once
#include <cstdint>
#include <string>
#include "FuncRef.h"
#include "GraphUt.h"
#ifdef _WIN32
#include <functional>
#endif

// Format flags of the engine.
enum : uint32_t {
  tfFillRect = 0x0002,     // fill the rectangle with the selected brush first
  tfClip = 0x0004,         // clip text and line backgrounds to the rectangle
  tfNoLineBack = 0x0008,   // do not fill each line's background
  tfDraw = 0x0010,         // draw (without it the engine only measures)
  tfWholeLines = 0x0040,   // draw only lines completely inside the rectangle
  tfRight = 0x0100,        // align lines to the right
  tfCentre = 0x0200,       // centre lines horizontally (wins over tfRight)
  tfBottom = 0x0400,       // align the block to the bottom
  tfVCentre = 0x0800,      // centre the block vertically (wins over tfBottom)
  tfNoWrap = 0x1000,       // lines end only at carriage returns
  tfGrowWidth = 0x2000,    // an overlong word widens the wrap width (layout again)
  tfBreakWords = 0x4000,   // an overlong word is broken between characters
  tfTrimSpaces = 0x8000,   // skip leading spaces; align by the last word's end
};

// Format a label starts with (centred both ways) and the bits it controls itself.
const uint32_t labelDefaultFormat = 0x0A00;
const uint32_t labelOwnFormatBits = tfFillRect | tfNoLineBack | tfDraw;

// Orientation codes of the measurement record.
enum : int32_t {
  orientOther = 0,
  orient0 = 1,
  orient90 = 2,
  orient180 = 4,
  orient270 = 8,
};

// Style bits of TTxt_Font.
enum : uint32_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};

// Tab step of the engine in pixels.
const int32_t textTabStep = 48;

// The measurement record (seven 32-bit values).
struct TTextMeasure {
  int32_t lines;        // up to the last line that holds a visible character
  int32_t width;        // widest line in pixels
  int32_t height;       // (lines - 1) * line step + line height; 0 for no line
  int32_t lineHeight;   // tmHeight
  int32_t longest;      // length of the longest line in characters
  int32_t orientation;  // orient0 ... orient270, orientOther
  int32_t descent;      // tmDescent
};

// One entry of the character metrics table.
struct TCharMetrics {
  int32_t lead;      // C width (TrueType) or tmOverhang
  int32_t advance;   // A + B + C, or width - tmOverhang
  int32_t overhang;  // left overhang: -A when A < 0
  int32_t trail;     // -C (TrueType), else 0
};

// The metrics of the characters from U+0100 on, asked as the text needs them
// (on Windows of the font in the device context, linked fonts included).
class TWideCharMetrics {
 public:
  virtual ~TWideCharMetrics() = default;
  virtual TCharMetrics Of(char32_t c) const = 0;
};

// What the engine knows of the font: the metrics of U+0000 to U+00FF, those
// of the characters above (without them a character above has the metrics
// of '?') and the text metrics.
struct TTextFont {
  TCharMetrics chars[256];
  int32_t height;       // tmHeight
  int32_t overhang;     // tmOverhang
  int32_t descent;      // tmDescent
  int32_t orientation;  // orient0 ... orient270, orientOther
  const TWideCharMetrics* wide;
};

// The engine's texts are UTF-8. The character that starts at text[i] and its
// length in bytes (at least 1): a byte that starts no well-formed sequence is
// a character of its own, U+0000 to U+00FF by its value.
char32_t TextCharAt(const char* text, int32_t n, int32_t i, int32_t& length);
// A character of the scripts written without spaces (Han, kana, the
// fullwidth forms): a line may break before and after it.
bool TextIsIdeographic(char32_t c);

// One line as laid out: bytes [start, end) of the text (tabs included), a
// UTF-8 text broken between characters only.
struct TTextLine {
  int32_t index;      // line number from 0
  int32_t start;
  int32_t end;
  int32_t width;      // pixels, tabs expanded
  int32_t wordWidth;  // width up to the line's last word end (tfTrimSpaces)
  bool visible;       // holds a visible character
};

// Called for each emitted line; answers false to stop the layout. A
// non-owning callable (FuncRef.h) for the time of the call; an empty one is
// skipped.
using TTextLineProc = TFuncRef<bool(const TTextLine& line)>;

// Line step from the line height and a spacing (>= 0 pixels added, -p = p %).
int32_t TextLineStep(int32_t lineHeight, int32_t lineSpacing);
// The next tab stop after a width.
int32_t TextTabStop(int32_t width);
// Width in pixels of bytes [start, end) on one line, tabs expanded.
int32_t TextRunWidth(const TTextFont& font, const char* text, int32_t start, int32_t end);
// Lays out length bytes (stopping at a NUL) with the wrap width and the
// tfNoWrap, tfGrowWidth, tfBreakWords and tfTrimSpaces bits of format; calls
// proc (may be empty) for every line and fills measure. wrapWidth may grow
// (tfGrowWidth); answers the wrap width used.
int32_t TextLayout(const TTextFont& font, const char* text, int32_t length, int32_t wrapWidth,
                   int32_t lineSpacing, uint32_t format, TTextLineProc proc,
                   TTextMeasure& measure);

// Label rectangles: text and shadow rectangles of a client rectangle for
// shadow offsets dx, dy (both equal the client rectangle without a shadow).
void LabelTextRects(const TRect& client, uint32_t shadowColour, int32_t dx, int32_t dy,
                    TRect& textRect, TRect& shadowRect);
// Natural size of a label from its measurement (exchanged for 90 and 270
// degrees), grown by the shadow offsets when there is a shadow.
void LabelNaturalSize(const TTextMeasure& m, uint32_t shadowColour, int32_t dx, int32_t dy,
                      int32_t& width, int32_t& height);

#ifdef _WIN32
class TTxt_Font {
 public:
  explicit TTxt_Font(HFONT font = nullptr);
  virtual ~TTxt_Font();
  TTxt_Font(const TTxt_Font&) = delete;
  TTxt_Font& operator=(const TTxt_Font&) = delete;

  void SetFromHandle(HFONT font);
  void SetDefault();
  void SetFaceName(const std::string& name);
  void SetPointSize(int32_t points);
  void SetStyle(uint32_t bits);
  uint32_t GetStyle() const;
  void SetColour(COLORREF colour);
  void BeginUpdate();
  void EndUpdate();
  void SetChangeListener(std::function<void(TTxt_Font*)> listener);

  HFONT Handle() const { return font_; }
  COLORREF Colour() const { return colour_; }
  int32_t PointSize() const { return pointSize_; }
  int32_t Dpi() const { return dpi_; }
  const LOGFONTW& LogFont() const { return logFont_; }
  std::string FaceName() const;
  bool UpdateLocked() const { return updateLock_ != 0; }
  bool ChangePending() const { return changePending_ != 0; }

 protected:
  // Hook -1: after each change of the font or its colour.
  virtual void Changed();

 private:
  void Recreate();

  HFONT font_ = nullptr;
  COLORREF colour_ = 0;
  int32_t pointSize_ = 0;
  int32_t dpi_ = 96;
  LOGFONTW logFont_;
  uint8_t updateLock_ = 0;
  uint8_t changePending_ = 0;
  std::function<void(TTxt_Font*)> listener_;
};

// The default logical font: the system's message font (SPI_GETNONCLIENTMETRICS),
// else "MS Sans Serif" of height -11 at 96 DPI.
LOGFONTW DefaultLogFont();
// LOGPIXELSY of the screen, read once.
int32_t ScreenDpi();
// Fills the engine's view of the font selected in dc.
void TextFontFromDC(HDC dc, TTextFont& font);

// The engine: lays out (and with tfDraw draws) text in rect with the font,
// text colour and brush selected in dc. wrapWidth <= 0: the rectangle's width
// (height at 90 and 270 degrees). rect and measure may be null.
void RenderText(const char* text, int32_t length, int32_t wrapWidth, int32_t lineSpacing,
                const RECT* rect, TTextMeasure* measure, uint32_t format, HDC dc);
void RenderText(const std::string& text, int32_t wrapWidth, int32_t lineSpacing,
                const RECT* rect, TTextMeasure* measure, uint32_t format, HDC dc);
// GetTextExtentPoint32W of the whole string.
bool MeasureString(const std::string& text, HDC dc, SIZE& size);

// A label's paint: the shadow copy (when there is a shadow colour) then the
// text, both with format | tfDraw | tfNoLineBack, with font selected in dc.
void LabelPaintText(HDC dc, const TTxt_Font& font, const std::string& text, uint32_t format,
                    int32_t lineSpacing, uint32_t shadowColour, const RECT& textRect,
                    const RECT& shadowRect);
#endif
