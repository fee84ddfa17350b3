// Layout on real windows: each child's rectangle (as Win32 has it, in its
// parent's client coordinates) after its parent's layout passes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WndTest.h"

using namespace wndtest;

namespace {

// One child of a case: alignment bits, wished size, gaps and the rectangle layout must give it. A
// docked band takes only its thickness from the wish and spans the other way, so {alTop, 0, 20} in
// a parent 300 wide becomes (0,0,300,20).
struct ChildSpec {
  uint32_t align;
  // For a band the gaps are kept from the parent's edge: alBottom, 30 high with gy 5, lands at
  // 165..195 of 200, and the next windows end at 165. For a free position they are an offset:
  // 0x001, 50 wide with gx 5, starts at 300 - 50 + 5 = 255. With 0x40 and 0x4000 added they count
  // inwards instead: 300 - 50 - 5 = 245.
  int32_t w, h, gx, gy;
  // Depends on what earlier windows left over. In the width-consuming case 0..120 and 230..300 are
  // already taken when the 40 wide window is centred, so it starts at 120 + (110 - 40) / 2 = 155.
  RECT expect;
};

// A parent setup and its children. The expected rectangles hold only for a client area of 300 x
// 200, so a test using the table must create its top window in that size.
struct LayoutCase {
  const char* name;
  // Decides which bands are cut off first. Mode 0 serves top and bottom before left and right,
  // mode 1 serves left before top, and mode 2 goes by child order. The same top band of 20 and
  // left band of 50 put the left band's top at 20 in mode 0 and at 0 in mode 1.
  int32_t mode;
  // Four insets held in a RECT, not a rectangle: {10, 20, 30, 40} leaves the inner area
  // (10,20,270,160).
  RECT padding;
  // The order is the creation order, which mode 2 and the consuming windows depend on. The index
  // also pairs an entry with its window in the vector BuildCase returns.
  std::vector<ChildSpec> children;
};

// Rectangles are compared as text because RECT has no operator== and would print as raw bytes in a
// failure. Four 32-bit numbers of at most 11 characters need 50 bytes with punctuation and the end
// mark, so 64 is enough.
std::string Show(const RECT& r) {
  char b[64];
  snprintf(b, sizeof b, "(%ld,%ld,%ld,%ld)", (long)r.left, (long)r.top, (long)r.right,
           (long)r.bottom);
  return b;
}

// Expands to a bare EXPECT_EQ without a semicolon, so a caller can still append a message with <<.
#define EXPECT_RECT(actual, expected) \
  EXPECT_EQ(Show(actual), Show(expected))

RECT R(int32_t l, int32_t t, int32_t r, int32_t b) { return MakeRect(l, t, r, b); }

const RECT kNoPad = {0, 0, 0, 0};

// Parent client area 300 x 200 throughout.
const LayoutCase kCases[] = {
    {"mode 0: top band, left band below it, fill",
     0,
     kNoPad,
     {{alTop, 0, 20, 0, 0, R(0, 0, 300, 20)},
      {alLeft, 50, 0, 0, 0, R(0, 20, 50, 200)},
      {alFill, 0, 0, 0, 0, R(50, 20, 300, 200)}}},
    {"mode 1: left band first, top band beside it",
     1,
     kNoPad,
     {{alTop, 0, 20, 0, 0, R(50, 0, 300, 20)},
      {alLeft, 50, 0, 0, 0, R(0, 0, 50, 200)},
      {alFill, 0, 0, 0, 0, R(50, 20, 300, 200)}}},
    {"mode 2: all sides in child order",
     2,
     kNoPad,
     {{alLeft, 50, 0, 0, 0, R(0, 0, 50, 200)},
      {alTop, 0, 20, 0, 0, R(50, 0, 300, 20)},
      {alBottom, 0, 10, 0, 0, R(50, 190, 300, 200)},
      {alFill, 0, 0, 0, 0, R(50, 20, 300, 190)}}},
    {"bottom and right bands keep their gaps from the edges",
     0,
     kNoPad,
     {{alBottom, 0, 30, 0, 5, R(0, 165, 300, 195)},
      {alRight, 40, 0, 10, 0, R(250, 24, 290, 165)},
      {alTop, 0, 20, 0, 4, R(0, 4, 300, 24)},
      {alFill, 0, 0, 0, 0, R(0, 24, 250, 165)}}},
    {"aligned placement: centred at the bottom with an offset, free positions",
     0,
     kNoPad,
     {{0x102, 100, 22, 0, -10, R(100, 168, 200, 190)},
      {0, 30, 10, 15, 40, R(15, 40, 45, 50)},
      {0x202, 100, 50, 0, 0, R(100, 75, 200, 125)},
      {0x001, 50, 20, 5, 0, R(255, 0, 305, 20)},
      {0x101 | 0x40 | 0x4000, 50, 20, 5, 3, R(245, 177, 295, 197)}}},
    {"consuming width: each window takes its width off the area",
     0,
     kNoPad,
     {{0x400100, 60, 20, 0, 0, R(0, 180, 60, 200)},
      {0x400100, 60, 20, 0, 0, R(60, 180, 120, 200)},
      {0x400101, 70, 20, 0, 0, R(230, 180, 300, 200)},
      {0x400102, 40, 20, 0, 0, R(155, 180, 195, 200)}}},
    {"consuming height: windows stack from the top",
     0,
     kNoPad,
     {{0x800000, 50, 30, 0, 0, R(0, 0, 50, 30)},
      {0x800000, 50, 30, 0, 0, R(0, 30, 50, 60)},
      {0x800100, 50, 30, 0, 0, R(0, 170, 50, 200)},
      {0x800000, 70, 10, 0, 0, R(0, 60, 70, 70)}}},
    {"clipping: a clipped band stays inside the area",
     0,
     kNoPad,
     {{alLeft | alClip, 400, 0, 0, 0, R(0, 0, 300, 200)}}},
    {"clipping: clipped spans stay inside what the bands left",
     0,
     kNoPad,
     {{alRight, 100, 0, 0, 0, R(200, 0, 300, 200)},
      {0x0D0D, 400, 300, 0, 0, R(0, 0, 200, 200)}}},
    {"padding frames the inner rectangle",
     0,
     {10, 20, 30, 40},
     {{alTop, 0, 15, 0, 0, R(10, 20, 270, 35)},
      {0, 5, 5, 0, 0, R(10, 35, 15, 40)},
      {alFill, 0, 0, 0, 0, R(10, 35, 270, 160)}}},
};

// The case's children made in the top window, in the case's order.
std::vector<std::unique_ptr<TWnd_Child>> BuildCase(TTestTop& top, const LayoutCase& c) {
  // Mode and padding are in place before the first child exists, so the parent never lays these
  // children out under other settings.
  top.SetLayoutOrder(c.mode);
  top.SetPadding(c.padding);
  std::vector<std::unique_ptr<TWnd_Child>> kids;
  for (const ChildSpec& s : c.children) {
    TWnd_Child* k = WndNew<TWnd_Child>("", top.Handle());
    // Every setter here changes what the parent has to lay out. The tests look only at the final
    // state, which must not depend on the passes in between.
    k->SetAlign(s.align);
    k->SetGaps(s.gx, s.gy);
    k->SetSize(s.w, s.h);
    // The vector owns the children from here. A parent also frees the children it still has, so
    // the vector has to die before the top window; the callers declare it after the top window for
    // that reason.
    kids.emplace_back(k);
  }
  return kids;
}

TEST(WndLayout, ChildrenLandWhereTheRulesPlaceThem) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh parent for each case, so bands, padding and mode of one entry cannot reach the next.
    std::unique_ptr<TTestTop> top(NewTop(300, 200));
    std::vector<std::unique_ptr<TWnd_Child>> kids = BuildCase(*top, c);
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_RECT(RectInParent(kids[i]->Handle()), c.children[i].expect) << "child " << i;
      // The object's own record must agree with the real window, otherwise later layout passes
      // would work from a stale rectangle.
      EXPECT_RECT(kids[i]->actualRect, c.children[i].expect) << "child " << i;
    }
  }
}

