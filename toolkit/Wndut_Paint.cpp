// Painting: appearance state, the built-in edge sets, the paint pipeline,
// frame insets, the device-context cache, the font link and hover tracking.
#include "Wndut.h"
#include "Wndut_Private.h"

// --- Edge sets and frame insets (portable) -----------------------------------

namespace {

const uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000, kSilver = 0xC0C0C0;

const TEdgeEntry kSunken[] = {{1, kGrey, kWhite, 0}};
const TEdgeEntry kRaised[] = {{1, kWhite, kGrey, 0}};
const TEdgeEntry kEtched[] = {{1, kGrey, kWhite, 0}, {1, kWhite, kGrey, 0}};
const TEdgeEntry kRidge[] = {{1, kWhite, kGrey, 0}, {1, kGrey, kWhite, 0}};
const TEdgeEntry kField[] = {{1, kGrey, kWhite, 0}, {1, kBlack, kSilver, 0}};

const TEdgeList kEdgeSets[] = {
    {1, kSunken}, {1, kRaised}, {2, kEtched}, {2, kRidge}, {2, kField},
};

}  // namespace

const TEdgeList* EdgeSet(int32_t n) {
  if (n < 1 || n > 5) return nullptr;
  return &kEdgeSets[n - 1];
}

TRect EdgeAndBorderInsets(const TEdgeList* edges, uint32_t placement, int32_t borderWidth,
                          uint32_t borderSides) {
  TRect r = MakeRect(0, 0, 0, 0);
  InflateByEdges(r, edges);
  // As insets: left and top count inward.
  int32_t l = -r.left, t = -r.top, rt = r.right, b = r.bottom;
  const uint32_t band = alClip;
  if (placement == (band | alLeft)) {
    l = l + rt, t = rt = b = 0;
  } else if (placement == (band | alRight)) {
    rt = l + rt, l = t = b = 0;
  } else if (placement == (band | alTop)) {
    t = t + b, l = rt = b = 0;
  } else if (placement == (band | alBottom)) {
    b = t + b, l = t = rt = 0;
  }
  if (borderWidth > 0) {
    if (borderSides & sideLeft) l += borderWidth;
    if (borderSides & sideTop) t += borderWidth;
    if (borderSides & sideRight) rt += borderWidth;
    if (borderSides & sideBottom) b += borderWidth;
  }
  return MakeRect(l, t, rt, b);
}

#ifdef _WIN32

namespace {

TEdgeList EdgesOf(const TWnd& w) { return {w.edgeCount, w.edgeEntries}; }

}  // namespace

// --- Appearance --------------------------------------------------------------

void TWnd::SetBackgroundColour(COLORREF colour) {
  if (colour == bgColour) return;
  bgColour = colour;
  Invalidate();
}

void TWnd::SetBorderColour(COLORREF colour) {
  if (colour == borderColour) return;
  borderColour = colour;
  Invalidate();
}

void TWnd::SetBorderSides(uint32_t mask) {
  if (mask == borderSides) return;
  borderSides = mask;
  Invalidate();
}

void TWnd::SetBorderWidth(int32_t w) {
  if (w < 0 || w == borderWidth) return;
  borderWidth = w;
  Invalidate();
}

void TWnd::SetEdges(const TEdgeList* list) {
  edgeCount = 0;
  if (list && list->entries) {
    int32_t n = list->count < 0 ? 0 : list->count;
    if (n > maxWindowEdges) n = maxWindowEdges;
    for (int32_t i = 0; i < n; ++i) edgeEntries[i] = list->entries[i];
    edgeCount = n;
  }
  Invalidate();
}

void TWnd::SetEdgePlacement(uint32_t flags) {
  edgePlacement = flags;
  Invalidate();
}

void TWnd::GetFrameInsets(RECT& out) {
  TEdgeList edges = EdgesOf(*this);
  out = EdgeAndBorderInsets(&edges, edgePlacement, borderWidth, borderSides);
}

