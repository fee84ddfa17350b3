// Top-level windows: the modal loop that disables the thread's other main
// windows and restores them, close requests, menu and accelerator commands,
// mnemonic chords, the focus moves and the size limits of the frame.
#include "Wndut_Classes.h"

#ifdef _WIN32

namespace {

struct TIdSearch {
  int32_t id;
  HWND found;
};

BOOL CALLBACK FindById(HWND h, LPARAM p) {
  TIdSearch& s = *(TIdSearch*)p;
  if (GetDlgCtrlID(h) != s.id) return TRUE;
  s.found = h;
  return FALSE;
}

// The descendant of top with a control identifier (the chords name their
// control by it: a window handle does not fit beside the command bits).
HWND DescendantById(HWND top, int32_t id) {
  TIdSearch s = {id, nullptr};
  EnumChildWindows(top, FindById, (LPARAM)&s);
  return s.found;
}

}  // namespace

void TWnd_Main::Create(const std::string& text, HWND owner) {
  CreateStyled(text, owner, mainWindowStyle, 0);
}

TWnd_Main::~TWnd_Main() { EndModal(); }

bool TWnd_Main::PrepareClass(WNDCLASSEXW& wc) {
  wc.style = CS_DBLCLKS;
  return true;
}

void TWnd_Main::GetClassName(std::string& out) { out = "WNDMAIN"; }
void TWnd_Main::GetControlId(int32_t&) {}
void TWnd_Main::GetStyles(uint32_t& s, uint32_t&) { s |= WS_CLIPCHILDREN; }
bool TWnd_Main::InitiallyVisible() { return false; }

// --- Modal loop -----------------------------------------------------------------

void TWnd_Main::BeginModal() {
  if (modal) return;
  previousActive = GetActiveWindow();
  modal = true;
  TWndGuard guard(this);
  Show(true);
  if (guard.Gone()) return;
  TBroadcastArgs disable(TWM_MODALDISABLE, bcThreadWindows);
  disable.excluded = hwnd;
  BroadcastToWindows(disable);
}

int32_t TWnd_Main::ShowModal() {
  TWndGuard guard(this);
  BeginModal();
  if (guard.Gone() || !modal) return guard.Gone() ? 0 : resultCode;
  bool running = true;
  loops_.push_back(&running);
  PumpMessages(running);
  if (guard.Gone()) return 0;
  for (size_t i = 0; i < loops_.size(); ++i)
    if (loops_[i] == &running) loops_.erase(loops_.begin() + (ptrdiff_t)i);
  // A WM_QUIT ended the loop: the other windows get their state back all the same.
  EndModal();
  return resultCode;
}

void TWnd_Main::EndModal() {
  if (!modal) return;
  TWndGuard guard(this);
  TBroadcastArgs enable(TWM_MODALENABLE, bcThreadWindows);
  enable.excluded = hwnd;
  enable.wParam = (WPARAM)disableCount;
  BroadcastToWindows(enable);
  if (guard.Gone()) return;
  HWND reactivate = previousActive;
  previousActive = nullptr;
  if (reactivate && reactivate != hwnd && IsWindow(reactivate))
    SendMessageW(reactivate, TWM_REACTIVATE, 0, 0);
  if (guard.Gone()) return;
  disableCount = 0;
  modal = false;
  for (bool* running : loops_) *running = false;
  loops_.clear();
}

void TWnd_Main::ModalDisable() {
  if (!visible) return;
  if (disableCount == 0) savedEnabled = IsWindowEnabled(hwnd) != FALSE;
  ++disableCount;
  SetEnabled(false);
}

// Nested modal windows re-enable the windows below them one level at a time.
void TWnd_Main::ModalEnable(int32_t level) {
  if (!visible || level >= disableCount) return;
  if (--disableCount == 0) SetEnabled(savedEnabled);
}

// --- Closing -----------------------------------------------------------------------

bool TWnd_Main::CanClose(int32_t code) {
  TWndGuard guard(this);
  if (OnCloseQuery && !OnCloseQuery(this, code)) return false;
  if (guard.Gone()) return false;
  EndModal();
  if (guard.Gone()) return false;
  if (hideOnClose && parentHwnd) {
    Show(false);
    return false;
  }
  if (!parentHwnd) PostQuitMessage(resultCode);
  return true;
}

