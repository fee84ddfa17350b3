// TWnd: unit state, construction and destruction, the window procedure,
// messaging helpers, state operations, the message pumps and broadcasts.
#include "Wndut.h"
#include "Wndut_Private.h"

#ifdef _WIN32
#include <unordered_map>
#include <vector>

#include "TextCodec.h"

namespace {

const wchar_t* const kObjProp = L"QUAVPROP_OBJ";
const wchar_t* const kFontProp = L"QUAVPROP_FNT";
const int32_t kFirstControlId = 119;

// Process-wide state, made on first use and released at process end. The
// window properties go by their names: Win32 counts the references of the
// atom behind a named property and deletes it with the last one, so the
// toolkit leaves no global atom behind.
struct TWndUnit {
  TKeyState* keys;
  WNDCLASSEXW classTemplate;
  int32_t nextControlId = kFirstControlId;

  TWndUnit() {
    keys = KeyStateCreate(keyStateSlots);
    ZeroMemory(&classTemplate, sizeof classTemplate);
    classTemplate.cbSize = sizeof classTemplate;
    classTemplate.style = 0;
    classTemplate.lpfnWndProc = DefWindowProcW;
    classTemplate.hInstance = GetModuleHandleW(nullptr);
    classTemplate.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  }
  ~TWndUnit() { KeyStateFree(keys); }
};

TWndUnit& Unit() {
  static TWndUnit unit;
  return unit;
}

// The object whose window CreateWindowExW is making: only a creation
// parameter that names it is taken for an object. The toolkit's windows are
// made and run on the program's one thread (a thread_local would bring the
// emulated thread storage and the posix-thread runtime into every program).
TWnd* t_creating = nullptr;

// The objects of the toolkit's windows by handle (made and run on the
// program's one thread, as above). Every message looks its window's object
// up; the window property that also holds it is a request to the window
// server under Wine (about 100 times the cost of the message itself). The
// property is still set: it answers a look-up the table cannot.
using TBoundObjects = std::unordered_map<HWND, TWnd*>;
TBoundObjects* t_bound = nullptr;

TBoundObjects& BoundObjects() {
  if (!t_bound) t_bound = new TBoundObjects();
  return *t_bound;
}

// The one window procedure of every toolkit window: the object is found
// by the window's handle, so no executable stubs are needed. A window of the
// toolkit's own classes is bound by its first message, WM_NCCREATE, which
// carries the object as its creation parameter: the object sees its creation.
LRESULT CALLBACK WndObjectProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWnd* w = WndFromHandle(h);
  if (!w && msg == WM_NCCREATE && lParam) {
    TWnd* made = (TWnd*)((const CREATESTRUCTW*)lParam)->lpCreateParams;
    if (made && made == t_creating) {
      t_creating = nullptr;
      WndBindObject(h, made);
      w = made;
    }
  }
  if (!w) return DefWindowProcW(h, msg, wParam, lParam);
  return w->Dispatch(msg, wParam, lParam);
}

// The nearest ancestor without WS_CHILD; 0 for a top-level window.
HWND TopLevelOf(HWND h) {
  if (!h || !(GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) return nullptr;
  HWND p = (HWND)GetWindowLongPtrW(h, GWLP_HWNDPARENT);
  while (p && (GetWindowLongW(p, GWL_STYLE) & WS_CHILD))
    p = (HWND)GetWindowLongPtrW(p, GWLP_HWNDPARENT);
  return p;
}

HFONT InheritedFont(HWND parent) {
  if (!parent) return nullptr;
  HFONT f = (HFONT)SendMessageW(parent, WM_GETFONT, 0, 0);
  if (!f) f = (HFONT)GetPropW(parent, kFontProp);
  return f;
}

BOOL CALLBACK BroadcastVisit(HWND h, LPARAM p) {
  const TBroadcastArgs& b = *(const TBroadcastArgs*)p;
  if (h == b.excluded) return TRUE;
  if ((b.flags & bcVisibleOnly) && !IsWindowVisible(h)) return TRUE;
  if ((b.flags & bcEnabledOnly) && !IsWindowEnabled(h)) return TRUE;
  if (b.flags & bcPost)
    PostMessageW(h, b.msg, b.wParam, b.lParam);
  else
    SendMessageW(h, b.msg, b.wParam, b.lParam);
  return TRUE;
}

void DispatchAndTranslate(const MSG& m) {
  DispatchMessageW(&m);
  if (g_suppressNextTranslation)
    g_suppressNextTranslation = false;
  else
    TranslateMessage(&m);
}

}  // namespace

