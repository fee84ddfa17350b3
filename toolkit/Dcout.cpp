// Pen and brush caches, gradients, borders, edges and masked bitmap copies.
#include "Dcout.h"

// Draws gradients, borders, edges and masked bitmaps with pens and brushes taken from two small
// caches keyed by colour. A lookup that misses may delete the oldest object of its cache, so a
// handle can die at the next lookup and must not be selected into a DC at that time. Borders and
// edges shrink the caller's rectangle as they draw; growing it by the same edge list beforehand
// makes room for them.
void InflateByEdges(TRect& r, const TEdgeList* list) {
  if (!list || !list->entries) return;
  for (int32_t i = 0; i < list->count; i++) InflateSides(r, list->entries[i].width, sideAll);
}

#ifdef _WIN32
#include <vector>

namespace {

// One cache entry: the colour and the GDI object made for it.
struct TColourEntry {
  uint32_t colour;
  HGDIOBJ handle;
};

// A cache of objects by colour, oldest first; the objects belong to it.
struct TColourCache {
  std::vector<TColourEntry> entries;

  TColourCache() { entries.reserve(colourCacheEntries); }
  ~TColourCache() { Clear(); }

  void Clear() {
    for (const TColourEntry& e : entries) DeleteObject(e.handle);
    entries.clear();
  }

  HGDIOBJ Find(uint32_t colour) const {
    for (const TColourEntry& e : entries)
      if (e.colour == colour) return e.handle;
    return nullptr;
  }

  // A null handle is not stored, so the next request tries again. A full cache drops the entry
  // added first; Find does not reorder, so frequent use does not protect one.
  HGDIOBJ Add(uint32_t colour, HGDIOBJ handle) {
    if (!handle) return nullptr;
    if ((int32_t)entries.size() >= colourCacheEntries) {
      DeleteObject(entries.front().handle);
      entries.erase(entries.begin());
    }
    entries.push_back(TColourEntry{colour, handle});
    return handle;
  }

  int32_t Count() const { return (int32_t)entries.size(); }
};

TColourCache& Pens() {
  static TColourCache cache;
  return cache;
}

TColourCache& Brushes() {
  static TColourCache cache;
  return cache;
}

// A 2-point polyline: the start pixel is drawn, the end pixel is not.
void Line(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  POINT p[2] = {{x1, y1}, {x2, y2}};
  Polyline(dc, p, 2);
}

}  // namespace

HPEN PenOfColour(COLORREF colour) {
  HGDIOBJ h = Pens().Find(colour);
  if (!h) h = Pens().Add(colour, CreatePen(PS_SOLID, 1, colour));
  return static_cast<HPEN>(h);
}

HBRUSH BrushOfColour(COLORREF colour) {
  HGDIOBJ h = Brushes().Find(colour);
  if (!h) h = Brushes().Add(colour, CreateSolidBrush(colour));
  return static_cast<HBRUSH>(h);
}

void ColourCachesFree() {
  Pens().Clear();
  Brushes().Clear();
}

int32_t PenCacheCount() { return Pens().Count(); }
int32_t BrushCacheCount() { return Brushes().Count(); }

void FillRectColour(HDC dc, const RECT& r, COLORREF colour) {
  FillRect(dc, &r, BrushOfColour(colour));
}

// Paints n - 1 equal bands and leaves the rest to a last one in the end colour: 300 pixels in 128
// steps give 127 bands of 2 and a last one of 46.
void GradientFill(HDC dc, const RECT& r, COLORREF from, COLORREF to, int32_t steps,
                  bool horizontal) {
  RECT band = r;
  if (from != to) {
    uint32_t n = (uint32_t)(steps < 1 ? 1 : steps);
    int32_t extent = horizontal ? RectWidth(r) : RectHeight(r);
    // Halves the steps until a band has at least one pixel: 100 pixels turn 128 into 64. Without
    // the check an extent of 0 would bring n to 0 and then divide by it.
    if (extent > 0)
      while ((uint32_t)extent < n) n >>= 1;
    int32_t size = extent / (int32_t)n;
    if (horizontal)
      band.right = band.left + size;
    else
      band.bottom = band.top + size;
    for (int32_t i = 0; i + 1 < (int32_t)n; i++) {
      FillRectColour(dc, band, Blend(from, to, i, (int32_t)n));
      if (horizontal) {
        band.left += size;
        band.right += size;
      } else {
        band.top += size;
        band.bottom += size;
      }
    }
    band.right = r.right;
    band.bottom = r.bottom;
  }
  FillRectColour(dc, band, to);
}

