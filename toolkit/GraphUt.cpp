// Rectangle helpers and the placement rules (span, rectangle, dock, anchor).
#include "GraphUt.h"

#include "Matut.h"

// Computes where rectangles go by combining and resizing them edge by edge, lining them up in a
// container or cutting them off an area. AlignRect hands each axis to AlignSpan through AlignAxis,
// while DockRect uses DockSpan to shrink the area it was given, so successive calls with the same
// area stack bands inward. The caller holds that area, and the order of its docking calls decides
// which band gets the full width or height.
TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

TRect MakeSizeRect(int32_t width, int32_t height) { return MakeRect(0, 0, width, height); }

TRect MakeRectXYWH(int32_t x, int32_t y, int32_t width, int32_t height) {
  return MakeRect(x, y, x + width, y + height);
}

TPoint MakePoint(int32_t x, int32_t y) {
  TPoint p;
  p.x = x;
  p.y = y;
  return p;
}

int32_t RectWidth(const TRect& r) { return r.right - r.left; }
int32_t RectHeight(const TRect& r) { return r.bottom - r.top; }
TRect RectSize(const TRect& r) { return MakeSizeRect(RectWidth(r), RectHeight(r)); }
void RectZero(TRect& r) { r = MakeRect(0, 0, 0, 0); }
bool RectIsZero(const TRect& r) { return !r.left && !r.top && !r.right && !r.bottom; }

bool RectEqual(const TRect& a, const TRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TRect RectOutset(const TRect& a, const TRect& insets) {
  return MakeRect(a.left - insets.left, a.top - insets.top, a.right + insets.right,
                  a.bottom + insets.bottom);
}

TRect RectInset(const TRect& a, const TRect& insets) {
  return MakeRect(a.left + insets.left, a.top + insets.top, a.right - insets.right,
                  a.bottom - insets.bottom);
}

TRect RectOffset(const TRect& a, const TRect& deltas) {
  return MakeRect(a.left + deltas.left, a.top + deltas.top, a.right + deltas.right,
                  a.bottom + deltas.bottom);
}

void InflateSidesXY(TRect& r, int32_t dx, int32_t dy, uint32_t sides) {
  if (sides & sideLeft) r.left -= dx;
  if (sides & sideTop) r.top -= dy;
  if (sides & sideRight) r.right += dx;
  if (sides & sideBottom) r.bottom += dy;
}

void InflateSides(TRect& r, int32_t amount, uint32_t sides) {
  InflateSidesXY(r, amount, amount, sides);
}

namespace {
TRect ValidOrZero(const TRect& r) {
  // Only crossed edges are replaced. Rectangles that merely touch, such as 0 to 10 and 10 to 20,
  // intersect in an empty rectangle at 10, which RectIsZero does not report as zero.
  if (r.left > r.right || r.top > r.bottom) return MakeRect(0, 0, 0, 0);
  return r;
}

bool AnchorRight(uint8_t anchor) { return (anchor & 0x03) != 0; }
bool AnchorBottom(uint8_t anchor) { return (anchor & 0x06) != 0; }
}  // namespace

TRect RectIntersect(const TRect& a, const TRect& b) {
  return ValidOrZero(MakeRect(Max(a.left, b.left), Max(a.top, b.top), Min(a.right, b.right),
                              Min(a.bottom, b.bottom)));
}

// An empty input is not skipped: (0, 0, 0, 0) united with (10, 10, 20, 20) gives (0, 0, 20, 20).
TRect RectUnion(const TRect& a, const TRect& b) {
  return ValidOrZero(MakeRect(Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right),
                              Max(a.bottom, b.bottom)));
}

TPoint RectCorner(const TRect& r, uint8_t anchor) {
  return MakePoint(AnchorRight(anchor) ? r.right : r.left,
                   AnchorBottom(anchor) ? r.bottom : r.top);
}

TRect RectAtCorner(TPoint point, int32_t width, int32_t height, uint8_t anchor) {
  width = Max(width, 0);
  height = Max(height, 0);
  int32_t x = AnchorRight(anchor) ? point.x - width : point.x;
  int32_t y = AnchorBottom(anchor) ? point.y - height : point.y;
  return MakeRectXYWH(x, y, width, height);
}

TRect AnchorResize(const TRect& r, int32_t width, int32_t height, uint8_t anchor) {
  int32_t l = r.left;
  int32_t t = r.top;
  if (AnchorRight(anchor)) l = r.right - width;
  if (AnchorBottom(anchor)) t = r.bottom - height;
  if (anchor & anchorCentre) {
    // An edge already held by the anchor leaves a difference of 0 here, so only a free axis is
    // centred. The shift rounds down: resizing 0 to 10 to a width of 13 gives -3 >> 1 = -2 and the
    // span -2 to 11.
    l += (r.right - l - width) >> 1;
    t += (r.bottom - t - height) >> 1;
  }
  return MakeRect(l, t, l + width, t + height);
}