bool g_suppressNextTranslation = false;
int32_t g_liveObjects = 0;

int32_t WndObjectCount() { return g_liveObjects; }

int32_t NextControlId() { return Unit().nextControlId++; }
TKeyState* WndKeyState() { return Unit().keys; }

TWnd* WndFromHandle(HWND h) {
  if (!h) return nullptr;
  if (t_bound) {
    auto found = t_bound->find(h);
    if (found != t_bound->end()) return found->second;
  }
  return (TWnd*)GetPropW(h, kObjProp);
}

// --- Guard -------------------------------------------------------------------

TWndGuard::TWndGuard(TWnd* wnd) : wnd_(wnd), prev_(wnd->guards_) { wnd->guards_ = this; }
TWndGuard::~TWndGuard() {
  if (!gone_) wnd_->guards_ = prev_;
}

// --- Construction ------------------------------------------------------------

TWnd::TWnd() { ++g_liveObjects; }

void TWnd::CreateStyled(const std::string& text, HWND parent, uint32_t s, uint32_t ex) {
  style = s;
  exStyle = ex;
  Create(text, parent);
}

void TWnd::Create(const std::string& text, HWND parent) {
  if (chords[0]) return;  // constructed already
  TWndUnit& unit = Unit();
  chords[0] = new uint32_t[chordTableValues]();
  chords[1] = new uint32_t[chordTableValues]();
  bgColour = GetSysColor(COLOR_BTNFACE);
  caption = text;
  legacyText_ = !TxtIsUtf8(text);

  WNDCLASSEXW wc = unit.classTemplate;
  GetClassName(className);
  const std::wstring wideClass = TxtWide(className);
  bool ownClass = PrepareClass(wc);
  // The class's own procedure is the default one; the class itself runs the
  // toolkit's procedure from the first message on.
  defaultProc = ownClass ? wc.lpfnWndProc : DefWindowProcW;
  AdjustDefaultProc(defaultProc);
  if (ownClass) {
    wc.lpszClassName = wideClass.c_str();
    wc.lpfnWndProc = WndObjectProc;
    // Registered once: asking first is answered in the process, where a
    // registration that fails because the class exists is a request to the
    // window server under Wine.
    WNDCLASSEXW known = {sizeof known};
    if (!GetClassInfoExW(wc.hInstance, wc.lpszClassName, &known) ||
        known.lpfnWndProc != WndObjectProc)
      RegisterClassExW(&wc);
  }
  GetStyles(style, exStyle);
  GetControlId(controlId);
  parentHwnd = parent;
  // A child made in a window whose layout is held waits with it.
  if (TWnd* p = (style & WS_CHILD) ? WndFromHandle(parent) : nullptr) layoutHeld_ = p->layoutHeld_;

  TWnd* outer = t_creating;
  t_creating = ownClass ? this : nullptr;
  HWND made = CreateWindowExW(exStyle, wideClass.c_str(), TxtWide(caption).c_str(), style, 0, 0, 0, 0,
                              parent, (HMENU)(intptr_t)controlId, unit.classTemplate.hInstance,
                              this);
  t_creating = outer;
  if (made && hwnd != made) {
    // A class of someone else's (the standard controls): bound once made,
    // its creation messages went to its own procedure.
    defaultProc = (WNDPROC)GetWindowLongPtrW(made, GWLP_WNDPROC);
    AdjustDefaultProc(defaultProc);
    // The property goes first so that no message finds the procedure without it.
    WndBindObject(made, this);
    SetWindowLongPtrW(made, GWLP_WNDPROC, (LONG_PTR)WndObjectProc);
  }
  hwnd = made;
  if (hwnd) {
    // The styles exactly as asked (creation may add its own); a window that
    // has them already is left alone (each change is a round of messages).
    if ((uint32_t)GetWindowLongW(hwnd, GWL_STYLE) != style) SetWindowLongW(hwnd, GWL_STYLE, (LONG)style);
    if ((uint32_t)GetWindowLongW(hwnd, GWL_EXSTYLE) != exStyle)
      SetWindowLongW(hwnd, GWL_EXSTYLE, (LONG)exStyle);
    parentHwnd = (HWND)GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
    topLevelHwnd = TopLevelOf(hwnd);
    enabled = IsWindowEnabled(hwnd) != 0;
    if (style & WS_CHILD) SetOwnerObject(WndFromHandle(parentHwnd));
  }

  font = new TTxt_Font(InheritedFont(parent));
  font->SetChangeListener([this](TTxt_Font*) { FontLinkChanged(); });
  ApplyFont();
  followsParentFont = true;

  TWndGuard guard(this);
  Show(InitiallyVisible());
  SetWindowPos(hwnd, nullptr, desiredRect.left, desiredRect.top, RectWidth(desiredRect),
               RectHeight(desiredRect), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  if (guard.Gone()) return;
  Initialize();
  if (guard.Gone()) return;
  if (OnCreated) OnCreated(this);
}

// --- Destruction -------------------------------------------------------------

TWnd::~TWnd() {
  for (TWndGuard* g = guards_; g; g = g->prev_) g->gone_ = true;
  --g_liveObjects;
  // Out of the parent's list first: the shell deleted below may own this one.
  SetOwnerObject(nullptr);
  if (TWnd* shell = shellLink) {
    // The shell was made for this window: it goes with it.
    shellLink = nullptr;
    shell->wrappedLink = nullptr;
    if (shell->windowDestroyed) {
      delete shell;
    } else {
      shell->shellFreesItself_ = true;
      PostMessageW(shell->hwnd, WM_CLOSE, 0, 0);
    }
  }
  if (wrappedLink) wrappedLink->shellLink = nullptr;
  if (OnDestroying) OnDestroying(this);
  delete[] chords[0];
  delete[] chords[1];
  chords[0] = chords[1] = nullptr;
  if (hwnd && !windowDestroyed) {
    // Unbound first, so the object sees nothing of its window's destruction.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)defaultProc);
    WndRemoveProps(hwnd);
    DestroyWindow(hwnd);
  }
  // The children's windows went with this one's: their objects follow.
  FreeOwnedChildren();
  // The font object is owned as well; Destroyed releases it when Win32 ends
  // the window first.
  delete font;
  font = nullptr;
}

// --- Ownership ---------------------------------------------------------------

void TWnd::SetOwnerObject(TWnd* owner) {
  if (owner == this) owner = nullptr;
  if (owner == ownerObject_) return;
  if (ownerObject_) {
    std::vector<TWnd*>& list = ownerObject_->ownedChildren_;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == this) {
        list.erase(list.begin() + (ptrdiff_t)i);
        break;
      }
  }
  ownerObject_ = owner;
  if (owner) owner->ownedChildren_.push_back(this);
}

