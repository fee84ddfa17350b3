// Painting on real windows, checked by reading back the pixels the window
// painted: background, border sides, edge sets and their placement, the
// background event, transparency; then the cached context and hover tracking.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WndTest.h"

using namespace wndtest;

namespace {

// COLORREF keeps red in the low byte, so kBack is blue C0, green 40, red 20. Its three channels
// differ, and a mix-up of red and blue would show in every probe of the background.
const COLORREF kBack = 0x00C04020;
const COLORREF kRed = 0x000000FF;
const COLORREF kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000, kSilver = 0xC0C0C0;

struct Probe {
  int32_t x, y;
  COLORREF colour;
};

// Each test holds its child in a local unique_ptr, which is destroyed before the fixture's top.
// The child therefore leaves its parent first, while the parent window still exists.
class WndPaint : public ::testing::Test {
 protected:
  void SetUp() override { top.reset(NewTop(200, 150)); }
  // A child of w x h at the parent's top-left, painted once.
  TWnd_Child* Painted(int32_t w, int32_t h) {
    // The caller owns the result. Tests change borders, edges or handlers on it first and then
    // call Repaint, so that the pixels they read reflect those settings.
    TWnd_Child* c = NewChild(top.get(), w, h, 0);
    c->SetBackgroundColour(kBack);
    return c;
  }
  static void Repaint(TWnd* w) { w->Refresh(); }
  // EXPECT rather than ASSERT lets the remaining probes run after a mismatch, so one failure
  // reports every wrong pixel with its position.
  static void ExpectPixels(TWnd* w, const std::vector<Probe>& probes, const char* what) {
    for (const Probe& p : probes)
      EXPECT_EQ(PixelAt(w->Handle(), p.x, p.y), p.colour)
          << what << " at (" << p.x << ", " << p.y << ")";
  }
  std::unique_ptr<TTestTop> top;
};

TEST_F(WndPaint, BackgroundFillsTheClientArea) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  Repaint(c.get());
  ExpectPixels(c.get(), {{0, 0, kBack}, {39, 29, kBack}, {20, 15, kBack}}, "background");
}

TEST_F(WndPaint, BorderRingsOnTheChosenSides) {
  // Probes sit in pairs on both sides of a border's inner edge. In a 40 x 30 window, width 2 on
  // all sides covers columns 0-1 and 38-39, so (2, 2) and (37, 27) are the first and last
  // background pixels. Width 3 at the bottom covers rows 27 to 29, so (39, 27) is red and (39, 26)
  // is not.
  struct Case {
    int32_t width;
    uint32_t sides;
    std::vector<Probe> probes;
  } cases[] = {
      {2, 15, {{0, 0, kRed}, {1, 1, kRed}, {39, 29, kRed}, {38, 28, kRed}, {2, 2, kBack},
               {37, 27, kBack}, {20, 0, kRed}, {0, 15, kRed}}},
      {1, sideTop, {{0, 0, kRed}, {39, 0, kRed}, {0, 1, kBack}, {20, 29, kBack}, {0, 15, kBack}}},
      {3, sideLeft | sideBottom,
       {{0, 0, kRed}, {2, 0, kRed}, {3, 0, kBack}, {39, 29, kRed}, {39, 27, kRed},
        {39, 26, kBack}, {20, 10, kBack}}},
      {0, 15, {{0, 0, kBack}, {39, 29, kBack}}},
  };
  for (const Case& k : cases) {
    // A new window for each case keeps the sides and width of one case out of the next.
    std::unique_ptr<TWnd_Child> c(Painted(40, 30));
    c->SetBorderColour(kRed);
    c->SetBorderSides(k.sides);
    c->SetBorderWidth(k.width);
    Repaint(c.get());
    ExpectPixels(c.get(), k.probes, "border");
  }
}

TEST_F(WndPaint, NegativeBorderWidthIsIgnored) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  c->SetBorderColour(kRed);
  c->SetBorderWidth(1);
  // The earlier width of 1 must survive, neither replaced nor clamped to 0: the ring is still one
  // pixel, so (0, 0) is red and (1, 1) is background.
  c->SetBorderWidth(-3);
  EXPECT_EQ(c->borderWidth, 1);
  Repaint(c.get());
  ExpectPixels(c.get(), {{0, 0, kRed}, {1, 1, kBack}}, "border");
}