// As a line leaves out its end pixel, each side stops where the next begins and no corner is drawn
// twice. A top side alone, from 0 to 10, covers pixels 0 to 9.
void DrawBorder(HDC dc, RECT& r, int32_t width, uint32_t sides, COLORREF colour) {
  if (width < 1 || !(sides & sideAll)) return;
  const bool hasL = sides & sideLeft, hasT = sides & sideTop, hasR = sides & sideRight,
             hasB = sides & sideBottom;
  const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
  HGDIOBJ old = SelectObject(dc, PenOfColour(colour));
  for (int32_t i = 0; i < width; i++) {
    // Where a neighbouring side is not drawn the line runs out to the outer edge.
    if (hasL) Line(dc, L + i, hasB ? B - 1 - i : B - 1, L + i, hasT ? T + i : T - 1);
    if (hasT) Line(dc, hasL ? L + i : L, T + i, hasR ? R - 1 - i : R, T + i);
    if (hasR) Line(dc, R - 1 - i, hasT ? T + i : T, R - 1 - i, hasB ? B - 1 - i : B);
    if (hasB) Line(dc, hasR ? R - 1 - i : R - 1, B - 1 - i, hasL ? L + i : L - 1, B - 1 - i);
  }
  InflateSides(r, -width, sides & sideAll);
  SelectObject(dc, old);
}

void DrawEdges(HDC dc, RECT& r, const TEdgeList* list) {
  if (!list || !list->entries || list->count <= 0) return;
  HGDIOBJ old = GetCurrentObject(dc, OBJ_PEN);
  for (int32_t e = 0; e < list->count; e++) {
    const TEdgeEntry& entry = list->entries[e];
    // None of the cache's pens may be selected while it makes room for a new
    // one (a selected pen cannot be deleted). Asking for colour 1 again after
    // colour 2 gives two pens that are both still alive.
    SelectObject(dc, old);
    HPEN pen1 = PenOfColour(entry.colour1);
    HPEN pen2 = PenOfColour(entry.colour2);
    // If adding colour2 pushed out colour1, this makes it again and drops the front entry, which
    // is not colour2, just added at the back.
    pen1 = PenOfColour(entry.colour1);
    for (int32_t k = 0; k < entry.width; k++) {
      const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
      SelectObject(dc, pen1);
      // With the end pixels left out, colour1 gets the two left corners and colour2 the two right
      // ones.
      Line(dc, L, B - 1, L, T);
      Line(dc, L, T, R - 1, T);
      if (pen2 != pen1) SelectObject(dc, pen2);
      Line(dc, R - 1, T, R - 1, B - 1);
      Line(dc, R - 1, B - 1, L, B - 1);
      InflateSides(r, -1, sideAll);
    }
  }
  SelectObject(dc, old);
}

void TransparentBlit(HDC dc, const TBmp_Masked& m, const RECT* clip, const RECT& dest,
                     int32_t sx, int32_t sy) {
  if (!m.image.dc) return;
  RECT v = clip ? RectIntersect(dest, *clip) : dest;
  // The source moves with the clipped edge: dest.left 10, a clip from 15 and sx 0 give x 5.
  int32_t x = sx + v.left - dest.left, y = sy + v.top - dest.top;
  int32_t w = RectWidth(v), h = RectHeight(v);
  if (w < 1 || h < 1) return;
  if (m.mask.dc) {
    // A monochrome source shows 0 in the text colour and 1 in the background colour, so the AND
    // keeps dc where the mask is 1 and blackens it elsewhere.
    COLORREF text = SetTextColor(dc, 0);
    COLORREF back = SetBkColor(dc, 0xFFFFFF);
    BitBlt(dc, v.left, v.top, w, h, m.mask.dc, x, y, SRCAND);
    // Relies on BmpMakeMask having blackened the image's transparent pixels: an OR with 0 keeps
    // what dc holds.
    BitBlt(dc, v.left, v.top, w, h, m.image.dc, x, y, SRCPAINT);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  } else {
    BitBlt(dc, v.left, v.top, w, h, m.image.dc, x, y, SRCCOPY);
  }
}

RECT ScreenRect() {
  // Read once, on the first call; later changes of the display mode are not seen.
  static RECT screen = [] {
    HDC dc = GetDC(nullptr);
    RECT r = MakeRect(0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    ReleaseDC(nullptr, dc);
    return r;
  }();
  return screen;
}
#endif