// A window built while its layout is held: nothing is placed meanwhile,
// however many children come; ReleaseLayout places every one of them as the
// rules do, children of children included.
TEST(WndLayout, HeldLayoutPlacesNothingUntilReleased) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TTestTop> top(NewTop(300, 200));
    // Must come before BuildCase: without the hold, the setters in there would place the children
    // at once and the check for empty rectangles would fail.
    top->HoldLayout();
    std::vector<std::unique_ptr<TWnd_Child>> kids = BuildCase(*top, c);
    for (size_t i = 0; i < kids.size(); ++i)
      EXPECT_RECT(RectInParent(kids[i]->Handle()), R(0, 0, 0, 0)) << "child " << i;
    top->ReleaseLayout();
    for (size_t i = 0; i < kids.size(); ++i)
      EXPECT_RECT(RectInParent(kids[i]->Handle()), c.children[i].expect) << "child " << i;
  }
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  top->HoldLayout();
  // Two levels under one hold: the hold is set on the top window only, yet the child of the panel
  // must stay unplaced too.
  std::unique_ptr<TWnd_Child> panel(NewChild(top.get(), 0, 0, alFill));
  panel->SetPaddingAll(5);
  std::unique_ptr<TWnd_Child> inner(NewChild(panel.get(), 0, 20, alTop));
  EXPECT_RECT(RectInParent(inner->Handle()), R(0, 0, 0, 0));
  top->ReleaseLayout();
  EXPECT_RECT(RectInParent(panel->Handle()), R(0, 0, 300, 200));
  // The panel fills 300 x 200 and its padding of 5 leaves 5..295 across; the inner band is 20
  // high, hence 5..25 down.
  EXPECT_RECT(RectInParent(inner->Handle()), R(5, 5, 295, 25));
  // Released once for good: later changes are laid out at once.
  top->SetSize(200, 100);
  EXPECT_RECT(RectInParent(inner->Handle()), R(5, 5, 195, 25));
}