// One at a time from the end: deleting a child may delete others with it (a
// wrapped window its shell), and each leaves the list itself.
void TWnd::FreeOwnedChildren() {
  while (!ownedChildren_.empty()) {
    TWnd* child = ownedChildren_.back();
    ownedChildren_.pop_back();
    child->ownerObject_ = nullptr;
    delete child;
  }
}

// --- Messaging ---------------------------------------------------------------

LRESULT TWnd::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  return hwnd ? SendMessageW(hwnd, msg, wParam, lParam) : 0;
}
LRESULT TWnd::SendToParent(UINT msg, WPARAM wParam, LPARAM lParam) {
  return parentHwnd ? SendMessageW(parentHwnd, msg, wParam, lParam) : 0;
}
LRESULT TWnd::SendToTopLevel(UINT msg, WPARAM wParam, LPARAM lParam) {
  return topLevelHwnd ? SendMessageW(topLevelHwnd, msg, wParam, lParam) : 0;
}

// The children are listed before the first message goes out, so that a
// handler that creates, destroys or moves windows does not cut the walk short;
// a window that left meanwhile gets nothing.
void WndListChildren(HWND parent, std::vector<HWND>& out) {
  out.clear();
  if (!parent) return;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
}

void WndSendToEach(HWND parent, const std::vector<HWND>& children, UINT msg, WPARAM wParam,
                   LPARAM lParam) {
  for (HWND c : children)
    if (IsWindow(c) && GetAncestor(c, GA_PARENT) == parent) SendMessageW(c, msg, wParam, lParam);
}

