// Window core on real windows: binding, identifiers, fonts, showing,
// destruction, reflection of notifications and keys, relayout, broadcasts
// and pumps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "WndTest.h"

using namespace wndtest;

namespace {

// The first child windows of the process, made before any test runs.
int32_t g_firstIds[3];

class FirstChildren : public ::testing::Environment {
 public:
  void SetUp() override {
    TTestTop* a = NewTop(50, 50);
    TTestTop* b = NewTop(50, 50);
    TWnd_Child* c1 = NewChild(a);
    TWnd_Child* c2 = NewChild(b);
    TWnd_Child* c3 = NewChild(c1);
    g_firstIds[0] = GetDlgCtrlID(c1->Handle());
    g_firstIds[1] = GetDlgCtrlID(c2->Handle());
    g_firstIds[2] = GetDlgCtrlID(c3->Handle());
    delete c3;
    delete c2;
    delete c1;
    delete b;
    delete a;
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new FirstChildren);

TEST(WndCore, ControlIdsCountFrom119AcrossTopLevelWindows) {
  EXPECT_EQ(g_firstIds[0], 119);
  EXPECT_EQ(g_firstIds[1], 120);
  EXPECT_EQ(g_firstIds[2], 121);
  std::unique_ptr<TTestTop> top(NewTop(50, 50));
  std::unique_ptr<TWnd_Child> c(NewChild(top.get()));
  EXPECT_GT(GetDlgCtrlID(c->Handle()), 121);
  EXPECT_EQ(GetDlgCtrlID(c->Handle()), c->controlId);
  EXPECT_EQ(GetDlgCtrlID(top->Handle()), 0) << "top-level windows take no identifier";
}

TEST(WndCore, BindingAndCreationState) {
  std::unique_ptr<TTestTop> top(NewTop(120, 80));
  std::unique_ptr<TWnd_Child> panel(NewChild(top.get()));
  std::unique_ptr<TWnd_Child> inner(NewChild(panel.get()));
  EXPECT_EQ(WndFromHandle(inner->Handle()), inner.get());
  EXPECT_EQ(GetPropA(inner->Handle(), "QUAVPROP_OBJ"), (HANDLE)inner.get());
  EXPECT_EQ(inner->parentHwnd, panel->Handle());
  EXPECT_EQ(inner->topLevelHwnd, top->Handle());
  EXPECT_EQ(top->topLevelHwnd, nullptr);
  EXPECT_EQ((uint32_t)GetWindowLongA(inner->Handle(), GWL_STYLE) & ~WS_VISIBLE, childWindowStyle);
  EXPECT_TRUE(inner->visible);
  EXPECT_TRUE(inner->enabled);
  EXPECT_TRUE(inner->followsParentFont);
  EXPECT_EQ(inner->bgColour, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(inner->className, "WNDCHILD");
  EXPECT_EQ(inner->edgePlacement, edgesAround);
  EXPECT_EQ(inner->borderSides, 15u);
  char cls[32];
  GetClassNameA(inner->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "WNDCHILD");
  EXPECT_EQ(GetClassLongA(inner->Handle(), GCL_STYLE), (DWORD)(CS_DBLCLKS | CS_PARENTDC));
  EXPECT_NE(inner->defaultProc, nullptr);
  EXPECT_NE((WNDPROC)GetWindowLongPtrA(inner->Handle(), GWLP_WNDPROC), inner->defaultProc);
}

TEST(WndCore, FailedCreationLeavesAnInertObject) {
  // A child style without a parent: CreateWindowExA refuses it.
  std::unique_ptr<TWnd_Child> orphan(WndNew<TWnd_Child>("", (HWND) nullptr));
  EXPECT_EQ(orphan->Handle(), nullptr);
  EXPECT_FALSE(orphan->enabled);
  orphan->Show(true);
  orphan->SetBoundsXYWH(0, 0, 10, 10);
  orphan->Invalidate();
  EXPECT_EQ(orphan->Send(WM_GETTEXTLENGTH, 0, 0), 0);
}

// The object is bound by its window's first message: it sees the creation.
TEST(WndCore, ObjectsSeeTheCreationOfTheirWindows) {
  std::unique_ptr<TTestTop> main(NewTop(50, 50));
  std::unique_ptr<TProbe<TWnd_Child>> child(WndNew<TProbe<TWnd_Child>>("", main->Handle()));
  EXPECT_EQ(main->Seen(WM_NCCREATE), 1);
  EXPECT_EQ(main->Seen(WM_CREATE), 1);
  EXPECT_EQ(child->Seen(WM_NCCREATE), 1);
  EXPECT_EQ(child->Seen(WM_CREATE), 1);
  EXPECT_EQ(WndFromHandle(child->Handle()), child.get());
  // A window of a toolkit class made by someone else is no object's.
  HWND stray = CreateWindowExA(0, "WNDCHILD", "", WS_CHILD, 0, 0, 5, 5, main->Handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(WndFromHandle(stray), nullptr);
  DestroyWindow(stray);
}

// --- Fonts -------------------------------------------------------------------

HFONT MakeFont(const char* face, int height) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  strcpy(lf.lfFaceName, face);
  return CreateFontIndirectA(&lf);
}

TEST(WndCore, FontComesFromTheParentOrItsPropertyOrTheDefault) {
  HFONT custom = MakeFont("Arial", -20);
  HFONT viaProp = MakeFont("Courier New", -17);
  // A parent answering WM_GETFONT.
  HWND button = CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  SendMessageA(button, WM_SETFONT, (WPARAM)custom, 0);
  // A parent answering 0 with the property, and one without it.
  HWND withProp = PlainWindow();
  SetPropA(withProp, "QUAVPROP_FNT", viaProp);
  HWND bare = PlainWindow();

  struct Case {
    HWND parent;
    const char* face;
    LONG height;
  } cases[] = {{button, "Arial", -20},
               {withProp, "Courier New", -17},
               {bare, nullptr, SystemMessageFont().lfHeight}};  // the message font
  for (const Case& c : cases) {
    std::unique_ptr<TWnd_Child> w(WndNew<TWnd_Child>("", c.parent));
    ASSERT_NE(w->font, nullptr);
    const std::string face = c.face ? c.face : SystemMessageFace();
    EXPECT_EQ(w->font->FaceName(), face);
    EXPECT_EQ(w->font->LogFont().lfHeight, c.height) << face;
    // The window's own font is published for its children.
    EXPECT_EQ(GetPropA(w->Handle(), "QUAVPROP_FNT"), (HANDLE)w->font->Handle());
    EXPECT_NE(w->font->Handle(), nullptr);
  }
  DestroyWindow(button);
  DestroyWindow(withProp);
  DestroyWindow(bare);
  DeleteObject(custom);
  DeleteObject(viaProp);
}

TEST(WndCore, TopLevelWindowStartsWithTheSystemsMessageFont) {
  std::unique_ptr<TTestTop> top(NewTop(50, 50));
  EXPECT_FALSE(SystemMessageFace().empty());
  EXPECT_EQ(top->font->FaceName(), SystemMessageFace());
  EXPECT_EQ(top->font->LogFont().lfHeight, SystemMessageFont().lfHeight);
}

TEST(WndCore, FontChangeSpreadsToChildrenButColoursStay) {
  std::unique_ptr<TTestTop> top(NewTop(80, 80));
  std::unique_ptr<TWnd_Child> child(NewChild(top.get()));
  std::unique_ptr<TWnd_Child> grandchild(NewChild(child.get()));
  grandchild->font->SetColour(0x0000FF);
  top->font->SetFaceName("Arial");
  top->font->SetColour(0x00FF00);
  EXPECT_EQ(child->font->FaceName(), "Arial");
  EXPECT_EQ(grandchild->font->FaceName(), "Arial");
  EXPECT_EQ(grandchild->font->Colour(), 0x0000FFu);
  EXPECT_EQ(child->font->Colour(), 0u);
  EXPECT_EQ(GetPropA(grandchild->Handle(), "QUAVPROP_FNT"), (HANDLE)grandchild->font->Handle());
  EXPECT_EQ(grandchild->textMetrics.tmDescent, grandchild->flowExtent);
}

// --- Showing -----------------------------------------------------------------

TEST(WndCore, ShowCallsShowWindowOnlyOnAChange) {
  std::unique_ptr<TTestTop> top(NewTop(50, 50));
  std::unique_ptr<TProbe<TWnd_Child>> w(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  int shows = 0;
  w->OnShowWindow = [&](TWnd*, bool) { shows++; };
  w->Show(true);
  EXPECT_EQ(shows, 0) << "created visible already";
  // Hidden behind the object's back: Show (true) trusts its flag and stays away.
  LONG style = GetWindowLongA(w->Handle(), GWL_STYLE);
  SetWindowLongA(w->Handle(), GWL_STYLE, style & ~WS_VISIBLE);
  w->Show(true);
  EXPECT_FALSE(IsWindowVisible(w->Handle()));
  EXPECT_EQ(shows, 0);
  SetWindowLongA(w->Handle(), GWL_STYLE, style);
  w->Show(false);
  EXPECT_FALSE(w->visible);
  EXPECT_FALSE(IsWindowVisible(w->Handle()));
  EXPECT_EQ(shows, 1);
  w->Show(false);
  EXPECT_EQ(shows, 1);
  w->Show(true);
  EXPECT_TRUE(IsWindowVisible(w->Handle()));
  EXPECT_TRUE(w->visible);
  EXPECT_EQ(shows, 2);
}

// --- Destruction ---------------------------------------------------------------

int g_destroyHooks = 0;
LRESULT CALLBACK CountDestroys(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_DESTROYWND) g_destroyHooks++;
  return CallNextHookEx(nullptr, code, w, l);
}

TEST(WndCore, FreeingAfterWin32DestroyedTheWindowDestroysNothingMore) {
  TTestTop* top = NewTop(80, 80);
  TProbe<TWnd_Child>* child = WndNew<TProbe<TWnd_Child>>("", top->Handle());
  HWND childHwnd = child->Handle();
  child->StartTimer(10000);
  DestroyWindow(top->Handle());
  EXPECT_FALSE(IsWindow(childHwnd));
  EXPECT_TRUE(child->windowDestroyed);
  EXPECT_EQ(child->destroyedCalls, 1);
  EXPECT_EQ(child->font, nullptr) << "released by Destroyed";
  HHOOK hook = SetWindowsHookExA(WH_CBT, CountDestroys, nullptr, GetCurrentThreadId());
  g_destroyHooks = 0;
  delete child;
  delete top;
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_destroyHooks, 0);
}

TEST(WndCore, FreeingTheObjectDestroysItsWindowUnseen) {
  std::unique_ptr<TTestTop> top(NewTop(80, 80));
  TProbe<TWnd_Child>* child = WndNew<TProbe<TWnd_Child>>("", top->Handle());
  TProbe<TWnd_Child>* grandchild = WndNew<TProbe<TWnd_Child>>("", child->Handle());
  HWND h = child->Handle();
  int destroyingCalls = 0;
  child->OnDestroying = [&](TWnd*) { destroyingCalls++; };
  delete child;
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(destroyingCalls, 1);
  // Win32 destroyed the grandchild with it: that object is marked and stays.
  EXPECT_TRUE(grandchild->windowDestroyed);
  EXPECT_EQ(grandchild->destroyedCalls, 1);
  delete grandchild;
}

// --- Reflection ----------------------------------------------------------------

TEST(WndCore, CommandReachesTheControlOnceThenItsParent) {
  for (bool controlStops : {false, true}) {
    std::unique_ptr<TTestTop> top(NewTop(100, 60));
    int commands = 0;
    uint32_t commandId = 0;
    top->handle = [&](TWndMessage& m, TRoute&, LRESULT&) {
      if (m.msg == WM_COMMAND) {
        commands++;
        commandId = LOWORD(m.wParam);
      }
      return false;
    };
    std::unique_ptr<TTestControl> button(
        NewControl(top->Handle(), "BUTTON", WS_VISIBLE | BS_PUSHBUTTON, "OK"));
    button->SetSize(40, 20);
    button->handle = [&](TWndMessage& m, TRoute& route, LRESULT&) {
      if (m.msg == TWM_COMMAND && controlStops) route = TRoute::handled;
      return false;
    };
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(button->Seen(TWM_COMMAND), 1);
    EXPECT_EQ(button->Seen(WM_COMMAND), 0);
    EXPECT_EQ(commands, controlStops ? 0 : 1);
    if (!controlStops) {
      EXPECT_EQ(commandId, (uint32_t)button->controlId);
    }
  }
}

TEST(WndCore, DrawItemIsReflectedToTheOwnerDrawnControl) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  std::unique_ptr<TTestControl> button(
      NewControl(top->Handle(), "BUTTON", WS_VISIBLE | BS_OWNERDRAW, "X"));
  HWND drawnItem = nullptr;
  button->handle = [&](TWndMessage& m, TRoute& route, LRESULT& result) {
    if (m.msg != TWM_DRAWITEM) return false;
    drawnItem = ((const DRAWITEMSTRUCT*)m.lParam)->hwndItem;
    route = TRoute::handled;
    result = TRUE;
    return true;
  };
  button->SetSize(40, 20);
  InvalidateRect(button->Handle(), nullptr, TRUE);
  UpdateWindow(button->Handle());
  EXPECT_EQ(button->Seen(TWM_DRAWITEM), 1);
  EXPECT_EQ(drawnItem, button->Handle());
  EXPECT_EQ(top->Seen(WM_DRAWITEM), 0) << "the control took it";
}

TEST(WndCore, ControlColourRequestsAreAnsweredByTheControl) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  std::unique_ptr<TTestControl> label(
      NewControl(top->Handle(), "STATIC", WS_VISIBLE | SS_LEFT, ""));
  HBRUSH brush = CreateSolidBrush(0x00FF00);
  label->handle = [&](TWndMessage& m, TRoute& route, LRESULT& result) {
    if (m.msg != TWM_CTLCOLOR) return false;
    route = TRoute::handled;
    result = (LRESULT)brush;
    return true;
  };
  label->SetSize(40, 20);
  HDC dc = GetDC(top->Handle());
  for (UINT msg : {(UINT)WM_CTLCOLORSTATIC, (UINT)WM_CTLCOLOREDIT, (UINT)WM_CTLCOLORBTN, 0x19u}) {
    LRESULT answer = SendMessageA(top->Handle(), msg, (WPARAM)dc, (LPARAM)label->Handle());
    EXPECT_EQ(answer, (LRESULT)brush) << msg;
  }
  ReleaseDC(top->Handle(), dc);
  EXPECT_EQ(label->Seen(TWM_CTLCOLOR), 4);
  // The static control asks for its colours itself when it paints.
  InvalidateRect(label->Handle(), nullptr, TRUE);
  UpdateWindow(label->Handle());
  EXPECT_GE(label->Seen(TWM_CTLCOLOR), 5);
  EXPECT_EQ(PixelAt(label->Handle(), 20, 10), 0x00FF00u);
  EXPECT_EQ(top->Seen(WM_CTLCOLORSTATIC), 0);
  label.reset();
  DeleteObject(brush);
}