// These alignments belong to no layout pass, so a child keeps the empty rectangle it was created
// with although it wishes for 40 x 30.
TEST(WndLayout, WindowsOutsideAllPassesAreNeverPlaced) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  for (uint32_t flags : {0x04u, (uint32_t)alFlowVertFar, (uint32_t)alLinedUp}) {
    // Freed at the end of each turn, so the next flag is tried in an empty parent again.
    std::unique_ptr<TWnd_Child> k(NewChild(top.get(), 40, 30, flags));
    EXPECT_RECT(RectInParent(k->Handle()), R(0, 0, 0, 0)) << flags;
  }
}

TEST(WndLayout, ResizingTheParentLaysTheChildrenOutAgain) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> bar(NewChild(top.get(), 0, 20, alBottom));
  std::unique_ptr<TWnd_Child> side(NewChild(top.get(), 60, 0, alRight));
  std::unique_ptr<TWnd_Child> centre(NewChild(top.get(), 40, 40, 0x202));
  std::unique_ptr<TWnd_Child> rest(NewChild(top.get(), 0, 0, alFill));
  top->SetSize(400, 300);
  EXPECT_RECT(RectInParent(bar->Handle()), R(0, 280, 400, 300));
  EXPECT_RECT(RectInParent(side->Handle()), R(340, 0, 400, 280));
  // Centred in what the bands left, not in the whole client area: 340 x 280 remain of 400 x 300,
  // so left is (340 - 40) / 2 = 150 and top (280 - 40) / 2 = 120.
  EXPECT_RECT(RectInParent(centre->Handle()), R(150, 120, 190, 160));
  // The centred window consumes nothing, so the filling one still gets the full remainder beneath
  // it.
  EXPECT_RECT(RectInParent(rest->Handle()), R(0, 0, 340, 280));
  // The child's own wish is untouched by layout.
  EXPECT_RECT(bar->desiredRect, R(0, 0, 0, 20));
}

TEST(WndLayout, NestedChildrenFollowTheirParentsSize) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> panel(NewChild(top.get(), 0, 0, alFill));
  panel->SetPaddingAll(5);
  std::unique_ptr<TWnd_Child> inner(NewChild(panel.get(), 0, 0, alFill));
  EXPECT_RECT(RectInParent(inner->Handle()), R(5, 5, 295, 195));
  // Only the top window is resized; the change has to travel through the panel to its child. 200 x
  // 100 less 5 on each side gives (5,5,195,95).
  top->SetSize(200, 100);
  EXPECT_RECT(RectInParent(inner->Handle()), R(5, 5, 195, 95));
  EXPECT_RECT(panel->innerRect, R(5, 5, 195, 95));
}

