// Layout: desired rectangles, alignment, gaps, padding, size limits, the
// layout passes over a window's children, frames and shells.
#include "Wndut.h"
#include "Wndut_Private.h"

// --- Portable rules ----------------------------------------------------------

int32_t LayoutDockPasses(int32_t mode, uint32_t passes[2]) {
  const uint32_t vertical = alTop | alBottom, horizontal = alLeft | alRight;
  if (mode == 2) {
    passes[0] = vertical | horizontal;  // all four sides in child order
    return 1;
  }
  // Mode 1 docks left and right first, mode 0 top and bottom. The pair that goes first takes its
  // bands from the whole area, the second pair from what is left.
  passes[0] = mode == 1 ? horizontal : vertical;
  passes[1] = mode == 1 ? vertical : horizontal;
  return 2;
}

// A window without align bits still gets its turn, in the aligned pass. Bits from two passes, such
// as alTop with alLeft in mode 0, give it a turn in both.
bool LayoutTakesPart(uint32_t passFlags, uint32_t align) {
  return (passFlags & align) != 0 || (passFlags == alAlignedPass && align == 0);
}

// Keeps the largest extent among windows that share one align value: 40, 60, 50 leaves 60. Extents
// of 0 or less have no say. A second align value sets layoutFlowDiffers for good, and LayoutPlace
// then skips extent placement for all windows.
void LayoutMeasureFlow(TLayoutRecord& rec, uint32_t align, int32_t extent) {
  if (extent <= 0 || (rec.state & layoutFlowDiffers)) return;
  if (rec.state & layoutNoFlowYet) {
    rec.state &= ~layoutNoFlowYet;
    rec.flowAlign = align;
    rec.flowExtent = extent;
  } else if (align != rec.flowAlign) {
    rec.state |= layoutFlowDiffers;
  } else if (extent > rec.flowExtent) {
    rec.flowExtent = extent;
  }
}

// Extent placement: the offset that puts the window's far (or near) edge at
// the shared flow cursor plus (minus) its own extent; drops the placement
// bits of that axis. The cursor is set once per layout. The cursor is a
// position, while the offset counts from the area's start: the start is
// taken off, or padding and earlier bands would shift the windows twice.
static void FlowOffset(const TRect& r, TLayoutRecord& rec, uint32_t& flags, int32_t& gapX,
                       int32_t& gapY, int32_t extent) {
  bool vertical = (flags & (alFlowVertFar | alFlowVertNear)) != 0;
  bool farEdge = (flags & (vertical ? alFlowVertFar : alFlowHorzFar)) != 0;
  // Until now flowExtent was the largest extent; from here on it is a position. For an area from
  // 10 to 210 and an extent of 60 the near cursor is 70 and the far one 150.
  if (!(rec.state & layoutCursorSet)) {
    int32_t e = rec.flowExtent;
    if (vertical)
      rec.flowExtent = farEdge ? rec.area.bottom - e : rec.area.top + e;
    else
      rec.flowExtent = farEdge ? rec.area.right - e : rec.area.left + e;
    rec.state |= layoutCursorSet;
  }
  int32_t cursor = rec.flowExtent;
  int32_t edge = vertical ? (farEdge ? r.bottom : r.top) : (farEdge ? r.right : r.left);
  int32_t start = vertical ? rec.area.top : rec.area.left;
  // Near edge with cursor 70, extent 40, r.left 0 and start 10: the offset is 20, so the window
  // begins at 30 and ends at the cursor.
  int32_t offset = (farEdge ? cursor + extent : cursor - extent) - edge - start;
  if (vertical) {
    flags &= ~0x0F00u;
    gapY = offset;
  } else {
    flags &= ~0x000Fu;
    gapX = offset;
  }
}

void LayoutPlace(TRect& r, TLayoutRecord& rec, uint32_t flags, int32_t gapX, int32_t gapY,
                 int32_t extent) {
  if (flags != 0 && !(flags & alAlignedPass)) {
    DockRect(r, rec.area, gapX, flags, gapY);
    return;
  }
  if ((flags & alFlowMask) && !(rec.state & (layoutNoFlowYet | layoutFlowDiffers)))
    FlowOffset(r, rec, flags, gapX, gapY, extent);
  AlignRect(r, rec.area, gapX, flags & 0xFFFF, gapY, r);
  // A centred window leaves space on both sides, which one rectangle cannot hold, so it consumes
  // nothing. Otherwise the area keeps the part beside the window: in an area from 0 to 200, a
  // spanEnd window at 150 to 200 moves area.right to 150.
  if ((flags & alConsumeWidth) && !(flags & spanCentre)) {
    if (flags & spanEnd)
      rec.area.right = r.left;
    else
      rec.area.left = r.right;
  }
  if ((flags & alConsumeHeight) && !(flags & (spanCentre << 8))) {
    if (flags & (spanEnd << 8))
      rec.area.bottom = r.top;
    else
      rec.area.top = r.bottom;
  }
}

