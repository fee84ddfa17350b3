// Groups: a panel that takes the size of its members, and the lined-up group
// that gives its members one alignment and a fixed spacing.
#include "Wndut_Classes.h"
#include "Wndut_Private.h"

#ifdef _WIN32

// --- TWnd_ChildGroup ----------------------------------------------------------

bool TWnd_ChildGroup::WantsFitToContent(uint32_t) { return true; }

// The group takes the layout's rectangle at once, so its members are laid
// out in that size, then answers the size of their union.
void TWnd_ChildGroup::FitToContent(RECT& r) {
  TWndGuard guard(this);
  SetWindowPos(hwnd, nullptr, r.left, r.top, RectWidth(r), RectHeight(r), kMoveFlags);
  if (guard.Gone()) return;
  AdjustedExtent(r);
}

void TWnd_ChildGroup::AdjustExtent(int32_t&, int32_t&) {}
void TWnd_ChildGroup::ChildAdded(TWnd*) {}

void TWnd_ChildGroup::AddChild(TWnd* child) {
  if (!child) return;
  TWnd* outer = child->Outermost();
  if (outer->parentHwnd != hwnd) {
    // Moved in from elsewhere: last among the members (SetParent puts it
    // first), so that the members line up in the order they were added.
    outer->SetParentWindow(hwnd);
    SetWindowPos(outer->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  ChildAdded(outer);
  Refit();
}

void TWnd_ChildGroup::Refit() {
  RECT r;
  AdjustedExtent(r);
  FitSize(RectWidth(r), RectHeight(r));
}

void TWnd_ChildGroup::AdjustedExtent(RECT& out) {
  ChildExtentSize(out);
  int32_t w = RectWidth(out), h = RectHeight(out);
  AdjustExtent(w, h);
  out = MakeSizeRect(w, h);
}

// --- TWnd_ChildGroup_Align ------------------------------------------------------

void TWnd_ChildGroup_Align::Initialize() {
  TWnd_ChildGroup::Initialize();
  groupFlags = groupAlignDefault;
  spacing = 0;
}

void TWnd_ChildGroup_Align::ChildAdded(TWnd* child) {
  if (child) child->align = groupFlags;
  RespaceChildren();
}

void TWnd_ChildGroup_Align::SetSpacing(int32_t n) {
  spacing = n;
  RespaceChildren();
}

void TWnd_ChildGroup_Align::SetGroupFlags(uint32_t flags) {
  groupFlags = flags;
  BroadcastToChildren(TWM_SETALIGN, flags, 0);
}

// The first member reached sits flush at the group's edge; every further one
// keeps the spacing from its neighbour on the axis the members line up on.
void TWnd_ChildGroup_Align::RespaceChildren() {
  TGroupSpacing rec;
  rec.first = 1;
  rec.x = (groupFlags & groupHorzBits) ? spacing : 0;
  rec.y = (groupFlags & groupVertBits) ? spacing : 0;
  TWndGuard guard(this);
  BroadcastToChildren(TWM_GROUPSPACING, 0, (LPARAM)&rec);
  if (!guard.Gone()) LayoutChildren();
}

// On the axis the members do not line up on, the group keeps its own size.
void TWnd_ChildGroup_Align::AdjustExtent(int32_t& w, int32_t& h) {
  if (!(groupFlags & groupExtentBits)) return;
  TWnd* outer = Outermost();
  if (!(groupFlags & groupVertBits)) h = outer->desiredHeight;
  if (!(groupFlags & groupHorzBits)) w = outer->desiredWidth;
}
#endif