// The window starts at (100,100,200,200) in screen coordinates. Shrinking it to 50 x 50 leaves 50
// pixels to share out: anchor 0 keeps the top left corner, 2 the bottom right, 1 the top right, 4
// the bottom left, and 8 splits them evenly, 25 a side. An odd remainder rounds down: 51 leaves
// 49, and 49 / 2 = 24 puts the edge at 124.
TEST(WndLayout, SetSizeKeepsTheAnchorPoint) {
  struct Case {
    uint32_t anchor;
    int32_t w, h;
    RECT expect;
  } cases[] = {{0, 50, 50, R(100, 100, 150, 150)},
               {8, 50, 50, R(125, 125, 175, 175)},
               {2, 50, 50, R(150, 150, 200, 200)},
               {1, 50, 50, R(150, 100, 200, 150)},
               {4, 50, 50, R(100, 150, 150, 200)},
               {8, 51, 51, R(124, 124, 175, 175)}};
  for (const Case& c : cases) {
    std::unique_ptr<TTestTop> top(NewTop(100, 100, 100, 100));
    // Has to be set before SetSize, which reads it to choose the corner that stays put.
    top->anchor = c.anchor;
    top->SetSize(c.w, c.h);
    RECT r;
    GetWindowRect(top->Handle(), &r);
    EXPECT_RECT(r, c.expect) << "anchor " << c.anchor;
  }
}

TEST(WndLayout, SizeLimitsClampRequests) {
  std::unique_ptr<TTestTop> top(NewTop(600, 400));
  std::unique_ptr<TWnd_Child> k(NewChild(top.get()));
  // The arguments are minimum and maximum width, then minimum and maximum height; a 0 means no
  // limit, which is why 400 x 300 passes unchanged below.
  k->SetSizeLimits(100, 0, 50, 0);
  struct Case {
    // ew and eh are the wish after clamping. 40 x 30 is raised to 100 x 50, while a negative width
    // passes through unclamped, so -5 stays -5 despite the minimum of 100.
    int32_t w, h, ew, eh;
  } cases[] = {{40, 30, 100, 50}, {400, 300, 400, 300}, {-5, 60, -5, 60}};
  for (const Case& c : cases) {
    k->SetSize(c.w, c.h);
    EXPECT_EQ(k->desiredWidth, c.ew) << c.w;
    EXPECT_EQ(k->desiredHeight, c.eh) << c.h;
  }
  // Maxima lower, and a new limit moves the window at once.
  k->SetSize(300, 200);
  // No SetSize follows: the limits themselves must cut the current 300 x 200 down to 150 x 120.
  k->SetSizeLimits(0, 150, 0, 120);
  EXPECT_RECT(RectInParent(k->Handle()), R(0, 0, 150, 120));
  // Minimum 160 now contradicts the maximum of 120, and the maximum decides.
  k->SetMinHeight(160);
  EXPECT_EQ(k->desiredHeight, 120) << "a maximum below the minimum wins";
}

TEST(WndLayout, SameBoundsTwiceAskTheParentOnce) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> k(NewChild(top.get()));
  // Drops what creating the child sent to the parent, so that the counts start from zero.
  top->seen.clear();
  k->SetBoundsXYWH(0, 0, 30, 30);
  k->SetBoundsXYWH(0, 0, 30, 30);
  EXPECT_EQ(top->Seen(TWM_RELAYOUT), 1);
  // Two calls with the same value make one request, and the same goes for the gaps. SetWidth(30)
  // repeats the width already set and adds none, so the total is 1 + 1 + 1 = 3.
  k->SetAlign(alTop);
  k->SetAlign(alTop);
  k->SetGaps(2, 3);
  k->SetGaps(2, 3);
  k->SetWidth(30);
  EXPECT_EQ(top->Seen(TWM_RELAYOUT), 3);
}

