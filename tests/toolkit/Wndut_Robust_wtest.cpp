// Robustness on real windows: windows destroyed or objects freed while one of
// their handlers runs, re-entry during broadcasts and layouts, and many
// windows made and freed without leaking GDI or USER handles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "WndTest.h"

using namespace wndtest;

namespace {

// Freed memory is overwritten, so that any later use of the object (its
// virtual table first of all) fails loudly.
template <class Base>
class TPoisoned : public Base {
 public:
  static void operator delete(void* p, size_t n) {
    memset(p, 0xDD, n);
    ::operator delete(p);
  }
};

TEST(WndRobust, ClickHandlerDestroyingItsTopLevelWindow) {
  TTestTop* top = NewTop(100, 80);
  TProbe<TWnd_Child>* button = WndNew<TProbe<TWnd_Child>>("", top->Handle());
  TProbe<TWnd_Child>* other = WndNew<TProbe<TWnd_Child>>("", top->Handle());
  button->SetSize(30, 20);
  int clicks = 0;
  button->OnMouseDown = [&](TWnd*, int32_t, int32_t, uint32_t, int32_t) {
    clicks++;
    DestroyWindow(top->Handle());
  };
  LRESULT r = button->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->windowDestroyed);
  EXPECT_TRUE(other->windowDestroyed);
  EXPECT_TRUE(top->windowDestroyed);
  EXPECT_EQ(button->destroyedCalls, 1);
  // Messages to the dead handle go nowhere; a child freed first leaves its
  // parent, which frees the other one.
  button->Send(WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(clicks, 1);
  const int32_t live = WndObjectCount();
  delete button;
  delete top;
  EXPECT_EQ(WndObjectCount(), live - 3);
}

TEST(WndRobust, HandlersFreeingTheirOwnObject) {
  std::unique_ptr<TTestTop> top(NewTop(100, 80));
  struct Case {
    const char* what;
    std::function<void(TWnd*)> arm;
    std::function<void(HWND)> fire;
  } cases[] = {
      {"mouse down",
       [](TWnd* w) { w->OnMouseDown = [](TWnd* s, int32_t, int32_t, uint32_t, int32_t) { delete s; }; },
       [](HWND h) { SendMessageA(h, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1)); }},
      {"key command",
       [](TWnd* w) {
         uint32_t chord[2] = {1, 'Z'};
         w->SetChord(0, 900, chord);
         w->OnKeyCommand = [](TWnd* s, uint32_t) { return delete s, TRoute::handled; };
       },
       [](HWND h) {
         SendMessageA(h, WM_KEYDOWN, 'Z', KeyData('Z', false));
       }},
      {"key down",
       [](TWnd* w) { w->OnKeyDown = [](TWnd* s, uint32_t, uint32_t) { return delete s, TRoute::passOn; }; },
       [](HWND h) { SendMessageA(h, WM_KEYDOWN, 'Y', KeyData('Y', false)); }},
      {"paint",
       [](TWnd* w) { w->OnPaint = [](TWnd* s, HDC, const RECT&, const RECT&) { delete s; }; },
       [](HWND h) {
         InvalidateRect(h, nullptr, TRUE);
         UpdateWindow(h);
       }},
      {"mouse enter",
       [](TWnd* w) { w->OnMouseEnter = [](TWnd* s) { delete s; }; },
       [](HWND h) { SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)); }},
      {"show window",
       [](TWnd* w) { w->OnShowWindow = [](TWnd* s, bool) { delete s; }; },
       [](HWND h) { ShowWindow(h, SW_HIDE); }},
  };
  for (const Case& c : cases) {
    TPoisoned<TWnd_Child>* w = WndNew<TPoisoned<TWnd_Child>>("", top->Handle());
    w->SetSize(20, 20);
    HWND h = w->Handle();
    c.arm(w);
    c.fire(h);
    EXPECT_FALSE(IsWindow(h)) << c.what;
    SendMessageA(top->Handle(), WM_KEYUP, 'Z', KeyData('Z', true));
    KeyStateClear(WndKeyState());
  }
  ReleaseCapture();
}

