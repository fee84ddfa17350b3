// GraphUt: rectangle arithmetic and the placement rules of the toolkit's layout
// (span alignment, rectangle alignment, docking, anchored resizing). Pure
// functions without state.
#pragma once
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
typedef RECT TRect;    // left, top, right, bottom; right and bottom exclusive
typedef POINT TPoint;  // x, y
#else
struct TRect {
  int32_t left, top, right, bottom;
};
struct TPoint {
  int32_t x, y;
};
#endif

typedef uint32_t TColour;  // 0x00BBGGRR

// Span flags (one byte per axis; AlignRect takes x in the low, y in the high byte).
enum : uint32_t {
  spanEnd = 0x01,         // align to the container's end (right or bottom)
  spanCentre = 0x02,      // centre (wins over spanEnd and spanOutside)
  spanClipStart = 0x04,   // a span starting before the container starts at its start
  spanClipEnd = 0x08,     // a span ending after the container ends at its end
  spanOutside = 0x10,     // just after the end (with spanEnd) or just before the start
  spanReversed = 0x20,    // accept a reversed container by exchanging its ends
  spanOffsetBack = 0x40,  // with spanEnd: the offset counts toward the start
};

// Answers of AlignSpan.
enum : int {
  alignPlaced = 0,
  alignInvalid = 1,
  alignClipped = 2,
};

// Dock flags of DockRect.
enum : uint32_t {
  dockTop = 0x10000,
  dockBottom = 0x20000,
  dockLeft = 0x40000,
  dockRight = 0x80000,
  dockFill = 0x100000,
  dockClip = 0x200000,
};

// Anchors of AnchorResize, RectCorner and RectAtCorner.
enum : uint8_t {
  anchorTopLeft = 0,
  anchorTopRight = 1,
  anchorBottomRight = 2,
  anchorBottomLeft = 4,
  anchorCentre = 8,
};

// Side bits of InflateSides (and of borders, Dcout).
enum : uint32_t {
  sideLeft = 1,
  sideTop = 2,
  sideRight = 4,
  sideBottom = 8,
  sideAll = 15,
};

TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
TRect MakeSizeRect(int32_t width, int32_t height);
TRect MakeRectXYWH(int32_t x, int32_t y, int32_t width, int32_t height);
TPoint MakePoint(int32_t x, int32_t y);
int32_t RectWidth(const TRect& r);
int32_t RectHeight(const TRect& r);
TRect RectSize(const TRect& r);
void RectZero(TRect& r);
bool RectIsZero(const TRect& r);
bool RectEqual(const TRect& a, const TRect& b);
TRect RectOutset(const TRect& a, const TRect& insets);
TRect RectInset(const TRect& a, const TRect& insets);
TRect RectOffset(const TRect& a, const TRect& deltas);
// left -= amount (side 1), top -= amount (2), right += amount (4), bottom += amount (8).
void InflateSides(TRect& r, int32_t amount, uint32_t sides);
void InflateSidesXY(TRect& r, int32_t dx, int32_t dy, uint32_t sides);
// (0, 0, 0, 0) when the result has left > right or top > bottom.
TRect RectIntersect(const TRect& a, const TRect& b);
TRect RectUnion(const TRect& a, const TRect& b);
TPoint RectCorner(const TRect& r, uint8_t anchor);
TRect RectAtCorner(TPoint point, int32_t width, int32_t height, uint8_t anchor);
TRect AnchorResize(const TRect& r, int32_t width, int32_t height, uint8_t anchor);

// Places a span of |length| in [start, end] by flags; answers alignPlaced,
// alignClipped or alignInvalid (then outStart = outEnd = 0).
int AlignSpan(int32_t length, int32_t offset, int32_t start, int32_t end, int32_t& outStart,
              int32_t& outEnd, uint32_t flags);
// AlignSpan on both axes with the size of sizeRect; out may be an input.
void AlignRect(const TRect& sizeRect, const TRect& container, int32_t xOffset, uint32_t flags,
               int32_t yOffset, TRect& out);
// Cuts the band r off one side of area (or fills it); see the dock flags.
void DockRect(TRect& r, TRect& area, int32_t gapX, uint32_t flags, int32_t gapY);

// Colour i of n between from and to (byte-wise, truncated); the top byte is from's.
TColour Blend(TColour from, TColour to, int32_t i, int32_t n);