// A size below the minimum is raised to it and one above a non-zero maximum
// lowered to it; sizes compare unsigned, so a negative size counts as very
// large. A minimum below 0 means none.
static int32_t ClampSize(int32_t v, int32_t minimum, int32_t maximum) {
  // The maximum is applied last and wins over a larger minimum. With limits 20 and 100, 5 gives 20
  // and -5 gives 100; without a maximum -5 stays as it is.
  if (minimum > 0 && (uint32_t)v < (uint32_t)minimum) v = minimum;
  if (maximum != 0 && (uint32_t)v > (uint32_t)maximum) v = maximum;
  return v;
}

void ClampToLimits(TRect& r, const TSizeLimits& l, uint32_t anchor) {
  int32_t w = ClampSize(RectWidth(r), l.minWidth, l.maxWidth);
  int32_t h = ClampSize(RectHeight(r), l.minHeight, l.maxHeight);
  r = AnchorResize(r, w, h, (uint8_t)anchor);
}

void ApplyFrame(TRect& r, const TRect& insets, uint32_t mode, uint32_t anchor) {
  TRect in = insets;
  // Judged for each axis on the size before the frame: with insets of 2 on all sides, a 0 by 20
  // rectangle grows to 0 by 24.
  if (anchor & anchorNoFrameOnEmpty) {
    if (RectWidth(r) <= 0) in.left = in.right = 0;
    if (RectHeight(r) <= 0) in.top = in.bottom = 0;
  }
  r = (mode & frameShrink) ? RectInset(r, in) : RectOutset(r, in);
}

#ifdef _WIN32

// --- Geometry updates --------------------------------------------------------

void TWnd::WindowPosChanged(const WINDOWPOS& wp) {
  RECT old = actualRect;
  width = wp.cx;
  height = wp.cy;
  actualRect = MakeRect(wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy);
  TWndGuard guard(this);
  RefreshParent();
  // While inLayout is set the move comes from AnswerLayout, in the parent's own pass, and asking
  // for another layout would only repeat it.
  if (!inLayout && !RectEqual(old, actualRect)) RequestParentLayout();
  if (guard.Gone()) return;
  UpdateClientArea();
  if (guard.Gone()) return;
  Resized();
}

void TWnd::UpdateClientArea() {
  RECT oldInner = innerRect;
  if (!GetClientRect(hwnd, &clientRect)) clientRect = MakeRect(0, 0, 0, 0);
  innerRect = RectInset(clientRect, padding);
  // clientRect is refreshed in any case, but the children are laid out again only when the
  // rectangle inside the padding has changed.
  if (!RectEqual(oldInner, innerRect)) ClientAreaChanged();
}

void TWnd::ClientAreaChanged() { LayoutChildren(); }

void TWnd::RequestParentLayout() { SendToParent(TWM_RELAYOUT, 0, 0); }

// A layout asked for while one runs (a child changing its size during the
// passes) is run again afterwards instead of inside the running one.
void TWnd::LayoutChildren() {
  // A held request is not remembered, because ReleaseLayout lays out the whole tree anyway.
  if (layoutHeld_) return;
  if (layoutRunning_) {
    layoutAgain_ = true;
    return;
  }
  TWndGuard guard(this);
  HWND self = hwnd;
  layoutRunning_ = true;
  // Children that keep changing size in answer to each other might never settle, so the rounds are
  // bounded.
  const int kMaxRounds = 8;
  std::vector<HWND> children;
  for (int round = 0; round < kMaxRounds; ++round) {
    layoutAgain_ = false;
    // The children share this record, and a placement may shrink its area for the windows after
    // it. Each round starts again from the full inner rectangle.
    TLayoutRecord rec = {innerRect, 0, 0, 0, layoutNoFlowYet};
    WndListChildren(self, children);  // once for all passes of this round
    WndSendToEach(self, children, TWM_MEASUREFLOW, 0, (LPARAM)&rec);
    // Room for at most two docking passes, the aligned pass and the fill, which goes last to get
    // what the others leave.
    uint32_t passes[4];
    int32_t n = LayoutDockPasses(layoutOrder, passes);
    passes[n++] = alAlignedPass;
    passes[n++] = alFill;
    for (int32_t i = 0; i < n && !guard.Gone(); ++i) {
      rec.passFlags = passes[i];
      WndSendToEach(self, children, TWM_LAYOUT, 0, (LPARAM)&rec);
    }
    if (guard.Gone()) return;
    if (!layoutAgain_) break;
  }
  layoutRunning_ = false;
}