TEST_F(WndPaint, EdgeSetsAndTheirPlacement) {
  RECT content = {};
  // The content rectangle is what the edges leave of 40 x 30. Set 4 along the bottom takes four
  // rows, 26 to 29, so its content ends at 26; set 5 takes two pixels from each side and leaves
  // (2, 2, 38, 28).
  struct Case {
    int32_t set;
    uint32_t placement;
    RECT content;
    std::vector<Probe> probes;
  } cases[] = {
      // A one-line sunken box of height 2 at the top; the content moves down by 2.
      {1, 0x210000, {0, 2, 40, 30},
       {{0, 0, kGrey}, {38, 0, kGrey}, {39, 0, kWhite}, {0, 1, kGrey}, {1, 1, kWhite},
        {39, 1, kWhite}, {0, 2, kBack}, {20, 15, kBack}}},
      // Sunken field around the window: grey/white outside, black/silver inside.
      {5, edgesAround, {2, 2, 38, 28},
       {{0, 0, kGrey}, {0, 29, kGrey}, {39, 0, kWhite}, {39, 29, kWhite}, {1, 1, kBlack},
        {38, 1, kSilver}, {1, 28, kBlack}, {38, 28, kSilver}, {2, 2, kBack}}},
      // Raised line as a band on the left, clipped.
      {2, 0x240000, {2, 0, 40, 30},
       {{0, 5, kWhite}, {1, 5, kGrey}, {2, 5, kBack}}},
      // Ridge along the bottom.
      {4, 0x220000, {0, 0, 40, 26}, {{5, 26, kWhite}, {5, 27, kGrey}, {5, 28, kWhite}, {5, 29, kGrey},
                                     {5, 25, kBack}}},
  };
  for (const Case& k : cases) {
    std::unique_ptr<TWnd_Child> c(Painted(40, 30));
    // The four expected rectangles all differ, so a paint that never reached this handler would
    // leave the previous case's value and fail the comparison below.
    c->OnPaint = [&](TWnd*, HDC, const RECT&, const RECT& r) { content = r; };
    c->SetEdges(EdgeSet(k.set));
    c->SetEdgePlacement(k.placement);
    Repaint(c.get());
    ExpectPixels(c.get(), k.probes, "edges");
    EXPECT_TRUE(RectEqual(content, k.content)) << "set " << k.set << ": content (" << content.left
                                               << "," << content.top << "," << content.right
                                               << "," << content.bottom << ")";
  }
}

TEST_F(WndPaint, BuiltInEdgeSets) {
  EXPECT_EQ(EdgeSet(0), nullptr);
  EXPECT_EQ(EdgeSet(6), nullptr);
  const TEdgeList* etched = EdgeSet(3);
  // ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(etched, nullptr);
  EXPECT_EQ(etched->count, 2);
  EXPECT_EQ(etched->entries[0].colour1, kGrey);
  EXPECT_EQ(etched->entries[1].colour1, kWhite);
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  c->SetEdges(etched);
  c->SetBorderWidth(2);
  c->SetBorderSides(sideLeft | sideBottom);
  RECT insets;
  c->GetFrameInsets(insets);
  // Border and edges add up on each side. The edges take 2 all round and the border 2 more on the
  // left and bottom only, giving left 4, top 2, right 2, bottom 4.
  EXPECT_TRUE(RectEqual(insets, MakeRect(4, 2, 2, 4)));
  c->SetEdgePlacement(0x280000);
  c->GetFrameInsets(insets);
  // As a band, the edges take 4 on the right and nothing elsewhere. What remains on the left and
  // bottom is the border's own 2, and the top falls to 0.
  EXPECT_TRUE(RectEqual(insets, MakeRect(2, 0, 4, 2))) << "the whole band on the right";
  c->SetEdges(nullptr);
  EXPECT_EQ(c->edgeCount, 0);
}