TEST(WndRobust, ShellsGoWithTheirWindowInEveryOrder) {
  std::unique_ptr<TTestTop> top(NewTop(100, 80));
  // The window freed first: its shell closes and frees itself.
  TWnd_Child* a = NewChild(top.get(), 10, 10, 0);
  HWND shellA = a->Wrap(0)->Handle();
  delete a;
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(shellA); }));
  // Win32 destroyed both first: freeing the window frees its shell as well.
  TTestTop* top2 = NewTop(100, 80);
  TWnd_Child* b = NewChild(top2, 10, 10, 0);
  TWnd* shellB = b->Wrap(0);
  DestroyWindow(top2->Handle());
  EXPECT_TRUE(shellB->windowDestroyed);
  delete b;
  delete top2;
  // The shell freed first: the window forgets it.
  TWnd_Child* c = NewChild(top.get(), 10, 10, 0);
  TWnd* shellC = c->Wrap(0);
  delete shellC;
  EXPECT_EQ(c->shellLink, nullptr);
  delete c;
  Drain();
}

const UINT kPing = WM_APP + 11, kPong = WM_APP + 12;

TEST(WndRobust, NestedMessagesDuringABroadcast) {
  std::unique_ptr<TTestTop> top(NewTop(200, 100));
  std::vector<TProbe<TWnd_Child>*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  TProbe<TWnd_Child>* late = nullptr;
  HWND killed = kids[3]->Handle();
  kids[1]->handle = [&](TWndMessage& m, TRoute&, LRESULT&) {
    if (m.msg == kPing) top->BroadcastToChildren(kPong, 0, 0);  // re-entered
    return false;
  };
  kids[2]->handle = [&](TWndMessage& m, TRoute&, LRESULT&) {
    if (m.msg == kPing) {
      DestroyWindow(killed);                                        // a later sibling goes
      late = WndNew<TProbe<TWnd_Child>>("", top->Handle());         // a new one comes
      TBroadcastArgs pong(kPong, bcVisibleOnly);
      pong.start = top->Handle();
      BroadcastToWindows(pong);
    }
    return false;
  };
  top->BroadcastToChildren(kPing, 0, 0);
  EXPECT_EQ(kids[0]->Seen(kPing), 1);
  EXPECT_EQ(kids[1]->Seen(kPing), 1);
  EXPECT_EQ(kids[2]->Seen(kPing), 1);
  EXPECT_EQ(kids[3]->Seen(kPing), 0) << "destroyed before its turn";
  EXPECT_EQ(kids[4]->Seen(kPing), 1);
  EXPECT_EQ(late->Seen(kPing), 0) << "made after the walk began";
  EXPECT_EQ(kids[0]->Seen(kPong), 2);
  EXPECT_EQ(kids[4]->Seen(kPong), 2);
  EXPECT_EQ(kids[3]->Seen(kPong), 1) << "only the pong sent before it went";
  EXPECT_EQ(late->Seen(kPong), 1);
  for (auto* k : kids) delete k;
  delete late;
}

// A window that asks for the parent's layout again while it is being laid out.
class TRestless : public TWnd_Child {
 public:
  TWnd* sibling = nullptr;
  bool WantsFitToContent(uint32_t) override { return true; }
  void FitToContent(RECT& r) override {
    if (sibling && sibling->desiredHeight < 40) sibling->SetHeight(sibling->desiredHeight + 10);
    r.bottom = r.top + 25;
  }
};

TEST(WndRobust, LayoutAskedForDuringALayoutEndsInTheFinalPlaces) {
  std::unique_ptr<TTestTop> top(NewTop(200, 200));
  std::unique_ptr<TWnd_Child> band(NewChild(top.get(), 0, 10, alTop));
  std::unique_ptr<TRestless> r(WndNew<TRestless>("", top->Handle()));
  r->SetAlign(alTop);
  r->sibling = band.get();
  std::unique_ptr<TWnd_Child> fill(NewChild(top.get(), 0, 0, alFill));
  EXPECT_EQ(band->desiredHeight, 40);
  EXPECT_TRUE(RectEqual(RectInParent(band->Handle()), MakeRect(0, 0, 200, 40)));
  EXPECT_TRUE(RectEqual(RectInParent(r->Handle()), MakeRect(0, 40, 200, 65)));
  EXPECT_TRUE(RectEqual(RectInParent(fill->Handle()), MakeRect(0, 65, 200, 200)));
}

// --- Handles -----------------------------------------------------------------

// Live GDI objects of the process: GetGuiResources where the system counts,
// otherwise the objects found in the handle table.
DWORD GdiObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return n;
  for (uintptr_t h = 1; h < 0x10000; ++h)
    if (GetObjectType((HGDIOBJ)h)) n++;
  return n;
}