void TWnd::BroadcastToChildren(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND self = hwnd;
  std::vector<HWND> children;
  WndListChildren(self, children);
  WndSendToEach(self, children, msg, wParam, lParam);
}

LRESULT TWnd::CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(defaultProc ? defaultProc : DefWindowProcW, hwnd, msg, wParam, lParam);
}

void TWnd::Close() {
  if (hwnd) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void BroadcastToWindows(const TBroadcastArgs& args) {
  if (args.flags & bcThreadWindows)
    EnumThreadWindows(GetCurrentThreadId(), BroadcastVisit, (LPARAM)&args);
  else if (args.start)  // never the whole desktop
    EnumChildWindows(args.start, BroadcastVisit, (LPARAM)&args);
}

void PumpMessages(const bool& flag) {
  MSG m;
  while (flag) {
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage((int)m.wParam);  // for the loop this one runs inside
      return;
    }
    if (got == -1) return;
    DispatchAndTranslate(m);
  }
}

bool PumpOneMessage() {
  MSG m;
  if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) return false;
  if (m.message == WM_QUIT) {
    PostQuitMessage((int)m.wParam);
    return false;
  }
  DispatchAndTranslate(m);
  return true;
}

// --- State -------------------------------------------------------------------

void TWnd::RefreshParent() {
  HWND old = parentHwnd;
  parentHwnd = (HWND)GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
  topLevelHwnd = TopLevelOf(hwnd);
  if (old != parentHwnd && (style & WS_CHILD)) {
    // A window moved into its own shell keeps its owner, the shell's; a shell
    // moved takes the windows it wraps along.
    TWnd* owner = WndFromHandle(parentHwnd);
    if (owner && owner == shellLink) owner = owner->ownerObject_;
    SetOwnerObject(owner);
    for (TWnd* w = wrappedLink; w; w = w->wrappedLink) w->SetOwnerObject(owner);
  }
  if (old != parentHwnd) ParentChanged(old);
}

void TWnd::Show(bool on) {
  if (on == visible) return;
  ShowWindow(hwnd, on ? SW_SHOW : SW_HIDE);
}

void TWnd::SetEnabled(bool on) { EnableWindow(hwnd, on); }

void TWnd::TakeFocus() {
  if (!focused) SetFocus(hwnd);
}

void TWnd::SetTabStop(bool on) {
  tabStop = on;
  SetChord(0, cmdTab, on ? ChordTab : nullptr);
}

void TWnd::SetGroup(int32_t id) {
  groupId = id;
  SetChord(0, cmdLeft, id ? ChordLeft : nullptr);
  SetChord(0, cmdRight, id ? ChordRight : nullptr);
  SetChord(0, cmdUp, id ? ChordUp : nullptr);
  SetChord(0, cmdDown, id ? ChordDown : nullptr);
}

bool TWnd::SetChord(int32_t table, uint32_t id, const uint32_t* chord) {
  if (table < 0 || table > 1 || !chords[table]) return false;
  return ChordSet(chords[table], id, chord);
}

