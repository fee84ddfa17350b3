// TWnd: the route of every message (pre-processing, reflection, the handler,
// the default procedure) and the handler of TWnd itself.
#include "Wndut.h"
#include "Wndut_Private.h"

#ifdef _WIN32
#include <windowsx.h>

namespace {

const UINT kCtlColorLegacy = 0x19;  // WM_CTLCOLOR of 16-bit Windows

// Character messages are left out, so Reflect does not forward them to the top-level window.
bool IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

// Client coordinates are signed: left of or above a window on a second
// monitor they are negative.
int32_t LowX(LPARAM l) { return GET_X_LPARAM(l); }
int32_t HighY(LPARAM l) { return GET_Y_LPARAM(l); }

}  // namespace

LRESULT TWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  TWndGuard guard(this);
  PreProcess(msg, wParam, lParam);
  if (guard.Gone()) return 0;

  TRoute route = TRoute::passOn;
  LRESULT result = 0;
  int32_t* answerSlot = nullptr;
  if (msg == TWM_REFLECT && lParam) {
    TReflectRecord* carried = (TReflectRecord*)lParam;
    msg = carried->code;
    wParam = carried->wParam;
    lParam = carried->lParam;
    answerSlot = &carried->passOn;
  }

  TReflectRecord rec;
  if (Reflect(msg, wParam, lParam, rec)) {
    result = SendMessageW(rec.target, TWM_REFLECT, rec.code, (LPARAM)&rec);
    route = rec.passOn != 0 ? TRoute::passOn : TRoute::handled;
    if (guard.Gone()) {
      if (answerSlot) *answerSlot = route == TRoute::passOn ? -1 : 0;
      return result;
    }
  }
  if (route == TRoute::passOn) {
    TWndMessage m = {msg, wParam, lParam};
    result = HandleMessage(m, route);
    if (guard.Gone()) {
      if (answerSlot) *answerSlot = route == TRoute::passOn ? -1 : 0;
      return result;
    }
  }
  if (answerSlot) *answerSlot = route == TRoute::passOn ? -1 : 0;
  if (route == TRoute::passOn) result = CallDefault(msg, wParam, lParam);
  return result;
}

// Brings the object's state up to date before any event sees the message, so OnFocusGained, for
// example, finds focused already true. It cannot stop a message.
void TWnd::PreProcess(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      Destroyed();
      break;
    case WM_NCDESTROY:
      // The last message of the window: its properties go with it.
      windowDestroyed = true;
      WndRemoveProps(hwnd);
      // Nothing may touch members after this. Dispatch finds its guard gone and returns 0.
      if (shellFreesItself_) delete this;
      break;
    case WM_ACTIVATE:
      Activated(LOWORD(wParam), (HWND)lParam);
      break;
    case WM_SETFOCUS:
      focused = true;
      lostFocusByDisable_ = false;
      break;
    case WM_KILLFOCUS:
      focused = false;
      // The release of a key still held goes to another window, so the key would otherwise stay
      // marked as down.
      KeyStateClear(WndKeyState());
      // Win32 takes the focus away before it reports the disabling.
      lostFocusByDisable_ = hwnd && !IsWindowEnabled(hwnd);
      break;
    case WM_ENABLE:
      if ((wParam != 0) != enabled) {
        enabled = wParam != 0;
        EnabledChanged();
      }
      break;
    case WM_SHOWWINDOW:
      if ((wParam != 0) != visible) {
        visible = wParam != 0;
        VisibilityChanged();
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (lParam) WindowPosChanged(*(const WINDOWPOS*)lParam);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      KeyStateUpdate(WndKeyState(), (uint32_t)wParam, (uint32_t)lParam);
      // Must follow the key state update, since the match is made against the keys now down.
      // Reflect reads the flag to keep a key matched here from going to the top-level window.
      ownChordMatched = ChordFind(WndKeyState(), chords[1], 0) != 0;
      break;
    case WM_MOUSELEAVE:
      MouseLeft();
      break;
    case TWM_LAYOUT:
      if (lParam) AnswerLayout(*(TLayoutRecord*)lParam);
      break;
    case TWM_RELAYOUT:
      LayoutChildren();
      break;
    case TWM_CHILDEXTENT:
      if (lParam) {
        RECT& r = *(RECT*)lParam;
        // An all-zero rectangle means nothing collected yet. The first window replaces it, say
        // with 10,10,50,30, and one at 60,10,90,30 then extends it to 10,10,90,30.
        r = RectIsZero(r) ? actualRect : RectUnion(r, actualRect);
      }
      break;
    case TWM_MEASUREFLOW:
      if (lParam) LayoutMeasureFlow(*(TLayoutRecord*)lParam, align, flowExtent);
      break;
    case TWM_SETALIGN:
      if ((uint32_t)wParam != align) {
        align = (uint32_t)wParam;
        RequestParentLayout();
      }
      break;
    case TWM_GROUPSPACING:
      if (lParam) {
        TGroupSpacing& s = *(TGroupSpacing*)lParam;
        // The flag is cleared in the sender's record, so only the first receiver gets no gap. With
        // x = 6, three windows given the same record get gapX 0, 6 and 6.
        if (s.first) {
          gapX = gapY = 0;
          s.first = 0;
        } else {
          gapX = s.x;
          gapY = s.y;
        }
      }
      break;
    case TWM_FONTCHANGED:
      if (followsParentFont && font) font->SetFromHandle((HFONT)wParam);
      break;
    default:
      break;
  }
}

