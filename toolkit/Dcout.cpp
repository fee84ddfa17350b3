// Pen and brush caches, gradients, borders, edges and masked bitmap copies.
#include "Dcout.h"

void InflateByEdges(TRect& r, const TEdgeList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; i++) InflateSides(r, list->entries[i].width, sideAll);
}

#ifdef _WIN32
HPEN PenOfColour(COLORREF colour) { return CreatePen(PS_SOLID, 1, colour); }
HBRUSH BrushOfColour(COLORREF colour) { return CreateSolidBrush(colour); }
void ColourCachesFree() {}
int32_t PenCacheCount() { return 0; }
int32_t BrushCacheCount() { return 0; }
void FillRectColour(HDC, const RECT&, COLORREF) {}
void GradientFill(HDC, const RECT&, COLORREF, COLORREF, int32_t, bool) {}
void DrawBorder(HDC, RECT&, int32_t, uint32_t, COLORREF) {}
void DrawEdges(HDC, RECT&, const TEdgeList*) {}
void TransparentBlit(HDC, const TBmp_Masked&, const RECT*, const RECT&, int32_t, int32_t) {}
RECT ScreenRect() { return MakeRect(0, 0, 0, 0); }
#endif