TEST_F(WndPaint, BackgroundEventReplacesTheFill) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  c->SetBorderColour(kRed);
  c->SetBorderWidth(3);
  int calls = 0;
  RECT content = {};
  // The handler fills the whole clip rectangle, yet (1, 1) must still be red afterwards: the event
  // replaces the background fill, not the border. The rectangle r is the inside of the border, 40
  // x 30 less 3 on each side.
  c->OnPaintBackground = [&](TWnd*, HDC dc, const RECT& clip, const RECT& r) {
    calls++;
    content = r;
    HBRUSH b = CreateSolidBrush(0x00FF00);
    FillRect(dc, &clip, b);
    DeleteObject(b);
  };
  Repaint(c.get());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(RectEqual(content, MakeRect(3, 3, 37, 27)));
  ExpectPixels(c.get(), {{10, 10, 0x00FF00}, {1, 1, kRed}}, "event");
  // Without erasing, the background is left alone.
  InvalidateRect(c->Handle(), nullptr, FALSE);
  // UpdateWindow sends WM_PAINT at once instead of leaving it in the queue, so the count can be
  // checked on the next line.
  UpdateWindow(c->Handle());
  EXPECT_EQ(calls, 1);
}

TEST_F(WndPaint, TransparentWindowPaintsNoBackground) {
  for (bool transparent : {false, true}) {
    std::unique_ptr<TWnd_Child> c(Painted(40, 30));
    Repaint(c.get());
    c->SetTransparent(transparent);
    // Magenta is drawn past the toolkit, straight onto the window. The following repaint covers it
    // with kBack when the window is opaque and must leave it when transparent.
    HDC dc = GetDC(c->Handle());
    RECT all = {0, 0, 40, 30};
    HBRUSH magenta = CreateSolidBrush(0xFF00FF);
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    ReleaseDC(c->Handle(), dc);
    c->Invalidate();
    UpdateWindow(c->Handle());
    EXPECT_EQ(PixelAt(c->Handle(), 20, 15), transparent ? 0xFF00FFu : kBack) << transparent;
  }
}

TEST_F(WndPaint, TransparentWindowInvalidatesItsShellToo) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  // The shell needs no owner here, as it goes with the window it wraps.
  TWnd* shell = c->WrapPadded(0, 2, 2, 2, 2);
  Drain();
  c->SetTransparent(true);
  // Both update regions are emptied after SetTransparent, so whatever is found below comes from
  // Invalidate alone.
  ValidateRect(shell->Handle(), nullptr);
  ValidateRect(c->Handle(), nullptr);
  c->Invalidate();
  RECT r;
  EXPECT_TRUE(GetUpdateRect(shell->Handle(), &r, FALSE));
  EXPECT_TRUE(GetUpdateRect(c->Handle(), &r, FALSE));
  c->SetTransparent(false);
  ValidateRect(shell->Handle(), nullptr);
  c->Invalidate();
  EXPECT_FALSE(GetUpdateRect(shell->Handle(), &r, FALSE));
}

TEST_F(WndPaint, PaintWithNothingToUpdateDoesNothing) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  Repaint(c.get());
  int paints = 0;
  c->OnPaint = [&](TWnd*, HDC, const RECT&, const RECT&) { paints++; };
  ValidateRect(c->Handle(), nullptr);
  // With an empty update region a WM_PAINT sent by hand must not reach OnPaint. The invalidation
  // after it proves that the handler was attached and does run.
  EXPECT_EQ(c->Send(WM_PAINT, 0, 0), 0);
  EXPECT_EQ(paints, 0);
  InvalidateRect(c->Handle(), nullptr, TRUE);
  UpdateWindow(c->Handle());
  EXPECT_EQ(paints, 1);
}

