// Keyboard and focus: running a chord table, the built-in key commands (Tab,
// arrows), the focus search and moving the focus off a disabled or hidden window.
#include "Wndut.h"
#include "Wndut_Private.h"

void FocusSearchVisit(TFocusSearch& rec, void* window) {
  bool isCurrent = window == rec.current;
  if (!rec.backward) {
    if (isCurrent) {
      rec.armed = 1;
    } else if (rec.armed) {
      rec.found = window;
      rec.armed = 0;
    }
  } else {
    if (isCurrent) {
      if (rec.found) rec.armed = 0;
    } else if (rec.armed) {
      rec.found = window;
    }
  }
}

#ifdef _WIN32

// Every identifier bound to the held keys, in table order, until one is
// handled. A handled key is not translated into characters and the key
// state starts afresh.
TRoute TWnd::RunChordTable(int32_t table) {
  if (table < 0 || table > 1) return TRoute::passOn;
  TWndGuard guard(this);
  TKeyState* keys = WndKeyState();
  TRoute route = TRoute::passOn;
  uint32_t id = 0;
  // A table holds fewer entries than values, which bounds the walk.
  for (int32_t n = 0; n < chordTableValues && chords[table]; ++n) {
    id = ChordFind(keys, chords[table], id);
    if (!id) break;
    route = KeyCommand(id);
    if (guard.Gone() || route == TRoute::handled) break;
  }
  g_suppressNextTranslation = route == TRoute::handled;
  if (route == TRoute::handled) KeyStateClear(keys);
  return route;
}

TRoute TWnd::KeyCommand(uint32_t id) {
  HWND target = topLevelHwnd ? topLevelHwnd : hwnd;
  switch (id) {
    case cmdTab:
      if (focused) PostMessageW(target, TWM_FOCUSNEXT, (WPARAM)hwnd, 0);
      return TRoute::handled;
    case cmdLeft:
    case cmdUp:
      if (focused) PostMessageW(target, TWM_FOCUSPREV, (WPARAM)hwnd, groupId);
      return TRoute::handled;
    case cmdRight:
    case cmdDown:
      if (focused) PostMessageW(target, TWM_FOCUSNEXT, (WPARAM)hwnd, groupId);
      return TRoute::handled;
    default:
      return OnKeyCommand ? OnKeyCommand(this, id) : TRoute::passOn;
  }
}

void TWnd::FocusStep(HWND current, int32_t group, bool backward) {
  TFocusSearch rec = {1, (uint8_t)(backward ? 1 : 0), current, nullptr, group};
  TBroadcastArgs search(TWM_FOCUSSEARCH, bcVisibleOnly | bcEnabledOnly);
  search.start = hwnd;
  search.lParam = (LPARAM)&rec;
  BroadcastToWindows(search);
  if (rec.found) SetFocus((HWND)rec.found);
}

void TWnd::MoveFocusOn() {
  HWND target = topLevelHwnd ? topLevelHwnd : hwnd;
  PostMessageW(target, TWM_FOCUSNEXT, (WPARAM)hwnd, 0);
}

void TWnd::EnabledChanged() {
  bool hadFocus = focused || lostFocusByDisable_;
  lostFocusByDisable_ = false;
  if (!enabled && hadFocus) MoveFocusOn();
}

void TWnd::VisibilityChanged() {
  if (!visible && focused) MoveFocusOn();
}
#endif
