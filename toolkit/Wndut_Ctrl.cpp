// Wrapped standard controls: the control-colour answer, the subclassed
// control (tab stop, owner-draw and click events, mnemonic chords), the edit
// control and the progress bar.
#include "Wndut_Classes.h"

#ifdef _WIN32
#include <commctrl.h>

#include "Matut.h"
#include "SysLibs.h"

// --- TWnd_Ctrl -------------------------------------------------------------------

LRESULT TWnd_Ctrl::HandleMessage(TWndMessage& m, TRoute& route) {
  if (m.msg != TWM_CTLCOLOR) return TWnd_Child::HandleMessage(m, route);
  route = TRoute::handled;
  return AnswerColours((HDC)m.wParam, bgColour);
}

LRESULT TWnd_Ctrl::AnswerColours(HDC dc, COLORREF back) {
  SetTextColor(dc, font ? font->Colour() : 0);
  SetBkColor(dc, back);
  return (LRESULT)BrushOfColour(back);
}

// --- TWnd_Ctrl_Subclass --------------------------------------------------------------

void TWnd_Ctrl_Subclass::Initialize() {
  TWnd_Ctrl::Initialize();
  SetTabStop(true);
}

// The standard class is used as it is: its procedure is the default one.
bool TWnd_Ctrl_Subclass::PrepareClass(WNDCLASSEXW&) { return false; }

void TWnd_Ctrl_Subclass::GetStyles(uint32_t& s, uint32_t&) { s |= controlStyleBits; }

TRoute TWnd_Ctrl_Subclass::EraseBackground(HDC) { return TRoute::passOn; }
bool TWnd_Ctrl_Subclass::PaintsItself() { return true; }

LRESULT TWnd_Ctrl_Subclass::HandleMessage(TWndMessage& m, TRoute& route) {
  switch (m.msg) {
    case TWM_MEASUREITEM:
      MeasureItem((MEASUREITEMSTRUCT*)m.lParam);
      route = TRoute::handled;
      return 1;
    case TWM_DRAWITEM:
      DrawItem((DRAWITEMSTRUCT*)m.lParam);
      route = TRoute::handled;
      return 1;
    default:
      return TWnd_Ctrl::HandleMessage(m, route);
  }
}

void TWnd_Ctrl_Subclass::DrawItem(DRAWITEMSTRUCT* item) {
  if (OnDrawItem) OnDrawItem(this, item);
}

void TWnd_Ctrl_Subclass::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (OnMeasureItem) OnMeasureItem(this, item);
}

void TWnd_Ctrl_Subclass::RaiseClick() {
  if (OnClick) OnClick(this);
}

void TWnd_Ctrl_Subclass::SetMnemonicChord(const uint32_t* chord) {
  SendToTopLevel(TWM_ADDCHORD, cmdMnemonic | ((uint32_t)controlId & cmdControlMask),
                 (LPARAM)chord);
}

void TWnd_Ctrl_Subclass::SetSecondChord(const uint32_t* chord) {
  SendToTopLevel(TWM_ADDCHORD, cmdSecondChord | ((uint32_t)controlId & cmdControlMask),
                 (LPARAM)chord);
}

bool TWnd_Ctrl_Subclass::IsShown() const {
  for (HWND h = hwnd; h; h = (HWND)GetWindowLongPtrW(h, GWLP_HWNDPARENT)) {
    LONG s = GetWindowLongW(h, GWL_STYLE);
    if (!(s & WS_VISIBLE)) return false;
    if (!(s & WS_CHILD)) return true;
  }
  return false;
}

// --- TWnd_Edit --------------------------------------------------------------------

void TWnd_Edit::GetClassName(std::string& out) { out = "EDIT"; }

void TWnd_Edit::Initialize() {
  TWnd_Ctrl_Subclass::Initialize();
  bgColour = 0xFFFFFF;
  SetMargins(0, 0);
}

LRESULT TWnd_Edit::HandleMessage(TWndMessage& m, TRoute& route) {
  if (m.msg == TWM_COMMAND && HIWORD(m.wParam) == EN_CHANGE) {
    route = TRoute::handled;
    if (OnChange) OnChange(this);
    return 0;
  }
  // A disabled edit looks like the system's: on the button face.
  if (m.msg == TWM_CTLCOLOR && !enabled) {
    route = TRoute::handled;
    return AnswerColours((HDC)m.wParam, GetSysColor(COLOR_BTNFACE));
  }
  return TWnd_Ctrl_Subclass::HandleMessage(m, route);
}

void TWnd_Edit::SetTabWidth(int32_t n) {
  INT stop = n;
  Send(EM_SETTABSTOPS, 1, (LPARAM)&stop);
  Invalidate();
}

void TWnd_Edit::SetMargins(int32_t left, int32_t right) {
  Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
}

// --- TWnd_Progress -------------------------------------------------------------------

// The class comes with the common controls, registered here before the
// first bar is made. comctl32.dll is no known system DLL, so it is taken from
// the system folder at run time rather than through the import table (where
// a copy beside the program would be loaded first).
void TWnd_Progress::GetClassName(std::string& out) {
  static bool registered = false;
  if (!registered) {
    typedef BOOL(WINAPI * TInitCommonControlsEx)(const INITCOMMONCONTROLSEX*);
    TInitCommonControlsEx init =
        (TInitCommonControlsEx)(void*)SysLibProc("comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    registered = init && init(&icc) != FALSE;
  }
  out = PROGRESS_CLASSA;
}

TRoute TWnd_Progress::EraseBackground(HDC dc) {
  RECT clip;
  if (GetClipBox(dc, &clip) == ERROR) clip = clientRect;
  RECT client;
  GetClientRect(hwnd, &client);
  PaintBackground(dc, clip, client);
  return TRoute::handled;
}

// The control's range is 16 bits: large ranges are divided by the scale.
void TWnd_Progress::SetRange(int32_t minimum, int32_t maximum) {
  rangeMin = minimum;
  rangeMax = maximum;
  scale = MulDivRound(maximum, 100, 65535) + 1;
  if (scale < 1) scale = 1;
  Send(PBM_SETRANGE, 0,
       MAKELPARAM(MulDivRound(minimum, 100, scale), MulDivRound(maximum, 100, scale)));
}

void TWnd_Progress::SetPosition(int32_t p) {
  position = p;
  Clamp(position, rangeMin, rangeMax);
  Send(PBM_SETPOS, (WPARAM)MulDivRound(p, 100, scale), 0);
}
#endif