TEST_F(WndPaint, ContextsAreBorrowedWithTheWindowFontAndGiveItBack) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  {
    TWndDC dc(*c);
    ASSERT_NE(dc.Handle(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc.Handle(), OBJ_FONT), (HGDIOBJ)c->font->Handle());
  }
  // Changing the size must reach both the next borrowed context and the window's stored
  // textMetrics, which are compared with metrics measured afresh.
  c->font->SetPointSize(20);
  {
    TWndDC dc(*c);
    EXPECT_EQ(GetCurrentObject(dc.Handle(), OBJ_FONT), (HGDIOBJ)c->font->Handle())
        << "follows the font";
    TEXTMETRICA tm;
    GetTextMetricsA(dc.Handle(), &tm);
    EXPECT_EQ(c->textMetrics.tmHeight, tm.tmHeight);
  }
  // Given back: a context taken afresh holds the class's font, not the window's.
  HDC plain = GetDC(c->Handle());
  HGDIOBJ stock = GetCurrentObject(plain, OBJ_FONT);
  ReleaseDC(c->Handle(), plain);
  EXPECT_NE(stock, (HGDIOBJ)c->font->Handle());
}

// Hover takes no capture: the mouse stays free for every other window; Win32
// reports the leave through the tracking the first move asked for.
TEST_F(WndPaint, HoverEntersOnAMoveAndLeavesThroughTracking) {
  std::unique_ptr<TProbe<TWnd_Child>> c(WndNew<TProbe<TWnd_Child>>("", top->Handle()));
  c->SetGaps(20, 20);
  c->SetSize(40, 30);
  int enters = 0, leaves = 0, moves = 0;
  c->OnMouseEnter = [&](TWnd*) { enters++; };
  c->OnMouseLeave = [&](TWnd*) { leaves++; };
  c->OnMouseMove = [&](TWnd*, int32_t, int32_t, uint32_t) { moves++; };
  // The messages are sent directly and no queue is pumped until the real mouse part, so the counts
  // up to there come from these calls alone.
  c->Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(c->mouseInside);
  EXPECT_NE(GetCapture(), c->Handle()) << "no capture for hover";
  c->Send(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(enters, 1);
  c->Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(c->mouseInside);
  c->Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(leaves, 1) << "one leave per enter";
  // A capture held for another reason brings moves from outside: they leave.
  c->Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(enters, 2);
  // -3 is packed as the word 0xFFFD and has to be read back as signed to count as outside.
  c->Send(WM_MOUSEMOVE, 0, MAKELPARAM((WORD)-3, 5));
  EXPECT_EQ(leaves, 2);
  EXPECT_FALSE(c->mouseInside);
  // The move that causes the leave is still reported as a move: (5, 5), (6, 5), (5, 5) and (-3, 5)
  // make four.
  EXPECT_EQ(moves, 4);
  // The real mouse: over the window and away again, the capture never taken.
  enters = leaves = 0;
  top->Show(true);
  POINT inside = {20, 15};
  ClientToScreen(c->Handle(), &inside);
  SetCursorPos(inside.x, inside.y);
  // The comma runs Drain() on each try and then yields the comparison; the counter can only change
  // once the queued mouse messages are handled.
  EXPECT_TRUE(WaitFor([&] { return Drain(), enters == 1; })) << "entered";
  EXPECT_NE(GetCapture(), c->Handle());
  // The offset is larger than the 200 x 150 parent, so the cursor leaves the parent as well as the
  // child.
  SetCursorPos(inside.x + 400, inside.y + 300);
  EXPECT_TRUE(WaitFor([&] { return Drain(), leaves == 1; })) << "left through WM_MOUSELEAVE";
  EXPECT_FALSE(c->mouseInside);
}

// Coordinates left of or above the window (a second monitor to the left)
// keep their sign.
TEST_F(WndPaint, MouseCoordinatesKeepTheirSign) {
  std::unique_ptr<TWnd_Child> c(Painted(40, 30));
  int32_t seenX = 0, seenY = 0;
  c->OnMouseMove = [&](TWnd*, int32_t x, int32_t y, uint32_t) { seenX = x, seenY = y; };
  c->OnMouseDown = [&](TWnd*, int32_t x, int32_t y, uint32_t, int32_t) { seenX = x, seenY = y; };
  // As unsigned words, -300 and -20 would arrive as 65236 and 65516.
  c->Send(WM_MOUSEMOVE, 0, MAKELPARAM((WORD)-300, (WORD)-20));
  EXPECT_EQ(seenX, -300);
  EXPECT_EQ(seenY, -20);
  c->Send(WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)-1, 7));
  EXPECT_EQ(seenX, -1);
  EXPECT_EQ(seenY, 7);
}

}  // namespace