void TWnd::HoldLayout() { layoutHeld_ = true; }

// Every window of the tree lets go first, so that a group that fits itself
// to its members lays them out when its parent places it; then each window
// lays out its children, parents before their children (a window's place and
// size come from its parent's layout).
void TWnd::ReleaseLayout() {
  if (!layoutHeld_) return;
  std::vector<HWND> tree;
  CollectHeldTree(tree);
  // The list holds handles, not pointers, because one layout may destroy a window further down;
  // each is looked up again just before use.
  for (HWND h : tree)
    if (TWnd* w = IsWindow(h) ? WndFromHandle(h) : nullptr) w->LayoutChildren();
}

void TWnd::CollectHeldTree(std::vector<HWND>& tree) {
  layoutHeld_ = false;
  // Added before its children, which gives the parents-first order ReleaseLayout needs.
  tree.push_back(hwnd);
  std::vector<HWND> children;
  WndListChildren(hwnd, children);
  for (HWND c : children)
    if (TWnd* w = WndFromHandle(c)) w->CollectHeldTree(tree);
}

void TWnd::AnswerLayout(TLayoutRecord& rec) {
  if (!LayoutTakesPart(rec.passFlags, align)) return;
  TWndGuard guard(this);
  inLayout = true;
  TRect areaBefore = rec.area;
  // Starting from the desired rectangle, not the actual one, keeps the results of earlier layouts
  // from adding up.
  RECT r = desiredRect;
  LayoutPlace(r, rec, align, gapX, gapY, flowExtent);
  if (WantsFitToContent(align)) {
    // The first placement was a trial that gives r the width to fit the content to. It may already
    // have taken space from the area, which is put back so that the window does not take its band
    // twice.
    rec.area = areaBefore;
    FitToContent(r);
    if (guard.Gone()) return;
    LayoutPlace(r, rec, align, gapX, gapY, flowExtent);
  }
  SetWindowPos(hwnd, nullptr, r.left, r.top, RectWidth(r), RectHeight(r), kMoveFlags);
  if (!guard.Gone()) inLayout = false;
}

void TWnd::FitToContent(RECT&) {}
bool TWnd::WantsFitToContent(uint32_t) { return false; }
void TWnd::GetSizeLimits(TSizeLimits& out) { out = limits; }

bool TWnd::ConstrainBounds(RECT& r) {
  TSizeLimits l;
  GetSizeLimits(l);
  ClampToLimits(r, l, anchor);
  return true;
}

// --- Size and position -------------------------------------------------------

TWnd* TWnd::Outermost() {
  // Shells can be nested. The outermost one holds the place in the parent's layout, so SetBounds,
  // SetSize, SetAlign and SetGaps act on it.
  TWnd* w = this;
  while (w->shellLink) w = w->shellLink;
  return w;
}
TWnd* TWnd::OuterOrSelf() { return shellLink ? shellLink : this; }
TWnd* TWnd::Innermost() {
  TWnd* w = this;
  while (w->wrappedLink) w = w->wrappedLink;
  return w;
}

void TWnd::SetBoundsOwn(const RECT& rect) {
  RECT r = rect;
  if (!ConstrainBounds(r)) return;
  if (RectEqual(r, desiredRect)) return;
  desiredRect = r;
  desiredWidth = RectWidth(r);
  desiredHeight = RectHeight(r);
  // Below a top-level window the parent's layout does the moving, since align and gaps have a say
  // in the result; otherwise the window is moved at once.
  if (topLevelHwnd)
    RequestParentLayout();
  else
    SetWindowPos(hwnd, nullptr, r.left, r.top, desiredWidth, desiredHeight, kMoveFlags);
}

void TWnd::SetSizeOwn(int32_t w, int32_t h) {
  SetBoundsOwn(AnchorResize(desiredRect, w, h, (uint8_t)anchor));
}

void TWnd::SetBounds(const RECT& r) { Outermost()->SetBoundsOwn(r); }
void TWnd::SetBoundsXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
  SetBounds(MakeRectXYWH(x, y, w, h));
}
void TWnd::SetSize(int32_t w, int32_t h) { Outermost()->SetSizeOwn(w, h); }
void TWnd::SetWidth(int32_t w) {
  TWnd* o = Outermost();
  if (w != o->desiredWidth) o->SetSizeOwn(w, o->desiredHeight);
}
void TWnd::SetHeight(int32_t h) {
  TWnd* o = Outermost();
  if (h != o->desiredHeight) o->SetSizeOwn(o->desiredWidth, h);
}