// A window destroyed while modal (DestroyWindow, its owner going) must not
// leave its loop running and the other windows disabled.
void TWnd_Main::Destroyed() {
  TWndGuard guard(this);
  EndModal();
  if (!guard.Gone()) TWnd_Ctrl::Destroyed();
}

// --- Commands and keys ----------------------------------------------------------------

TRoute TWnd_Main::Command(uint32_t code, uint32_t id, HWND) {
  if (code == 0) return MenuCommand(id);
  if (code == 1) return Accelerator(id);
  return TRoute::passOn;
}

// Without a handler a menu command or an accelerator counts as handled.
TRoute TWnd_Main::Accelerator(uint32_t id) {
  return OnAccelerator ? OnAccelerator(this, id) : TRoute::handled;
}
TRoute TWnd_Main::MenuCommand(uint32_t id) {
  return OnMenuCommand ? OnMenuCommand(this, id) : TRoute::handled;
}

TRoute TWnd_Main::KeyCommand(uint32_t id) {
  if (id & cmdMnemonic) {
    HWND target = DescendantById(hwnd, (int32_t)(id & cmdControlMask));
    bool passOn = !target || SendMessageW(target, TWM_CHORDFIRED, id, 0) != 0;
    return passOn ? TRoute::passOn : TRoute::handled;
  }
  if (id == 10 || id == 11) {
    CanClose(id == 10 ? 0 : 1);
    return TRoute::handled;
  }
  return TWnd_Ctrl::KeyCommand(id);
}

void TWnd_Main::MinMaxInfo(MINMAXINFO& info) {
  RECT r = MakeRect(0, 0, 0, 0);
  AdjustWindowRectEx(&r, (DWORD)GetWindowLongW(hwnd, GWL_STYLE), hasMenu,
                     (DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE));
  int32_t w = RectWidth(r), h = RectHeight(r);
  if (limits.minWidth >= 0) info.ptMinTrackSize.x = limits.minWidth + w;
  if (limits.minHeight >= 0) info.ptMinTrackSize.y = limits.minHeight + h;
  if (limits.maxWidth > 0) info.ptMaxTrackSize.x = limits.maxWidth + w;
  if (limits.maxHeight > 0) info.ptMaxTrackSize.y = limits.maxHeight + h;
}

LRESULT TWnd_Main::HandleMessage(TWndMessage& m, TRoute& route) {
  route = TRoute::handled;
  switch (m.msg) {
    case WM_ACTIVATE:
      // Activation puts the focus on the first tab stop. (Doing so while the
      // window loses the activation would take it straight back.)
      if (LOWORD(m.wParam) != WA_INACTIVE) FocusStep(nullptr, 0, false);
      return 0;
    case WM_SHOWWINDOW: {
      TWndGuard guard(this);
      if (!m.wParam) EndModal();
      if (guard.Gone()) return 0;
      route = TRoute::passOn;
      return TWnd_Ctrl::HandleMessage(m, route);
    }
    case WM_GETMINMAXINFO:
      if (m.lParam) MinMaxInfo(*(MINMAXINFO*)m.lParam);
      return 1;
    case TWM_MODALDISABLE:
      ModalDisable();
      return 0;
    case TWM_MODALENABLE:
      ModalEnable((int32_t)m.wParam);
      return 0;
    case TWM_REACTIVATE:
      Activate();
      return 0;
    case TWM_ENDMODAL:
      resultCode = (int32_t)m.wParam;
      Close();
      return 0;
    case TWM_FOCUSNEXT:
    case TWM_FOCUSPREV:
      FocusStep((HWND)m.wParam, (int32_t)m.lParam, m.msg == TWM_FOCUSPREV);
      return 0;
    case TWM_ADDCHORD:
      SetChord(0, (uint32_t)m.wParam, (const uint32_t*)m.lParam);
      return 0;
    default:
      route = TRoute::passOn;
      return TWnd_Ctrl::HandleMessage(m, route);
  }
}

// --- Placement -------------------------------------------------------------------------

void TWnd_Main::PlaceOnScreen(int32_t x, int32_t y, uint32_t flags) {
  RECT r;
  AlignRect(actualRect, ScreenRect(), x, flags, y, r);
  SetBounds(r);
}

void TWnd_Main::CentreOnScreen() { PlaceOnScreen(0, 0, 0x202); }

void TWnd_Main::SetIcon(HICON icon, int32_t which) { Send(WM_SETICON, (WPARAM)which, (LPARAM)icon); }

void TWnd_Main::Activate() { SetActiveWindow(hwnd); }
#endif