TEST(WndLayout, ClientSizeAndFitSizeCountTheFrame) {
  TTestTop* framed = new TTestTop();
  framed->CreateStyled("framed", nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0);
  // The outer size has to grow by caption and sizing border, so that the client area itself comes
  // out as 220 x 130.
  framed->SetClientSize(220, 130);
  RECT client;
  GetClientRect(framed->Handle(), &client);
  EXPECT_EQ(client.right, 220);
  EXPECT_EQ(client.bottom, 130);
  TWnd_Child* label = NewChild(framed, 10, 10, alTop);  // freed with its parent
  TWnd* shell = label->WrapPadded(0, 10, 10, 10, 10);
  Drain();
  // The size asked for is the label's; the shell adds its padding of 10 on every side: 200 + 20 =
  // 220 and 50 + 20 = 70.
  label->FitSize(200, 50);
  EXPECT_EQ(shell->desiredWidth, 220);
  EXPECT_EQ(shell->desiredHeight, 70);
  EXPECT_RECT(RectInParent(shell->Handle()), R(0, 0, 220, 70));
  EXPECT_RECT(RectInParent(label->Handle()), R(10, 10, 210, 60));
  label->SetClientSize(100, 20);
  EXPECT_EQ(shell->desiredHeight, 40);
  // Takes the label and its shell along, which is why neither has an owner of its own here.
  delete framed;
}

TEST(WndLayout, ChildExtentUnitesTheChildren) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  RECT r;
  top->ChildExtent(r);
  // Without children the result is the empty rectangle, not leftovers in r.
  EXPECT_RECT(r, R(0, 0, 0, 0));
  std::unique_ptr<TWnd_Child> a(NewChild(top.get(), 20, 10, 0));
  a->SetGaps(30, 40);
  std::unique_ptr<TWnd_Child> b(NewChild(top.get(), 50, 20, 0x101));
  top->ChildExtent(r);
  // The first child covers (30,40,50,50) and the second, in the bottom right corner,
  // (250,180,300,200); the union runs from 30,40 to 300,200.
  EXPECT_RECT(r, R(30, 40, 300, 200));
  top->ChildExtentSize(r);
  // The same extent moved to the origin: 300 - 30 = 270 wide and 200 - 40 = 160 high.
  EXPECT_RECT(r, R(0, 0, 270, 160));
}

// --- Shells ------------------------------------------------------------------

TEST(WndLayout, WrapHandsTheLayoutToTheShell) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> first(NewChild(top.get(), 0, 30, alTop));
  // Held by a plain pointer because the test deletes it by hand at the end, to see the shell go
  // with it.
  TWnd_Child* k = NewChild(top.get(), 0, 40, alTop);
  std::unique_ptr<TWnd_Child> after(NewChild(top.get(), 0, 0, alFill));
  k->SetGaps(0, 5);
  k->SetBackgroundColour(0x123456);
  TWnd* shell = k->WrapPadded(WS_EX_CLIENTEDGE, 4, 4, 4, 4);
  Drain();  // the old parent lays out again when its posted request comes
  // Wrapping again must hand back the existing shell, even with other arguments, rather than nest
  // a second one.
  EXPECT_EQ(k->Wrap(0), shell) << "wrapped once";
  EXPECT_EQ(shell->wrappedLink, k);
  EXPECT_EQ(k->shellLink, shell);
  EXPECT_EQ(k->Outermost(), shell);
  EXPECT_EQ(shell->Innermost(), k);
  EXPECT_EQ(k->OuterOrSelf(), shell);
  EXPECT_EQ(shell->align, (uint32_t)alTop);
  EXPECT_EQ(shell->gapY, 5);
  EXPECT_EQ(shell->bgColour, 0x123456u);
  // Alignment, gap and colour have moved to the shell; the window itself now only fills it. If it
  // kept alTop, its height would no longer follow the shell.
  EXPECT_EQ(k->align, (uint32_t)alFill);
  EXPECT_EQ(k->parentHwnd, shell->Handle());
  EXPECT_EQ(GetWindow(first->Handle(), GW_HWNDNEXT), shell->Handle()) << "same place in Z order";
  // The shell sits where the window was; the window fills the shell's inner area.
  EXPECT_RECT(RectInParent(shell->Handle()), R(0, 35, 300, 75));
  RECT client;
  GetClientRect(shell->Handle(), &client);
  // Measured against the real client area because the edge style takes a border whose width
  // depends on the system. The shell keeps the window's old outer height of 40, so the content
  // shrinks.
  EXPECT_RECT(RectInParent(k->Handle()), R(4, 4, client.right - 4, client.bottom - 4));
  EXPECT_RECT(RectInParent(after->Handle()), R(0, 75, 300, 200));
  // Sizing the window sizes its shell; alignment is the shell's.
  k->SetHeight(60);
  EXPECT_EQ(shell->desiredHeight, 60);
  k->SetAlign(alBottom);
  EXPECT_EQ(shell->align, (uint32_t)alBottom);
  // The gap of 5 went to the shell and survives the new alignment: bottom 200 - 5 = 195, top 195 -
  // 60 = 135.
  EXPECT_RECT(RectInParent(shell->Handle()), R(0, 135, 300, 195));
  // Freeing the window closes its shell.
  HWND shellHwnd = shell->Handle();
  delete k;
  // Checked through the handle saved before the delete, as the shell object may be gone, and with
  // a wait, since the shell need not close within the delete.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(shellHwnd); }));
}