// Works outwards: client size, then the frames of the window and its shells, then the parent's or
// the screen's coordinates. A 200 by 100 client area in a 2 pixel border asks for 204 by 104.
void TWnd::SetClientSize(int32_t w, int32_t h) {
  RECT r = AnchorResize(clientRect, w, h, (uint8_t)anchor);
  AdjustRectByFrame(r, frameNonClient);
  TWnd* o = Outermost();
  HWND to = o->topLevelHwnd ? o->parentHwnd : HWND_DESKTOP;
  MapWindowPoints(hwnd, to, (POINT*)&r, 2);
  SetBounds(r);
}

void TWnd::FitSize(int32_t w, int32_t h) {
  RECT r = MakeSizeRect(w, h);
  AdjustRectByFrame(r, frameNonClient);
  SetSize(RectWidth(r), RectHeight(r));
}

void TWnd::SetSizeLimits(int32_t minWidth, int32_t maxWidth, int32_t minHeight,
                         int32_t maxHeight) {
  limits = {minWidth, maxWidth, minHeight, maxHeight};
  TWnd* o = Outermost();
  // Setting the desired rectangle again applies the new limits. Looser limits do not bring back an
  // earlier size, because the clamped rectangle has replaced it.
  o->SetBoundsOwn(o->desiredRect);
}

void TWnd::SetMinHeight(int32_t h) {
  limits.minHeight = h;
  TWnd* o = Outermost();
  o->SetBoundsOwn(o->desiredRect);
}

void TWnd::SetPadding(const RECT& r) {
  if (RectEqual(r, padding)) return;
  padding = r;
  UpdateClientArea();
}
void TWnd::SetPaddingLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
  SetPadding(MakeRect(l, t, r, b));
}
void TWnd::SetPaddingAll(int32_t n) { SetPadding(MakeRect(n, n, n, n)); }

void TWnd::SetPaddingKeepContent(int32_t l, int32_t t, int32_t r, int32_t b) {
  SetPaddingLTRB(l, t, r, b);
  TWnd* inner = Innermost();
  RECT keep = MakeSizeRect(inner->desiredWidth, inner->desiredHeight);
  // The desired size already includes the window's own frame, so only the shells' insets are
  // added. Content of 100 by 20 in one borderless shell with padding 4, 2, 4, 2 needs 108 by 24.
  inner->AdjustRectByFrame(keep, frameNonClient | frameSkipOwn);
  SetSize(RectWidth(keep), RectHeight(keep));
}

// --- Layout settings ---------------------------------------------------------

void TWnd::SetAlign(uint32_t flags) {
  // A wrapped window is itself alFill inside its shell; its align towards the parent is kept by
  // the outermost shell.
  TWnd* o = Outermost();
  if (flags == o->align) return;
  o->align = flags;
  o->RequestParentLayout();
}

void TWnd::SetGaps(int32_t x, int32_t y) {
  TWnd* o = Outermost();
  if (x == o->gapX && y == o->gapY) return;
  o->gapX = x;
  o->gapY = y;
  o->RequestParentLayout();
}

void TWnd::SetLayoutOrder(int32_t mode) {
  if (mode < 0 || mode >= 3 || mode == layoutOrder) return;
  layoutOrder = mode;
  LayoutChildren();
}

void TWnd::ChildExtent(RECT& out) {
  out = MakeRect(0, 0, 0, 0);
  BroadcastToChildren(TWM_CHILDEXTENT, 0, (LPARAM)&out);
}

void TWnd::ChildExtentSize(RECT& out) {
  ChildExtent(out);
  out = RectSize(out);
}

// --- Frames ------------------------------------------------------------------

static void AddInsets(RECT& sum, const RECT& insets) {
  sum.left += insets.left;
  sum.top += insets.top;
  sum.right += insets.right;
  sum.bottom += insets.bottom;
}

RECT TWnd::NonClientInsets() {
  RECT r = MakeRect(0, 0, 0, 0);
  DWORD s = hwnd ? (DWORD)GetWindowLongW(hwnd, GWL_STYLE) : style;
  DWORD ex = hwnd ? (DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE) : exStyle;
  AdjustWindowRectEx(&r, s, hasMenu, ex);
  return MakeRect(-r.left, -r.top, r.right, r.bottom);
}