TEST(WndCore, KeysGoToTheTopLevelWindowOnceThenTheFocusedWindow) {
  for (bool topHandles : {false, true}) {
    std::unique_ptr<TTestTop> top(NewTop(100, 60));
    std::unique_ptr<TProbe<TWnd_Child>> panel(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
    std::unique_ptr<TProbe<TWnd_Child>> focus(WndNew<TProbe<TWnd_Child>>("", panel->Handle()));
    uint32_t chord[2] = {1, 'K'};
    top->SetChord(0, 500, chord);
    int commands = 0;
    top->OnKeyCommand = [&](TWnd*, uint32_t id) {
      if (id == 500) commands++;
      return topHandles ? TRoute::handled : TRoute::passOn;
    };
    int downs = 0;
    focus->OnKeyDown = [&](TWnd*, uint32_t, uint32_t) {
      downs++;
      return TRoute::passOn;
    };
    SendMessageA(focus->Handle(), WM_KEYDOWN, 'K', KeyData('K', false));
    EXPECT_EQ(g_suppressNextTranslation, topHandles) << "no characters for a handled key";
    SendMessageA(focus->Handle(), WM_KEYUP, 'K', KeyData('K', true));
    EXPECT_EQ(top->Seen(TWM_KEY), 2) << "down and up, each once";
    EXPECT_EQ(panel->Seen(TWM_KEY), 0);
    EXPECT_EQ(panel->Seen(WM_KEYDOWN), 0);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(downs, topHandles ? 0 : 1);
    g_suppressNextTranslation = false;
  }
}

TEST(WndCore, TopLevelWithoutDialogKeysLeavesKeysToTheFocusedWindow) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  top->dialogKeys = false;
  std::unique_ptr<TWnd_Child> focus(NewChild(top.get()));
  uint32_t chord[2] = {1, 'K'};
  top->SetChord(0, 500, chord);
  int topCommands = 0, ownCommands = 0;
  top->OnKeyCommand = [&](TWnd*, uint32_t) { return topCommands++, TRoute::handled; };
  focus->SetChord(0, 600, chord);
  focus->OnKeyCommand = [&](TWnd*, uint32_t id) { return ownCommands += id == 600, TRoute::handled; };
  focus->TakeFocus();
  SendMessageA(focus->Handle(), WM_KEYDOWN, 'K', KeyData('K', false));
  SendMessageA(focus->Handle(), WM_KEYUP, 'K', KeyData('K', true));
  EXPECT_EQ(top->Seen(TWM_KEY), 2);
  EXPECT_EQ(topCommands, 0);
  EXPECT_EQ(ownCommands, 1);
  g_suppressNextTranslation = false;
}