int AlignSpan(int32_t length, int32_t offset, int32_t start, int32_t end, int32_t& outStart,
              int32_t& outEnd, uint32_t flags) {
  if (length < 0) length = -length;
  if (end < start) {
    if (!(flags & spanReversed)) {
      outStart = outEnd = 0;
      return alignInvalid;
    }
    Swap(start, end);
  }
  int32_t s, e;
  if (flags & spanCentre) {
    // The offset is left out here and added by AlignAxis. Division truncates toward zero, so a
    // span of 13 in 0 to 10 starts at -1, not at -2 as in AnchorResize.
    s = start + (end - start - length) / 2;
    e = s + length;
  } else {
    switch (flags & (spanEnd | spanOutside)) {
      case spanEnd: e = end; s = end - length; break;
      case spanOutside: e = start; s = start - length; break;
      case spanEnd | spanOutside: s = end; e = end + length; break;
      default: s = start; e = start + length; break;
    }
    // With spanEnd, a span of 20 in 0 to 100 with offset 5 lands at 85 to 105, or at 75 to 95 when
    // spanOffsetBack is set too.
    int32_t d = ((flags & spanOffsetBack) && (flags & spanEnd)) ? -offset : offset;
    s += d;
    e += d;
  }
  int answer = alignPlaced;
  if ((flags & spanClipStart) && s < start) {
    s = start;
    // Clipping trims instead of shifting: -5 to 15 becomes 0 to 15. A span wholly before the start
    // would end up reversed, so its end is pulled up and it becomes empty.
    e = Max(e, s);
    answer = alignClipped;
  }
  if ((flags & spanClipEnd) && e > end) {
    e = end;
    s = Min(s, e);
    answer = alignClipped;
  }
  outStart = s;
  outEnd = e;
  return answer;
}

namespace {
// One axis of AlignRect: a centred span takes its offset after clipping.
void AlignAxis(int32_t length, int32_t offset, int32_t start, int32_t end, uint32_t flags,
               int32_t& outStart, int32_t& outEnd) {
  int32_t s, e;
  if (AlignSpan(length, offset, start, end, s, e, flags) != alignInvalid &&
      (flags & spanCentre)) {
    // Added after clipping, the offset can push a centred span past the container's ends. An
    // invalid container keeps its answer of 0, 0.
    s += offset;
    e += offset;
  }
  outStart = s;
  outEnd = e;
}
}  // namespace

void AlignRect(const TRect& sizeRect, const TRect& container, int32_t xOffset, uint32_t flags,
               int32_t yOffset, TRect& out) {
  int32_t w = RectWidth(sizeRect), h = RectHeight(sizeRect);
  TRect c = container;
  int32_t l, t, r, b;
  AlignAxis(w, xOffset, c.left, c.right, flags & 0xFF, l, r);
  AlignAxis(h, yOffset, c.top, c.bottom, (flags >> 8) & 0xFF, t, b);
  out = MakeRect(l, t, r, b);
}

namespace {

// Docks the span [lo, hi) on one axis gap away from the near (areaLo) or the
// far (areaHi) end of the area's span, keeping its size, and takes it out of
// the area. (The rectangle's coordinates are LONG on Windows.)
template <typename Coord>
void DockSpan(Coord& lo, Coord& hi, Coord& areaLo, Coord& areaHi, int32_t gap, bool nearEnd) {
  // Taken before lo and hi are overwritten. The gap is consumed with the band: size 20 and gap 5
  // at the near end of 0 to 100 give 5 to 25 and leave 25 to 100.
  int32_t size = hi - lo;
  if (nearEnd) {
    lo = areaLo + gap;
    hi = lo + size;
    areaLo = hi;
  } else {
    hi = areaHi - gap;
    lo = hi - size;
    areaHi = lo;
  }
}

}  // namespace

void DockRect(TRect& r, TRect& area, int32_t gapX, uint32_t flags, int32_t gapY) {
  // Kept because DockSpan cuts the band out of area, while dockClip has to compare with the area
  // as it was on entry.
  const TRect before = area;
  if (flags & dockFill) {
    r = area;
    return;
  }
  if (flags & (dockTop | dockBottom)) {
    r.left = area.left;
    r.right = area.right;
    DockSpan(r.top, r.bottom, area.top, area.bottom, gapY, (flags & dockTop) != 0);
  }
  if (flags & (dockLeft | dockRight)) {
    r.top = area.top;
    r.bottom = area.bottom;
    DockSpan(r.left, r.right, area.left, area.right, gapX, (flags & dockLeft) != 0);
  }
  if (flags & dockClip) r = RectIntersect(r, before);
}

TColour Blend(TColour from, TColour to, int32_t i, int32_t n) {
  if (n <= 0) return from;
  if (i >= n) return to;
  TColour result = from & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    int32_t f = (int32_t)((from >> shift) & 0xFF);
    int32_t t = (int32_t)((to >> shift) & 0xFF);
    // The signed difference lets a channel fall as well as rise, and truncation keeps the result
    // on from's side: a third of the way from 32 to 16 is 32 - 5 = 27.
    int32_t c = f + (t - f) * i / n;
    result |= (TColour)(c & 0xFF) << shift;
  }
  return result;
}