// Adds up what lies between the client area and the outside of the outermost shell. The window's
// own padding is inside its client area and not counted; the shells' padding counts in every mode.
void TWnd::FrameInsets(uint32_t mode, RECT& out) {
  out = MakeRect(0, 0, 0, 0);
  if (!(mode & frameSkipOwn) && (mode & frameNonClient)) out = NonClientInsets();
  for (TWnd* s = shellLink; s; s = s->shellLink) {
    AddInsets(out, s->padding);
    if (mode & frameNonClient) AddInsets(out, s->NonClientInsets());
  }
}

void TWnd::AdjustRectByFrame(RECT& r, uint32_t mode) {
  RECT insets;
  FrameInsets(mode, insets);
  ApplyFrame(r, insets, mode, anchor);
}

// --- Shells ------------------------------------------------------------------

TWnd* TWnd::Wrap(uint32_t shellExStyle) {
  // A second call returns the present shell; another layer needs Wrap on the shell itself.
  if (shellLink) return shellLink;
  TWnd_Shell* s = new TWnd_Shell();
  s->CreateStyled("", parentHwnd, childWindowStyle, shellExStyle);
  shellLink = s;
  s->wrappedLink = this;
  s->dialogKeys = dialogKeys;
  s->align = align;
  s->gapX = gapX;
  s->gapY = gapY;
  s->flowExtent = flowExtent;
  s->bgColour = bgColour;
  s->desiredRect = desiredRect;
  s->desiredWidth = desiredWidth;
  s->desiredHeight = desiredHeight;
  s->actualRect = actualRect;
  s->width = width;
  s->height = height;
  s->anchor = anchor;
  s->resultCode = resultCode;
  s->OnChar = OnChar;
  s->OnKeyDown = OnKeyDown;
  s->OnKeyUp = OnKeyUp;
  s->OnKeyCommand = OnKeyCommand;
  s->OnSetCursor = OnSetCursor;
  s->OnShowWindow = OnShowWindow;
  s->Show(visible);
  // The shell takes the window's place among its siblings (layout and Tab order).
  SetWindowPos(s->hwnd, hwnd, desiredRect.left, desiredRect.top, desiredWidth, desiredHeight,
               SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
  // Must follow the placing of the shell, since the two stop being siblings here. The window then
  // fills the shell's inner rectangle, which leaves the shell's padding free around it.
  SetParentWindow(s->hwnd);
  align = alFill;
  RequestParentLayout();
  return s;
}

TWnd* TWnd::WrapPadded(uint32_t shellExStyle, int32_t l, int32_t t, int32_t r, int32_t b) {
  // The outer size stays, so the padding is taken from the content; WrapPaddedKeepContent enlarges
  // the shell instead.
  TWnd* s = Wrap(shellExStyle);
  s->SetPaddingLTRB(l, t, r, b);
  return s;
}

TWnd* TWnd::WrapPaddedKeepContent(uint32_t shellExStyle, int32_t l, int32_t t, int32_t r,
                                  int32_t b) {
  TWnd* s = Wrap(shellExStyle);
  s->SetPaddingKeepContent(l, t, r, b);
  return s;
}

void TWnd_Shell::FitToContent(RECT& r) {
  TWnd* i = Innermost();
  if (i == this) return;
  // r comes in and goes out as the shell's outer rectangle. With padding of 5 all round and no
  // borders, a width of 200 reaches the content as 190, and a content height of 30 goes back as
  // 40.
  i->AdjustRectByFrame(r, frameShrink | frameNonClient);
  i->FitToContent(r);
  i->AdjustRectByFrame(r, frameNonClient);
}

bool TWnd_Shell::WantsFitToContent(uint32_t flags) {
  // Only the outermost shell is placed by the parent's layout, so inner ones decline. The flags
  // passed on are the shell's, as the wrapped window's own align is alFill.
  if (shellLink || !wrappedLink) return false;
  return Innermost()->WantsFitToContent(flags);
}

void TWnd_Shell::GetSizeLimits(TSizeLimits& out) {
  if (shellLink || !wrappedLink) {
    out = limits;
    return;
  }
  TWnd* i = Innermost();
  i->GetSizeLimits(out);
  RECT f;
  i->FrameInsets(frameNonClient, f);
  // A limit of 0 or less means none and must stay so: a frame of 10 added to a maximum of 0 would
  // make a real maximum of 10.
  if (out.minWidth > 0) out.minWidth += f.left + f.right;
  if (out.maxWidth > 0) out.maxWidth += f.left + f.right;
  if (out.minHeight > 0) out.minHeight += f.top + f.bottom;
  if (out.maxHeight > 0) out.maxHeight += f.top + f.bottom;
}
#endif
