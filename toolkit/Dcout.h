// Dcout: pens and brushes cached by colour, the screen rectangle, banded
// gradients, borders, 3D edges and the copy of a masked bitmap.
#pragma once
#include <cstdint>
#include "DcBmpUt.h"
#include "GraphUt.h"

// One entry of an edge list: width 1-pixel rings, colour1 for the top and left
// lines, colour2 for the bottom and right lines.
struct TEdgeEntry {
  int32_t width;
  uint32_t colour1;
  uint32_t colour2;
  uint32_t sides;  // 0: all four sides
};

// Count and entries, outermost first.
struct TEdgeList {
  int32_t count;
  const TEdgeEntry* entries;
};

// Entries kept per colour cache.
const int32_t colourCacheEntries = 8;
// Bands of the gradients the setup program draws.
const int32_t gradientSteps = 128;

// Grows r by every entry's width on all four sides.
void InflateByEdges(TRect& r, const TEdgeList* list);

#ifdef _WIN32
HPEN PenOfColour(COLORREF colour);
HBRUSH BrushOfColour(COLORREF colour);
// Deletes every cached pen and brush (done at process end as well).
void ColourCachesFree();
int32_t PenCacheCount();
int32_t BrushCacheCount();
void FillRectColour(HDC dc, const RECT& r, COLORREF colour);
// Banded gradient from from to to; horizontal = the colour changes left to right.
void GradientFill(HDC dc, const RECT& r, COLORREF from, COLORREF to, int32_t steps,
                  bool horizontal);
// Rings of width on the sides (1 left, 2 top, 4 right, 8 bottom); r shrinks on them.
void DrawBorder(HDC dc, RECT& r, int32_t width, uint32_t sides, COLORREF colour);
// The entries of list, outermost first; r shrinks by the total width.
void DrawEdges(HDC dc, RECT& r, const TEdgeList* list);
// Copies the part of dest inside clip (all of dest without a clip) from the
// image at (sx, sy), with the mask when there is one.
void TransparentBlit(HDC dc, const TBmp_Masked& m, const RECT* clip, const RECT& dest,
                     int32_t sx, int32_t sy);
RECT ScreenRect();
#endif