void TWnd::SetParentWindow(HWND handle) {
  if (!hwnd) return;
  if (handle != parentHwnd) SetParent(hwnd, handle);
  RefreshParent();
}

void TWnd::SetTransparent(bool on) {
  exStyle = on ? (exStyle | WS_EX_TRANSPARENT) : (exStyle & ~(uint32_t)WS_EX_TRANSPARENT);
  SetWindowLongW(hwnd, GWL_EXSTYLE, (LONG)exStyle);
}

void TWnd::GetText(std::string& out) {
  out.clear();
  LRESULT n = Send(WM_GETTEXTLENGTH, 0, 0);
  if (n <= 0) return;
  std::vector<wchar_t> buf((size_t)n + 1, 0);
  LRESULT got = Send(WM_GETTEXT, (WPARAM)(n + 1), (LPARAM)buf.data());
  if (got < 0) got = 0;
  if (got > n) got = n;
  out = TxtUtf8(buf.data(), (size_t)got);
  // A window whose text came in Windows-1252 gives it back so (edited too,
  // where every character has a byte there).
  std::string cp1252;
  if (legacyText_ && TxtUtf8ToCp1252(out, cp1252)) out = cp1252;
}

void TWnd::StartTimer(uint32_t milliseconds) {
  StopTimer();
  SetTimer(hwnd, 1, milliseconds, nullptr);
}

void TWnd::StopTimer() { KillTimer(hwnd, 1); }

void TWnd::SetText(const std::string& text) {
  legacyText_ = !TxtIsUtf8(text);
  const std::wstring wide = TxtWide(text);
  Send(WM_SETTEXT, 0, (LPARAM)wide.c_str());
}

// --- Default slots and hooks -------------------------------------------------

TRoute TWnd::Command(uint32_t, uint32_t, HWND) { return TRoute::passOn; }
void TWnd::Resized() {}
void TWnd::Timer() {}
void TWnd::ParentChanged(HWND oldParent) {
  if (oldParent) PostMessageW(oldParent, TWM_RELAYOUT, 0, 0);
  if (parentHwnd) PostMessageW(parentHwnd, TWM_RELAYOUT, 0, 0);
}
void TWnd::PaletteQuery() {
  if (OnPaletteQuery) OnPaletteQuery(this);
}
void TWnd::DisplayChanged() {}
void TWnd::Activated(uint32_t state, HWND other) {
  active = state != 0;
  if (other == hwnd && OnActivate) OnActivate(this, state);
}
bool TWnd::CanClose(int32_t) { return true; }
void TWnd::Initialize() {
  edgeCount = 0;
  edgePlacement = edgesAround;
  borderSides = sideAll;
}
void TWnd::Destroyed() {
  windowDestroyed = true;
  StopTimer();
  delete font;
  font = nullptr;
}
bool TWnd::PrepareClass(WNDCLASSEXW& wc) {
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  return true;
}
void TWnd::GetClassName(std::string& out) { out = "WNDCHILD"; }
void TWnd::AdjustDefaultProc(WNDPROC&) {}
void TWnd::GetControlId(int32_t&) {}
void TWnd::GetStyles(uint32_t&, uint32_t&) {}
bool TWnd::InitiallyVisible() { return true; }

void TWnd_Child::GetControlId(int32_t& id) { id = NextControlId(); }
void TWnd_Child::GetStyles(uint32_t& s, uint32_t&) { s = childWindowStyle; }

void WndBindObject(HWND h, TWnd* w) {
  w->hwnd = h;
  SetPropW(h, kObjProp, (HANDLE)w);
  BoundObjects()[h] = w;
}
void WndSetFontProp(HWND h, HFONT f) { SetPropW(h, kFontProp, (HANDLE)f); }
void WndRemoveProps(HWND h) {
  if (t_bound) t_bound->erase(h);
  RemovePropW(h, kObjProp);
  RemovePropW(h, kFontProp);
}
#endif