// A transparent window shows its shell through itself: the shells repaint first.
void TWnd::Invalidate() {
  if ((exStyle & WS_EX_TRANSPARENT) && shellLink) shellLink->Invalidate();
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void TWnd::Refresh() {
  if ((exStyle & WS_EX_TRANSPARENT) && shellLink) shellLink->Refresh();
  if (!hwnd) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

// --- Painting ----------------------------------------------------------------

// The background is painted with the content, in one go.
TRoute TWnd::EraseBackground(HDC) {
  erasePending = true;
  return TRoute::handled;
}

bool TWnd::PaintsItself() { return false; }

void TWnd::PaintContent(HDC dc, const RECT& update, const RECT& content) {
  if (OnPaint) OnPaint(this, dc, update, content);
}

void TWnd::PaintBackground(HDC dc, const RECT& clip, const RECT& content) {
  erasePending = false;
  if (OnPaintBackground)
    OnPaintBackground(this, dc, clip, content);
  else if (!(exStyle & WS_EX_TRANSPARENT))
    FillRectColour(dc, clip, bgColour);
}

TRoute TWnd::Paint() {
  RECT update;
  if (!GetUpdateRect(hwnd, &update, FALSE)) return TRoute::handled;
  if (PaintsItself()) return TRoute::passOn;
  HWND self = hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(self, &ps);
  TWndGuard guard(this);
  RECT content;
  GetClientRect(self, &content);
  RECT clip = ps.rcPaint;
  if (borderWidth > 0) DrawBorder(dc, content, borderWidth, borderSides, borderColour);
  if (edgeCount > 0) {
    TEdgeList edges = EdgesOf(*this);
    RECT r = MakeRect(0, 0, 0, 0);
    InflateByEdges(r, &edges);
    DockRect(r, content, 0, edgePlacement, 0);
    DrawEdges(dc, r, &edges);
    if (edgePlacement == edgesAround) content = r;
    clip = RectIntersect(clip, content);
  }
  clip = RectIntersect(clip, content);
  if (erasePending) PaintBackground(dc, clip, content);
  if (!guard.Gone()) PaintContent(dc, clip, content);
  EndPaint(self, &ps);
  return TRoute::handled;
}

// --- Device context ----------------------------------------------------------

TWndDC::TWndDC(const TWnd& w) : hwnd_(w.Handle()) {
  dc_ = hwnd_ ? GetDC(hwnd_) : nullptr;
  HFONT f = w.font ? w.font->Handle() : nullptr;
  if (dc_ && f) oldFont_ = SelectObject(dc_, f);
}

TWndDC::~TWndDC() {
  if (!dc_) return;
  if (oldFont_) SelectObject(dc_, oldFont_);
  ReleaseDC(hwnd_, dc_);
}

// --- Font link ---------------------------------------------------------------

// The window takes its font object's font: the window font, the property,
// the text metrics and the flow extent of the outermost shell.
void TWnd::ApplyFont() {
  if (!hwnd || !font) return;
  HFONT f = font->Handle();
  Send(WM_SETFONT, (WPARAM)f, 1);
  WndSetFontProp(hwnd, f);
  TWndDC dc(*this);
  if (dc.Handle()) GetTextMetricsW(dc.Handle(), &textMetrics);
  Outermost()->flowExtent = textMetrics.tmDescent;
  Invalidate();
}

void TWnd::FontChanged() { ApplyFont(); }

void TWnd::FontLinkChanged() {
  TWndGuard guard(this);
  FontChanged();
  if (guard.Gone() || !followsParentFont || !font) return;
  BroadcastToChildren(TWM_FONTCHANGED, (WPARAM)font->Handle(), 0);
}

// --- Hover -------------------------------------------------------------------

// Inside means over the client area: a move there enters and asks Win32 for
// WM_MOUSELEAVE, which ends it (the mouse stays free for other windows). A
// window that holds the capture for its own reasons gets moves from outside
// it as well: such a move leaves.
void TWnd::TrackMouse(int32_t x, int32_t y) {
  RECT client;
  GetClientRect(hwnd, &client);
  POINT pt = {x, y};
  bool inside = PtInRect(&client, pt) != FALSE;
  if (inside == mouseInside) return;
  mouseInside = inside;
  TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, hwnd, 0};
  if (!inside) tme.dwFlags |= TME_CANCEL;
  TrackMouseEvent(&tme);
  if (inside)
    MouseEnter();
  else
    MouseLeave();
}

void TWnd::MouseLeft() {
  if (!mouseInside) return;
  mouseInside = false;
  MouseLeave();
}

void TWnd::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TWnd::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
#endif