// Only picks the code and target and fills rec; Dispatch does the sending. On false, rec is left
// unfilled.
bool TWnd::Reflect(UINT msg, WPARAM wParam, LPARAM lParam, TReflectRecord& rec) {
  UINT code = 0;
  HWND target = nullptr;
  if (msg == kCtlColorLegacy || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)) {
    code = TWM_CTLCOLOR;
    target = (HWND)lParam;
  } else if (msg == WM_SETCURSOR) {
    // Win32 also sends this to parents of the window under the cursor, named in wParam. That
    // window gets the first say, and its own handle in wParam passes the test in HandleMessage.
    if ((HWND)wParam != hwnd) {
      code = TWM_SETCURSOR;
      target = (HWND)wParam;
    }
  } else if (msg == WM_DRAWITEM) {
    // wParam is 0 for a menu, which has no control to reflect to.
    if (wParam && lParam) {
      code = TWM_DRAWITEM;
      target = ((const DRAWITEMSTRUCT*)lParam)->hwndItem;
    }
  } else if (msg == WM_MEASUREITEM) {
    if (wParam) {
      code = TWM_MEASUREITEM;
      // MEASUREITEMSTRUCT carries no window handle, so the control is looked up by its id.
      target = GetDlgItem(hwnd, (int)wParam);
    }
  } else if (IsKeyMessage(msg) || msg == TWM_KEY) {
    // A window that receives TWM_KEY forwards it again if it has a topLevelHwnd itself.
    if (!ownChordMatched && topLevelHwnd) {
      code = TWM_KEY;
      target = topLevelHwnd;
    }
  } else if (msg == WM_COMMAND) {
    // lParam is 0 for menu and accelerator commands, which stay with this window's Command.
    if (lParam && (HWND)lParam != hwnd) {
      code = TWM_COMMAND;
      target = (HWND)lParam;
    }
  }
  if (!code || !target) return false;
  rec.code = code;
  rec.wParam = wParam;
  rec.lParam = lParam;
  rec.target = target;
  rec.source = hwnd;
  rec.passOn = -1;
  rec.parent = parentHwnd;
  rec.topLevel = topLevelHwnd;
  rec.ownChordMatched = ownChordMatched;
  return true;
}