// --- Relayout, settings ----------------------------------------------------------

TEST(WndCore, RelayoutMessageLaysTheChildrenOutAgain) {
  std::unique_ptr<TTestTop> top(NewTop(200, 100));
  std::unique_ptr<TWnd_Child> a(NewChild(top.get(), 30, 20, alTop));
  std::unique_ptr<TWnd_Child> b(NewChild(top.get(), 40, 0, alLeft));
  EXPECT_TRUE(RectEqual(RectInParent(a->Handle()), MakeRect(0, 0, 200, 20)));
  // Changed without asking for a layout: nothing moves until TWM_RELAYOUT.
  a->desiredRect = MakeRect(0, 0, 30, 35);
  b->gapX = 5;
  EXPECT_TRUE(RectEqual(RectInParent(a->Handle()), MakeRect(0, 0, 200, 20)));
  top->Send(TWM_RELAYOUT, 0, 0);
  EXPECT_TRUE(RectEqual(RectInParent(a->Handle()), MakeRect(0, 0, 200, 35)));
  EXPECT_TRUE(RectEqual(RectInParent(b->Handle()), MakeRect(5, 35, 45, 100)));
}

TEST(WndCore, ReparentingLaysOutTheOldAndTheNewParent) {
  std::unique_ptr<TTestTop> top(NewTop(200, 100));
  std::unique_ptr<TWnd_Child> left(NewChild(top.get(), 50, 0, alLeft));
  std::unique_ptr<TWnd_Child> rest(NewChild(top.get(), 0, 0, alFill));
  std::unique_ptr<TWnd_Child> moving(NewChild(top.get(), 30, 0, alLeft));
  EXPECT_TRUE(RectEqual(RectInParent(moving->Handle()), MakeRect(50, 0, 80, 100)));
  moving->SetParentWindow(rest->Handle());
  EXPECT_EQ(moving->parentHwnd, rest->Handle());
  EXPECT_EQ(moving->topLevelHwnd, top->Handle());
  Drain();
  EXPECT_TRUE(RectEqual(RectInParent(rest->Handle()), MakeRect(50, 0, 200, 100)));
  EXPECT_TRUE(RectEqual(RectInParent(moving->Handle()), MakeRect(0, 0, 30, 100)));
}