TEST(WndLayout, PaddingKeepContentGrowsTheShell) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> k(NewChild(top.get(), 100, 30, 0));
  // Unlike WrapPadded, the window keeps its 100 x 30 and the shell grows around it. The paddings
  // run left, top, right, bottom: 100 + 5 + 7 = 112 and 30 + 6 + 8 = 44.
  TWnd* shell = k->WrapPaddedKeepContent(0, 5, 6, 7, 8);
  EXPECT_EQ(shell->desiredWidth, 112);
  EXPECT_EQ(shell->desiredHeight, 44);
  EXPECT_RECT(RectInParent(k->Handle()), R(5, 6, 105, 36));
}

TEST(WndLayout, ShellLimitsAreTheWindowsGrownByTheFrame) {
  std::unique_ptr<TTestTop> top(NewTop(300, 200));
  std::unique_ptr<TWnd_Child> k(NewChild(top.get(), 10, 10, 0));
  TWnd* shell = k->WrapPadded(0, 10, 5, 10, 5);
  k->SetSizeLimits(100, 0, 20, 40);
  TSizeLimits l;
  shell->GetSizeLimits(l);
  EXPECT_EQ(l.minWidth, 120);
  // A maximum of 0 means unlimited and must stay 0; adding the frame would turn it into a real
  // limit of 20.
  EXPECT_EQ(l.maxWidth, 0);
  EXPECT_EQ(l.minHeight, 30);
  EXPECT_EQ(l.maxHeight, 50);
  EXPECT_EQ(shell->desiredWidth, 120);
  EXPECT_EQ(shell->desiredHeight, 30);
  k->SetSize(500, 500);
  // The window's maximum of 40 plus 5 above and 5 below caps the shell at 50, whatever height is
  // asked for.
  EXPECT_EQ(shell->desiredHeight, 50);
}

// A window whose height follows the width it is given (like a wrapping label).
class THalfHigh : public TWnd_Child {
 public:
  // Asks for fitting only while docked to a side; otherwise the wished size stands.
  bool WantsFitToContent(uint32_t align) override { return (align & alDockSides) != 0; }
  // Changes the bottom only: the width is given by the layout and the height follows it, halved
  // and rounded down.
  void FitToContent(RECT& r) override { r.bottom = r.top + RectWidth(r) / 2; }
};

TEST(WndLayout, DockedWindowsFitTheirContentThroughTheirShells) {
  std::unique_ptr<TTestTop> top(NewTop(300, 400));
  std::unique_ptr<THalfHigh> plain(WndNew<THalfHigh>("", top->Handle()));
  plain->SetAlign(alTop);
  plain->SetSize(10, 10);
  // The wished height of 10 gives way to the fitted one, 300 / 2 = 150.
  EXPECT_RECT(RectInParent(plain->Handle()), R(0, 0, 300, 150));
  std::unique_ptr<THalfHigh> wrapped(WndNew<THalfHigh>("", top->Handle()));
  wrapped->SetSize(10, 10);
  wrapped->SetAlign(alTop);
  TWnd* shell = wrapped->WrapPadded(0, 5, 5, 5, 5);
  // The next layout of the parent (here for a new child) fits the shell.
  std::unique_ptr<TWnd_Child> fill(NewChild(top.get(), 0, 0, alFill));
  // The fit has to allow for the padding: 300 - 10 = 290 wide inside, 145 high, plus 10 again
  // makes 155, so the shell runs from 150 to 305.
  EXPECT_RECT(RectInParent(shell->Handle()), R(0, 150, 300, 305));
  EXPECT_RECT(RectInParent(wrapped->Handle()), R(5, 5, 295, 150));
  EXPECT_RECT(RectInParent(fill->Handle()), R(0, 305, 300, 400));
}

}  // namespace
