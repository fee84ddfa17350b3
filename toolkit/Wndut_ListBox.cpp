// List boxes: item texts (kept by the hidden companion for owner-drawn
// lists), selection, item heights asked of the owner, and the toggle query
// that can keep an item from changing its selection.
#include "Wndut_Classes.h"

#ifdef _WIN32
#include <algorithm>
#include <vector>

#include "TextCodec.h"

namespace {
const uint32_t kOwnerDrawBits = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
}

void TWnd_ListBox::GetClassName(std::string& out) { out = "LISTBOX"; }

void TWnd_ListBox::GetStyles(uint32_t& s, uint32_t& ex) {
  TWnd_Ctrl_Subclass_Shadow::GetStyles(s, ex);
  // Without LBS_NOTIFY the list box would not send LBN_SELCHANGE, on which RaiseClick depends.
  s |= LBS_NOTIFY;
}

void TWnd_ListBox::Initialize() {
  TWnd_Ctrl_Subclass_Shadow::Initialize();
  if (style & LBS_OWNERDRAWVARIABLE) {
    AddString("x");
    AddString("x");
    Clear();
  }
  if ((style & kOwnerDrawBits) && hwnd) {
    // Owner-drawn lists keep no texts of their own: a hidden list of the same
    // kind keeps them.
    companion = CreateWindowExW(0, L"LISTBOX", L"", style & ~kOwnerDrawBits, 0, 0, 0, 0, hwnd,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  bgColour = 0xFFFFFF;
}

// The companion is read with the list's own indexes, so the two must stay in step: whatever adds
// or removes items has to change both, as AddString and Clear do.
HWND TWnd_ListBox::TextStore() const { return companion ? companion : hwnd; }

int32_t TWnd_ListBox::Count() { return (int32_t)Send(LB_GETCOUNT, 0, 0); }

// An item's text that is not UTF-8 (one stored by an earlier version, shown
// as Windows-1252) is kept as given too, in the item's data of the text
// store: callers find their records by the item's text, which must come
// back exactly as it went in.
int32_t TWnd_ListBox::AddString(const std::string& text) {
  const std::wstring wide = TxtWide(text);
  LRESULT stored = companion ? SendMessageW(companion, LB_ADDSTRING, 0, (LPARAM)wide.c_str()) : -1;
  const int32_t at = (int32_t)Send(LB_ADDSTRING, 0, (LPARAM)wide.c_str());
  if (!companion) stored = at;
  if (stored >= 0 && !TxtIsUtf8(text)) {
    keptTexts_.push_back(std::unique_ptr<std::string>(new std::string(text)));
    SendMessageW(TextStore(), LB_SETITEMDATA, (WPARAM)stored, (LPARAM)keptTexts_.back().get());
  }
  return at;
}

void TWnd_ListBox::Clear() {
  if (companion) SendMessageW(companion, LB_RESETCONTENT, 0, 0);
  Send(LB_RESETCONTENT, 0, 0);
  keptTexts_.clear();
}

void TWnd_ListBox::ItemText(int32_t index, std::string& out) {
  out.clear();
  HWND store = TextStore();
  if (!keptTexts_.empty()) {
    const auto* kept = (const std::string*)SendMessageW(store, LB_GETITEMDATA, (WPARAM)index, 0);
    for (const auto& k : keptTexts_)
      if (k.get() == kept) {
        out = *k;
        return;
      }
  }
  LRESULT n = SendMessageW(store, LB_GETTEXTLEN, (WPARAM)index, 0);
  if (n <= 0) return;
  std::vector<wchar_t> buf((size_t)n + 1, 0);
  LRESULT got = SendMessageW(store, LB_GETTEXT, (WPARAM)index, (LPARAM)buf.data());
  if (got <= 0) return;
  out = TxtUtf8(buf.data(), (size_t)std::min<LRESULT>(got, n));
}

int32_t TWnd_ListBox::SelectedIndex() { return (int32_t)Send(LB_GETCURSEL, 0, 0); }

void TWnd_ListBox::SelectedText(std::string& out) { ItemText(SelectedIndex(), out); }

bool TWnd_ListBox::IsSelected(int32_t index) { return Send(LB_GETSEL, (WPARAM)index, 0) > 0; }

void TWnd_ListBox::Select(int32_t index, bool on) {
  // LB_SETSEL takes the state first and the index second, and an index of -1 stands for all items,
  // which SelectAll uses. LB_SETCURSEL takes the index alone.
  if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
    Send(LB_SETSEL, on ? TRUE : FALSE, (LPARAM)index);
  else
    Send(LB_SETCURSEL, (WPARAM)index, 0);
}

void TWnd_ListBox::SelectAll(bool on) { Select(-1, on); }
void TWnd_ListBox::SelectIndex(int32_t index) { Select(index, true); }

int32_t TWnd_ListBox::CaretIndex() { return (int32_t)Send(LB_GETCARETINDEX, 0, 0); }

void TWnd_ListBox::ItemRect(int32_t index, RECT& out) {
  out = MakeRect(0, 0, 0, 0);
  Send(LB_GETITEMRECT, (WPARAM)index, (LPARAM)&out);
}

void TWnd_ListBox::SetItemHeight(int32_t index, int32_t height) {
  // Only a variable-height list has a height for each item; otherwise the index must be 0 and the
  // height counts for all items.
  WPARAM at = (style & LBS_OWNERDRAWVARIABLE) ? (WPARAM)index : 0;
  Send(LB_SETITEMHEIGHT, at, MAKELPARAM(height, 0));
}

int32_t TWnd_ListBox::ItemFromPoint(LPARAM point) {
  return (int32_t)Send(LB_ITEMFROMPOINT, 0, point);
}

void TWnd_ListBox::ItemTextSize(int32_t index, SIZE& out) {
  out.cx = out.cy = 0;
  std::string text;
  ItemText(index, text);
  TWndDC dc(*this);
  if (dc.Handle()) MeasureString(text, dc.Handle(), out);
}

int32_t TWnd_ListBox::WidestItemWidth() {
  int32_t widest = 0;
  for (int32_t i = 0, n = Count(); i < n; ++i) {
    SIZE s;
    ItemTextSize(i, s);
    widest = std::max<int32_t>(widest, s.cx);
  }
  return widest;
}

void TWnd_ListBox::SetHorizontalExtent(int32_t w) { Send(LB_SETHORIZONTALEXTENT, (WPARAM)w, 0); }

void TWnd_ListBox::UpdateItemHeights() {
  if (!OnItemHeight) return;
  bool variable = (style & LBS_OWNERDRAWVARIABLE) != 0;
  // With one height for all, only item 0 is asked about, even in an empty list.
  int32_t n = variable ? Count() : 1;
  if (n <= 0) return;
  TWndGuard guard(this);
  TWndDC dc(*this);
  for (int32_t i = 0; i < n; ++i) {
    RECT r;
    ItemRect(i, r);
    int32_t h = OnItemHeight(this, i, dc.Handle(), r);
    // The handler may have destroyed the window, so the guard is asked before the height is set.
    if (guard.Gone()) return;
    SetItemHeight(i, h);
  }
}

// Below the last item the list box acts on the last item: that is the one
// asked about (none in an empty list).
int32_t TWnd_ListBox::ItemUnderClick(LPARAM point) {
  int32_t hit = ItemFromPoint(point);
  // A high word of 0 means the result is the plain index. Otherwise the low word names the nearest
  // item: below five items the result is 0x10004, and item 4 is asked about.
  if (HIWORD(hit) == 0) return hit;
  return Count() > 0 ? (int32_t)LOWORD(hit) : -1;
}

bool TWnd_ListBox::ToggleAllowed(int32_t index) {
  // No item and no handler both count as allowed, so the list box then behaves as usual.
  return index < 0 || !OnToggleQuery || OnToggleQuery(this, index);
}

LRESULT TWnd_ListBox::HandleMessage(TWndMessage& m, TRoute& route) {
  TWndGuard guard(this);
  switch (m.msg) {
    case WM_SIZE:
      UpdateItemHeights();
      break;
    case WM_KEYDOWN:
      // A handled key or click does not reach the list box, so the item keeps its state.
      if (m.wParam == VK_SPACE && !ToggleAllowed(CaretIndex())) route = TRoute::handled;
      break;
    case WM_LBUTTONDOWN:
      if (!ToggleAllowed(ItemUnderClick(m.lParam))) route = TRoute::handled;
      break;
    case TWM_COMMAND:
      if (HIWORD(m.wParam) == LBN_SELCHANGE) {
        // The route is set before RaiseClick, whose handler may destroy the window; no member is
        // read afterwards.
        route = TRoute::handled;
        RaiseClick();
        return 0;
      }
      break;
    default:
      break;
  }
  if (guard.Gone() || route == TRoute::handled) return 0;
  return TWnd_Ctrl_Subclass_Shadow::HandleMessage(m, route);
}
#endif