TEST(WndCore, StateOperations) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  std::unique_ptr<TWnd_Child> w(NewChild(top.get()));
  w->SetText("hello");
  std::string text;
  w->GetText(text);
  EXPECT_EQ(text, "hello");
  w->SetTransparent(true);
  EXPECT_TRUE(GetWindowLongA(w->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  w->SetTransparent(false);
  EXPECT_FALSE(GetWindowLongA(w->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  w->SetEnabled(false);
  EXPECT_FALSE(w->enabled);
  w->SetEnabled(true);
  EXPECT_TRUE(w->enabled);
  int ticks = 0;
  TProbe<TWnd_Child>* timed = WndNew<TProbe<TWnd_Child>>("", top->Handle());
  timed->handle = [&](TWndMessage& m, TRoute&, LRESULT&) { return ticks += m.msg == WM_TIMER, false; };
  timed->StartTimer(10);
  EXPECT_TRUE(WaitFor([&] { return ticks >= 2; }));
  timed->StopTimer();
  delete timed;
}

TEST(WndCore, CloseAsksCanClose) {
  struct TStubborn : TProbe<TWnd> {
    bool allow = false;
    int32_t askedWith = -1;
    bool CanClose(int32_t code) override { return askedWith = code, allow; }
  };
  TStubborn* w = new TStubborn();
  w->CreateStyled("", nullptr, WS_POPUP, 0);
  w->resultCode = 3;
  w->Close();
  Drain();
  EXPECT_EQ(w->askedWith, 3);
  EXPECT_TRUE(IsWindow(w->Handle()));
  w->allow = true;
  w->Close();
  EXPECT_TRUE(WaitFor([&] { return w->windowDestroyed; }));
  delete w;
}

TEST(WndCore, HitTestAndCursorEvents) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  int32_t seenX = -1, seenY = -1;
  top->OnHitTest = [&](TWnd*, int32_t x, LRESULT def, int32_t y) {
    seenX = x, seenY = y;
    return def == HTCLIENT ? (LRESULT)HTCAPTION : def;
  };
  EXPECT_EQ(top->Send(WM_NCHITTEST, 0, MAKELPARAM(50, 50)), HTCAPTION);
  EXPECT_EQ(top->lastHitTest, HTCAPTION);
  EXPECT_EQ(seenX, 50);
  EXPECT_EQ(seenY, 50);
  std::unique_ptr<TWnd_Child> child(NewChild(top.get(), 20, 20));
  int cursorAsks = 0;
  child->OnSetCursor = [&](TWnd*, uint32_t hit, uint32_t mouse) {
    cursorAsks++;
    return hit == HTCLIENT && mouse == WM_MOUSEMOVE ? TRoute::handled : TRoute::passOn;
  };
  // The parent sees the request first and hands it to the child under the cursor.
  LRESULT answer = top->Send(WM_SETCURSOR, (WPARAM)child->Handle(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(cursorAsks, 1);
}

// --- Broadcasts and pumps ---------------------------------------------------------

const UINT kPing = WM_APP + 7;

TEST(WndCore, BroadcastToWindowsFilters) {
  std::unique_ptr<TTestTop> top(NewTop(100, 60));
  std::unique_ptr<TProbe<TWnd_Child>> shown(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  std::unique_ptr<TProbe<TWnd_Child>> hidden(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  std::unique_ptr<TProbe<TWnd_Child>> disabled(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  std::unique_ptr<TProbe<TWnd_Child>> nested(WndNew<TProbe<TWnd_Child>>("", shown->Handle()));
  std::unique_ptr<TProbe<TWnd_Child>> inHidden(WndNew<TProbe<TWnd_Child>>("", hidden->Handle()));
  hidden->Show(false);
  disabled->SetEnabled(false);
  struct Case {
    uint32_t flags;
    HWND excluded;
    int shown, hidden, disabled, nested, inHidden;
  } cases[] = {
      {0, nullptr, 1, 1, 1, 1, 1},
      {bcVisibleOnly, nullptr, 1, 0, 1, 1, 0},
      {bcEnabledOnly, nullptr, 1, 1, 0, 1, 1},
      {bcVisibleOnly | bcEnabledOnly, shown->Handle(), 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    for (auto* w : {shown.get(), hidden.get(), disabled.get(), nested.get(), inHidden.get()})
      w->seen.clear();
    TBroadcastArgs ping(kPing, c.flags);
    ping.start = top->Handle();
    ping.excluded = c.excluded;
    BroadcastToWindows(ping);
    EXPECT_EQ(shown->Seen(kPing), c.shown) << c.flags;
    EXPECT_EQ(hidden->Seen(kPing), c.hidden) << c.flags;
    EXPECT_EQ(disabled->Seen(kPing), c.disabled) << c.flags;
    EXPECT_EQ(nested->Seen(kPing), c.nested) << c.flags;
    EXPECT_EQ(inHidden->Seen(kPing), c.inHidden) << c.flags;
  }
  shown->seen.clear();
  TBroadcastArgs posted(kPing, bcPost);
  posted.start = top->Handle();
  BroadcastToWindows(posted);
  EXPECT_EQ(shown->Seen(kPing), 0) << "posted, not sent";
  EXPECT_TRUE(WaitFor([&] { return shown->Seen(kPing) == 1; }));
  // Thread windows: the top-level windows, not their children.
  top->seen.clear();
  nested->seen.clear();
  BroadcastToWindows(TBroadcastArgs(kPing, bcThreadWindows));
  EXPECT_EQ(top->Seen(kPing), 1);
  EXPECT_EQ(nested->Seen(kPing), 0);
  // No start window: nothing (never the whole desktop).
  top->seen.clear();
  BroadcastToWindows(TBroadcastArgs(kPing, 0));
  EXPECT_EQ(top->Seen(kPing), 0);
}

TEST(WndCore, PumpMessagesRunsWhileTheFlagIsSet) {
  std::unique_ptr<TTestTop> top(NewTop(50, 50));
  bool running = true;
  int pings = 0;
  top->handle = [&](TWndMessage& m, TRoute&, LRESULT&) {
    if (m.msg == kPing && ++pings == 3) running = false;
    return false;
  };
  for (int i = 0; i < 5; ++i) PostMessageA(top->Handle(), kPing, 0, 0);
  PumpMessages(running);
  EXPECT_EQ(pings, 3);
  Drain();
  EXPECT_EQ(pings, 5);
}

TEST(WndCore, PumpsLeaveTheQuitRequestForTheOuterLoop) {
  bool running = true;
  PostQuitMessage(7);
  PumpMessages(running);  // ends at WM_QUIT
  EXPECT_FALSE(PumpOneMessage());
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(WndCore, TranslationIsSkippedOnceAfterAHandledChord) {
  std::unique_ptr<TTestTop> top(NewTop(50, 50));
  std::unique_ptr<TWnd_Child> w(NewChild(top.get()));
  uint32_t chord[2] = {1, 'Q'};
  w->SetChord(0, 700, chord);
  bool handleIt = true;
  w->OnKeyCommand = [&](TWnd*, uint32_t) { return handleIt ? TRoute::handled : TRoute::passOn; };
  int chars = 0;
  w->OnChar = [&](TWnd*, uint32_t, uint32_t) { return chars++, TRoute::passOn; };
  w->TakeFocus();
  for (bool handled : {true, false}) {
    handleIt = handled;
    chars = 0;
    PostKey(w->Handle(), 'Q');
    Drain();
    EXPECT_EQ(chars, handled ? 0 : 1) << handled;
  }
}

}  // namespace
