// Helpers for tests on real toolkit windows (Windows build, run under Wine):
// waiting for conditions while pumping messages the toolkit's way, a
// top-level window that answers the focus moves, pixel reads and key messages.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "Wndut.h"

namespace wndtest {

// Pumps messages (dispatch, then translate unless suppressed) until cond
// holds; false when it still does not after ms milliseconds.
inline bool WaitFor(const std::function<bool()>& cond, DWORD ms = 15000) {
  DWORD start = GetTickCount();
  for (;;) {
    while (PumpOneMessage()) {
      if (cond()) return true;
    }
    if (cond()) return true;
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

inline bool& SentinelSeen() {
  static bool seen = false;
  return seen;
}

inline LRESULT CALLBACK SentinelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) SentinelSeen() = true;
  return DefWindowProcA(h, m, w, l);
}

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

// A plain window, whose procedure is DefWindowProcA: no toolkit object
// behind it. Its class is registered on first use.
inline HWND PlainWindow(HWND parent = nullptr, DWORD style = WS_POPUP, int32_t w = 10, int32_t h = 10) {
  static const char* const kClass = "QvTestPlain";
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    registered = RegisterClassA(&wc) != 0;
  }
  return CreateWindowExA(0, kClass, "", style, 0, 0, w, h, parent, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

// Handles everything posted so far, and what that posts in turn (the
// characters a key message is translated into, posted focus moves).
inline void Drain() {
  static HWND sentinel = nullptr;
  bool& seen = SentinelSeen();
  if (!sentinel) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SentinelProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvTestSentinel";
    RegisterClassA(&wc);
    sentinel = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
  }
  for (int round = 0; round < 3; ++round) {
    seen = false;
    PostMessageA(sentinel, WM_APP, 0, 0);
    WaitFor([&] { return seen; });
  }
}

// A window class that counts the messages its handler sees and can take
// some of them over: handle answers true when it handled the message.
template <class Base>
class TProbe : public Base {
 public:
  std::map<UINT, int> seen;
  std::function<bool(TWndMessage&, TRoute& route, LRESULT& result)> handle;
  int destroyedCalls = 0;

  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override {
    seen[m.msg]++;
    LRESULT result = 0;
    if (handle && handle(m, route, result)) return result;
    return Base::HandleMessage(m, route);
  }
  void Destroyed() override {
    destroyedCalls++;
    Base::Destroyed();
  }
  int Seen(UINT msg) const {
    auto it = seen.find(msg);
    return it == seen.end() ? 0 : it->second;
  }
};

// A standard Win32 control bound to an object the way the toolkit's controls
// are: the class's own procedure paints and erases. Set cls and controlStyle
// before Create.
class TTestControl : public TProbe<TWnd_Child> {
 public:
  std::string cls = "BUTTON";
  uint32_t controlStyle = 0;
  void GetClassName(std::string& out) override { out = cls; }
  bool PrepareClass(WNDCLASSEXW&) override { return false; }
  void GetStyles(uint32_t& s, uint32_t&) override {
    s = WS_CHILD | WS_CLIPSIBLINGS | controlStyle;
  }
  bool PaintsItself() override { return true; }
  TRoute EraseBackground(HDC) override { return TRoute::passOn; }
};

inline TTestControl* NewControl(HWND parent, const char* cls, uint32_t controlStyle,
                                const char* text = "") {
  TTestControl* c = new TTestControl();
  c->cls = cls;
  c->controlStyle = controlStyle;
  c->Create(text, parent);
  return c;
}

// A top-level popup that moves the focus on TWM_FOCUSNEXT / TWM_FOCUSPREV
// and answers key messages of its descendants, as the main windows do.
class TTestTop : public TProbe<TWnd> {
 public:
  // Times the window was deactivated: programs running beside the tests
  // (other test programs on the same display) take the foreground now and
  // then, which takes the focus and clears the held keys.
  int deactivations = 0;

  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override {
    if (m.msg == TWM_FOCUSNEXT || m.msg == TWM_FOCUSPREV) {
      FocusStep((HWND)m.wParam, (int32_t)m.lParam, m.msg == TWM_FOCUSPREV);
      route = TRoute::handled;
      return 0;
    }
    if (m.msg == WM_ACTIVATE && LOWORD(m.wParam) == WA_INACTIVE) deactivations++;
    return TProbe<TWnd>::HandleMessage(m, route);
  }

  // Runs a step that needs the keyboard focus; a step whose window lost the
  // foreground to another program meanwhile is run again (a few times).
  bool Step(const std::function<bool()>& body) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      int before = deactivations;
      SetForegroundWindow(hwnd);
      if (body()) return true;
      if (deactivations == before) return false;
    }
    return false;
  }
};

// A visible top-level popup window with a client area of w x h at (x, y).
inline TTestTop* NewTop(int32_t w, int32_t h, int32_t x = 40, int32_t y = 40) {
  TTestTop* t = new TTestTop();
  t->CreateStyled("test", nullptr, WS_POPUP, 0);
  t->dialogKeys = true;
  t->SetBoundsXYWH(x, y, w, h);
  return t;
}

// A child window of the given size (laid out by its parent).
inline TWnd_Child* NewChild(TWnd* parent, int32_t w = 0, int32_t h = 0, uint32_t align = 0) {
  TWnd_Child* c = WndNew<TWnd_Child>("", parent->Handle());
  c->SetAlign(align);
  c->SetSize(w, h);
  return c;
}

// The window's rectangle in its parent's client coordinates.
// The system's message font, as the system tells it (the toolkit's default).
inline LOGFONTW SystemMessageFont() {
  NONCLIENTMETRICSW m = {};
  m.cbSize = sizeof m;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
  return m.lfMessageFont;
}
inline std::string SystemMessageFace() {
  const LOGFONTW lf = SystemMessageFont();
  std::string face;
  for (const wchar_t* p = lf.lfFaceName; *p; ++p) face += (char)*p;  // the system's names are ASCII
  return face;
}

inline RECT RectInParent(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(h), (POINT*)&r, 2);
  return r;
}

// lParam of a key message: repeat count 1, the scan code of the key, bit 29
// for Alt held, bits 30 and 31 for a release.
inline LPARAM KeyData(UINT vk, bool up, bool alt = false) {
  LPARAM l = 1 | ((LPARAM)MapVirtualKeyA(vk, 0) << 16);
  if (alt) l |= (LPARAM)1 << 29;
  if (up) l |= (LPARAM)3 << 30;
  return l;
}

// Posts a key press (and with release, the release) to a window.
inline void PostKey(HWND h, UINT vk, bool release = true) {
  PostMessageA(h, WM_KEYDOWN, vk, KeyData(vk, false));
  if (release) PostMessageA(h, WM_KEYUP, vk, KeyData(vk, true));
}

// The colour of a pixel as the window painted it (client coordinates).
inline COLORREF PixelAt(HWND h, int32_t x, int32_t y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

}  // namespace wndtest
#endif