// Dispatch passes route in as passOn, so a case that only fires an event still lets the default
// procedure run.
LRESULT TWnd::HandleMessage(TWndMessage& m, TRoute& route) {
  LRESULT result = 0;
  switch (m.msg) {
    case WM_MOVE:
      if (OnMove) OnMove(this, m);
      break;
    case WM_SIZE:
      if (OnSize) OnSize(this, m);
      break;
    case WM_SETFOCUS:
      if (OnFocusGained) OnFocusGained(this, (HWND)m.wParam);
      break;
    case WM_KILLFOCUS:
      if (OnFocusLost) OnFocusLost(this, (HWND)m.wParam);
      break;
    case WM_PAINT:
      route = Paint();
      break;
    case WM_CLOSE:
      route = CanClose(resultCode) ? TRoute::passOn : TRoute::handled;
      break;
    case WM_ERASEBKGND:
      route = EraseBackground((HDC)m.wParam);
      // Tells Win32 the background is done, though EraseBackground only notes it for Paint.
      result = 1;
      break;
    case WM_SHOWWINDOW:
      if (OnShowWindow) OnShowWindow(this, m.wParam != 0);
      break;
    case WM_SETCURSOR:
    case TWM_SETCURSOR:
      if ((HWND)m.wParam == hwnd && OnSetCursor) {
        route = OnSetCursor(this, LOWORD(m.lParam), HIWORD(m.lParam));
        result = route == TRoute::handled;
      }
      break;
    case WM_DISPLAYCHANGE:
      DisplayChanged();
      break;
    case WM_NCHITTEST:
      // The default runs first so that OnHitTest can start from its answer. The route is then
      // handled, which keeps Dispatch from calling the default again.
      result = CallDefault(m.msg, m.wParam, m.lParam);
      if (OnHitTest) result = OnHitTest(this, LowX(m.lParam), result, HighY(m.lParam));
      lastHitTest = result;
      route = TRoute::handled;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: {
      TKeyEvent& ev = (m.msg == WM_CHAR || m.msg == WM_SYSCHAR) ? OnChar : OnKeyDown;
      TWndGuard guard(this);
      TRoute own = ev ? ev(this, (uint32_t)m.wParam, (uint32_t)m.lParam) : TRoute::passOn;
      if (guard.Gone()) {
        route = TRoute::handled;
        break;
      }
      // The window's own event comes first, and the chord table runs only if the event passes the
      // key on.
      route = own == TRoute::passOn ? RunChordTable(0) : TRoute::handled;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (OnKeyUp) route = OnKeyUp(this, (uint32_t)m.wParam, (uint32_t)m.lParam);
      break;
    case WM_COMMAND:
      route = Command(HIWORD(m.wParam), LOWORD(m.wParam), (HWND)m.lParam);
      break;
    case WM_TIMER:
      Timer();
      break;
    case WM_MOUSEMOVE: {
      // TrackMouse can fire the enter or leave event, whose handler may delete this object before
      // OnMouseMove is read.
      TWndGuard guard(this);
      TrackMouse(LowX(m.lParam), HighY(m.lParam));
      if (!guard.Gone() && OnMouseMove)
        OnMouseMove(this, LowX(m.lParam), HighY(m.lParam), (uint32_t)m.wParam);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (OnMouseDown)
        OnMouseDown(this, LowX(m.lParam), HighY(m.lParam), (uint32_t)m.wParam,
                    m.msg == WM_LBUTTONDOWN ? 0 : 1);
      break;
    case WM_QUERYNEWPALETTE:
      PaletteQuery();
      break;
    case TWM_KEY:
      // Runs before the sending window's own key events, and answering handled keeps the key from
      // them.
      if (dialogKeys) route = RunChordTable(0);
      break;
    case TWM_FOCUSSEARCH:
      if (m.lParam) {
        TFocusSearch& rec = *(TFocusSearch*)m.lParam;
        // A search with a group visits windows of that groupId whatever their tabStop; group 0
        // goes by tabStop alone.
        bool takesPart = rec.group ? rec.group == groupId : tabStop;
        if (takesPart) FocusSearchVisit(rec, hwnd);
      }
      break;
    default:
      break;
  }
  return result;
}
#endif
