// Helpers for tests of the toolkit's controls and main windows under Wine:
// a script of steps run from a timer while a modal loop pumps, runs that are
// repeated when another program took the foreground meanwhile, and the
// input a person gives (clicks, keys, Alt chords) as posted messages.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "WndTest.h"
#include "Wndut_Classes.h"

namespace ctrltest {

using wndtest::Drain;
using wndtest::KeyData;
using wndtest::PostKey;
using wndtest::WaitFor;

// How often the program lost the foreground to another one (test programs
// running beside this one on the same display).
inline int& AppDeactivations() {
  static int n = 0;
  return n;
}

inline LRESULT CALLBACK WatcherProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ACTIVATEAPP && !w) AppDeactivations()++;
  return DefWindowProcA(h, m, w, l);
}

// A hidden top-level window that counts the program's deactivations.
inline void WatchActivation() {
  static HWND watcher = nullptr;
  if (watcher) return;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WatcherProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvTestActivationWatch";
  RegisterClassA(&wc);
  watcher = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr,
                            nullptr, wc.hInstance, nullptr);
}

// Runs body until it answers true; a run that failed while another program
// took the foreground is repeated (a few times). False when a calm run failed.
inline bool Calm(const std::function<bool()>& body, int attempts = 6) {
  WatchActivation();
  for (int i = 0; i < attempts; ++i) {
    int before = AppDeactivations();
    if (body() && AppDeactivations() == before) return true;
    if (AppDeactivations() == before) return false;
    Drain();
  }
  return false;
}

// Collects the checks of one run, so that a disturbed run can be repeated
// before anything is reported.
struct TChecks {
  bool ok = true;
  std::string failed;
  bool operator()(bool cond, const std::string& what) {
    if (!cond) {
      ok = false;
      failed += what + "; ";
    }
    return cond;
  }
};

// A main window whose deactivations by other programs are counted too.
template <class Base>
class TWatched : public Base {
 public:
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override {
    if (m.msg == WM_ACTIVATEAPP && !m.wParam) AppDeactivations()++;
    return Base::HandleMessage(m, route);
  }
};

// Steps run from a thread timer while some loop pumps messages (a modal
// loop, WaitFor): each step waits for its condition, then acts. A step may
// itself run a modal loop; the steps after it go on inside that loop. When
// the script does not finish in time, onTimeout is called (it should end the
// loops, e.g. EndModal on the windows).
class TScript {
 public:
  struct TStep {
    std::function<bool()> ready;
    std::function<void()> act;
  };

  ~TScript() { Stop(); }

  // A step that acts when ready holds (null: at once).
  TScript& When(std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(ready), std::move(act)});
    return *this;
  }
  TScript& Then(std::function<void()> act) { return When(nullptr, std::move(act)); }

  void Start(DWORD timeoutMs = 20000) {
    Stop();
    next_ = 0;
    timedOut_ = false;
    start_ = GetTickCount();
    timeout_ = timeoutMs;
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 10, &TScript::Tick);
  }
  void Stop() {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
    if (Current() == this) Current() = nullptr;
  }
  bool Done() const { return next_ >= steps_.size(); }
  bool TimedOut() const { return timedOut_; }
  size_t StepsRun() const { return next_; }

  std::function<void()> onTimeout;

 private:
  static TScript*& Current() {
    static TScript* s = nullptr;
    return s;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TScript* s = Current();
    if (s) s->Advance();
  }
  void Advance() {
    if (Done()) {
      Stop();
      return;
    }
    if (GetTickCount() - start_ > timeout_) {
      timedOut_ = true;
      Stop();
      if (onTimeout) onTimeout();
      return;
    }
    const TStep& s = steps_[next_];
    if (s.ready && !s.ready()) return;
    std::function<void()> act = s.act;
    ++next_;  // before acting: the act may pump (and tick) itself
    if (act) act();
  }

  std::vector<TStep> steps_;
  size_t next_ = 0;
  bool timedOut_ = false;
  DWORD start_ = 0;
  DWORD timeout_ = 0;
  UINT_PTR timer_ = 0;
};

// Alt plus a character key, as the keyboard sends it to the focused window.
inline void PostAltChord(HWND h, UINT vk) {
  PostMessageA(h, WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, false, true));
  PostMessageA(h, WM_SYSKEYDOWN, vk, KeyData(vk, false, true));
  PostMessageA(h, WM_SYSKEYUP, vk, KeyData(vk, true, true));
  PostMessageA(h, WM_KEYUP, VK_MENU, KeyData(VK_MENU, true));
}

// A left click at (x, y) of the client area.
inline void PostClick(HWND h, int x, int y) {
  LPARAM at = MAKELPARAM(x, y);
  PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(h, WM_LBUTTONUP, 0, at);
}

// A character typed into a window (WM_CHAR only: no key state involved).
inline void PostChars(HWND h, const std::string& text) {
  for (unsigned char c : text) PostMessageA(h, WM_CHAR, c, 1);
}

inline bool Enabled(TWnd* w) { return IsWindowEnabled(w->Handle()) != FALSE; }
inline bool Visible(TWnd* w) { return IsWindowVisible(w->Handle()) != FALSE; }

}  // namespace ctrltest
#endif