// USER objects: GetGuiResources, otherwise the windows of this thread.
BOOL CALLBACK CountWindow(HWND h, LPARAM p) {
  ++*(DWORD*)p;
  EnumChildWindows(h, CountWindow, p);
  return TRUE;
}
DWORD UserObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (n) return n;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, (LPARAM)&n);
  return n;
}

// The toolkit's property names. Their global atoms are shared by every
// process of the window station and live exactly as long as some window
// carries such a property: Win32 deletes them with the last one.
const char* const kToolkitProps[] = {"QUAVPROP_OBJ", "QUAVPROP_FNT"};

bool ToolkitAtomsPresent() {
  for (const char* name : kToolkitProps)
    if (GlobalFindAtomA(name)) return true;
  return false;
}

BOOL CALLBACK FindToolkitWindow(HWND h, LPARAM found) {
  for (const char* name : kToolkitProps)
    if (GetPropA(h, name)) *(bool*)found = true;
  if (!*(bool*)found) EnumChildWindows(h, FindToolkitWindow, found);
  return !*(bool*)found;
}

// A window of any process (other test programs run beside this one) that
// carries a toolkit property.
bool ToolkitWindowsAnywhere() {
  bool found = false;
  EnumWindows(FindToolkitWindow, (LPARAM)&found);
  return found;
}

// One window of the mix below, made and freed.
void MakeAndFree(TTestTop* top, int i) {
  switch (i % 4) {
    case 0: {  // plain child, painted once
      TWnd_Child* c = NewChild(top, 20, 10, alTop);
      c->SetBorderWidth(1);
      c->Refresh();
      delete c;
      break;
    }
    case 1: {  // a parent with a child whose font follows a change
      TWnd_Child* p = NewChild(top, 20, 10, alLeft);
      TWnd_Child* c = NewChild(p, 5, 5, 0);
      p->font->SetPointSize(9 + i % 7);
      delete c;
      delete p;
      break;
    }
    case 2: {  // wrapped in a shell, which closes when its posted request comes
      TWnd_Child* c = NewChild(top, 20, 10, alBottom);
      c->WrapPadded(0, 1, 1, 1, 1);
      delete c;
      Drain();
      break;
    }
    case 3: {  // Win32 destroys the windows before the objects are freed
      TWnd_Child* p = NewChild(top, 20, 10, alRight);
      TWnd_Child* c = NewChild(p, 5, 5, 0);
      DestroyWindow(p->Handle());
      delete c;
      delete p;
      break;
    }
  }
}

TEST(WndRobust, TenThousandWindowsLeaveNoHandlesBehind) {
  std::unique_ptr<TTestTop> top(NewTop(200, 100));
  EXPECT_TRUE(ToolkitAtomsPresent());
  // Warm up what the system and the drawing layer cache (classes, contexts,
  // pens and brushes, fonts).
  for (int i = 0; i < 200; ++i) MakeAndFree(top.get(), i);
  Drain();
  DWORD gdiBefore = GdiObjects(), userBefore = UserObjects();
  DWORD start = GetTickCount();
  const int kWindows = 10000;
  for (int i = 0; i < kWindows; ++i) MakeAndFree(top.get(), i);
  Drain();
  DWORD ms = GetTickCount() - start;
  DWORD gdiAfter = GdiObjects(), userAfter = UserObjects();
  printf("%d windows made and freed in %lu ms; GDI objects %lu -> %lu, USER objects %lu -> %lu\n",
         kWindows, (unsigned long)ms, (unsigned long)gdiBefore, (unsigned long)gdiAfter,
         (unsigned long)userBefore, (unsigned long)userAfter);
  EXPECT_LE(gdiAfter, gdiBefore + 2);
  EXPECT_LE(userAfter, userBefore);
  // With no toolkit window left anywhere, no atom of the toolkit may be left.
  top.reset();
  Drain();
  bool othersBefore = ToolkitWindowsAnywhere();
  bool atoms = ToolkitAtomsPresent();
  bool othersAfter = ToolkitWindowsAnywhere();
  if (othersBefore || othersAfter)
    printf("atoms not compared: another program shows toolkit windows\n");
  else
    EXPECT_FALSE(atoms) << "the atoms go with the last window";
}

}  // namespace
