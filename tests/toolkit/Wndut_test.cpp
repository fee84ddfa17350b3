// The portable rules of the window toolkit: layout passes, flow measurement
// and extent placement, size limits, frames and the focus search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wndut.h"

namespace {

// Rectangles are compared as text, so a failed check prints all four edges in the order left, top,
// right, bottom, such as "10,179,60,199".
std::string Str(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Orders 0 and 1 give the same two masks in opposite sequence.
TEST(WndRules, DockPassesByLayoutOrder) {
  uint32_t p[2];
  ASSERT_EQ(LayoutDockPasses(0, p), 2);
  EXPECT_EQ(p[0], 0x30000u);
  EXPECT_EQ(p[1], 0xC0000u);
  ASSERT_EQ(LayoutDockPasses(1, p), 2);
  EXPECT_EQ(p[0], 0xC0000u);
  EXPECT_EQ(p[1], 0x30000u);
  // Order 2 does both in a single pass, 0x30000 | 0xC0000 = 0xF0000. Only p[0] is looked at, since
  // one pass is reported and p[1] may still hold the value of the call before.
  ASSERT_EQ(LayoutDockPasses(2, p), 1);
  EXPECT_EQ(p[0], 0xF0000u);
}

// The answer is more than a bit test of pass against align: align 0 shares no bit with any mask,
// yet 0xC01313 takes it and 0x30000 does not.
TEST(WndRules, WhoTakesPartInAPass) {
  struct Case {
    uint32_t pass, align;
    bool takes;
  } cases[] = {
      {0x30000, alTop, true},         {0x30000, alLeft, false},
      {0xC01313, 0, true},            {0xC01313, 0x04, false},
      {0xC01313, 0x102, true},        {0xC01313, alConsumeWidth, true},
      {0x100000, alFill | alClip, true}, {0x30000, 0, false},
      {0xC01313, alFlowVertFar, false},  {0xC01313, alLinedUp, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayoutTakesPart(c.pass, c.align), c.takes) << std::hex << c.pass << " " << c.align;
}

// One record is carried through all the steps, so each call starts from the state the previous one
// left and their order matters.
TEST(WndRules, FlowMeasurement) {
  TLayoutRecord rec = {{0, 0, 100, 100}, 0, 0, 0, layoutNoFlowYet};
  LayoutMeasureFlow(rec, 0x111, 0);  // no extent: not counted
  EXPECT_EQ(rec.state, (uint32_t)layoutNoFlowYet);
  // The first window with an extent clears layoutNoFlowYet and fixes the flow that later windows
  // are compared with.
  LayoutMeasureFlow(rec, 0x111, 3);
  EXPECT_EQ(rec.state, 0u);
  EXPECT_EQ(rec.flowAlign, 0x111u);
  EXPECT_EQ(rec.flowExtent, 3);
  // 5 comes before 4 on purpose: keeping the last extent instead of the largest would leave 4.
  LayoutMeasureFlow(rec, 0x111, 5);
  LayoutMeasureFlow(rec, 0x111, 4);
  EXPECT_EQ(rec.flowExtent, 5) << "the larger extent";
  // A second kind of flow marks the record as differing. Neither this 9 nor the next one, which
  // has the matching flow again, may replace the 5.
  LayoutMeasureFlow(rec, 0x112, 9);
  EXPECT_EQ(rec.state, (uint32_t)layoutFlowDiffers);
  LayoutMeasureFlow(rec, 0x111, 9);
  EXPECT_EQ(rec.flowExtent, 5) << "nothing changes once they differ";
}

// The cursor lies the record's extent inside the area's edge: 200 - 3 = 197 for a far vertical
// flow. A window with extent 2 then ends at 197 + 2 = 199, and with height 20 it starts at 179.
TEST(WndRules, ExtentPlacementSharesOneCursor) {
  struct Case {
    uint32_t flags;
    TRect r;  // desired
    int32_t extent;
    TRect expect;
  };
  // Area (10, 0, 310, 200), record extent 3 (the largest descent).
  std::vector<std::vector<Case>> layouts = {
      // Far edge, vertical: bottoms sit at the cursor (197) plus each extent.
      {{alFlowVertFar | 0x100, {0, 0, 50, 20}, 2, {10, 179, 60, 199}},
       {alFlowVertFar | 0x100, {0, 0, 40, 14}, 3, {10, 186, 50, 200}}},
      // Near edge, vertical: tops sit at the cursor (3) minus each extent.
      {{alFlowVertNear | 0x01, {0, 0, 50, 20}, 2, {260, 1, 310, 21}}},
      // Far edge, horizontal (right edges at 307 + extent), its placement bits dropped.
      {{alFlowHorzFar | 0x01, {0, 0, 50, 20}, 1, {258, 0, 308, 20}}},
      {{alFlowHorzNear | 0x100, {0, 0, 50, 20}, 1, {12, 180, 62, 200}}},
  };
  for (const auto& layout : layouts) {
    // Each layout gets a fresh record with state 0, so its first LayoutPlace has to set the
    // cursor. Further cases of that layout reuse the record and are placed from the same cursor.
    TLayoutRecord rec = {{10, 0, 310, 200}, 0xC01313, 3, layout[0].flags, 0};
    for (const Case& c : layout) {
      TRect r = c.r;
      LayoutPlace(r, rec, c.flags, 0, 0, c.extent);
      EXPECT_EQ(Str(r), Str(c.expect)) << std::hex << c.flags;
      EXPECT_TRUE(rec.state & layoutCursorSet);
    }
  }
  // Without a common flow (none seen, or differing) the window is aligned as usual.
  for (uint32_t state : {(uint32_t)layoutNoFlowYet, (uint32_t)layoutFlowDiffers}) {
    // The extents 3 and 2 must have no effect here: the bottom lies on the area's edge, 200, and
    // not at 199 as it would with a cursor.
    TLayoutRecord rec = {{10, 0, 310, 200}, 0xC01313, 3, 0, state};
    TRect r = {0, 0, 50, 20};
    LayoutPlace(r, rec, alFlowVertFar | 0x100, 0, 0, 2);
    EXPECT_EQ(Str(r), Str({10, 180, 60, 200}));
  }
}

// Limits are listed as minimum and maximum width, then minimum and maximum height; a maximum of 0
// sets no limit. The width 5 - 10 = -5 reads as 4294967291 when unsigned, so it exceeds the
// maximum 150 and the right edge becomes 10 + 150 = 160.
TEST(WndRules, SizeLimitsCompareUnsigned) {
  struct Case {
    TSizeLimits l;
    TRect r;
    TRect expect;
  } cases[] = {
      {{100, 0, 50, 0}, {0, 0, 40, 30}, {0, 0, 100, 50}},
      {{100, 0, 50, 0}, {0, 0, 400, 300}, {0, 0, 400, 300}},
      {{0, 150, 0, 120}, {0, 0, 400, 300}, {0, 0, 150, 120}},
      {{0, 150, 0, 0}, {10, 0, 5, 10}, {10, 0, 160, 10}},   // negative width counts as huge
      {{20, 0, 0, 0}, {10, 0, 5, 10}, {10, 0, 5, 10}},      // ... and is above any minimum
      {{-1, 0, -5, 0}, {0, 0, 40, 30}, {0, 0, 40, 30}},     // a negative minimum is none
  };
  for (const Case& c : cases) {
    TRect r = c.r;
    ClampToLimits(r, c.l, 0);
    EXPECT_EQ(Str(r), Str(c.expect));
  }
  TRect r = {0, 0, 100, 100};
  // Equal minimum and maximum force the size to 50. With the centre anchor the surplus of 50 is
  // split, 25 off each side, where anchor 0 above keeps the left and top edges.
  ClampToLimits(r, {50, 50, 50, 50}, anchorCentre);
  EXPECT_EQ(Str(r), Str({25, 25, 75, 75}));
}

// An edge of width 1 takes 1 on every side when it goes around, but 2 when placed on a single
// side. Set 4 has two edges, so 0x220000 gives the bottom 2 * 2 = 4, and the border of 3 on sides
// 1 | 8 makes that 7 and the left 3.
TEST(WndRules, FrameInsetsOfEdgesAndBorders) {
  struct Case {
    int32_t set;
    uint32_t placement;
    int32_t border;
    uint32_t sides;
    TRect expect;
  } cases[] = {
      {0, edgesAround, 0, 15, {0, 0, 0, 0}},   {1, edgesAround, 0, 15, {1, 1, 1, 1}},
      {5, edgesAround, 2, 15, {4, 4, 4, 4}},   {3, 0x240000, 0, 15, {4, 0, 0, 0}},
      {3, 0x210000, 1, 2, {0, 5, 0, 0}},       {1, 0x280000, 0, 15, {0, 0, 2, 0}},
      {4, 0x220000, 3, 1 | 8, {3, 0, 0, 7}},   {2, 0x40000, 0, 15, {1, 1, 1, 1}},
      {0, edgesAround, 2, sideRight, {0, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    // EdgeSet(0) is null, so the rows with set 0 also require that a missing edge list counts as
    // no edges and leaves just the border.
    TRect r = EdgeAndBorderInsets(EdgeSet(c.set), c.placement, c.border, c.sides);
    EXPECT_EQ(Str(r), Str(c.expect)) << "set " << c.set << " placement " << std::hex << c.placement;
  }
}

// Growing moves left and top outwards by subtraction and right and bottom by addition. The
// shrinking call works on the grown rectangle and must restore it exactly.
TEST(WndRules, FramesGrowAndShrinkRectangles) {
  TRect insets = {1, 2, 3, 4};
  TRect r = {0, 0, 10, 10};
  ApplyFrame(r, insets, 0, 0);
  EXPECT_EQ(Str(r), Str({-1, -2, 13, 14}));
  ApplyFrame(r, insets, frameShrink, 0);
  EXPECT_EQ(Str(r), Str({0, 0, 10, 10}));
  TRect flat = {0, 0, 10, 0};
  ApplyFrame(flat, insets, 0, anchorNoFrameOnEmpty);
  EXPECT_EQ(Str(flat), Str({-1, 0, 13, 0})) << "an empty axis gets no frame";
}

// Candidates arrive one at a time and no call marks the end, so the record must hold the answer
// after the last visit. Going forward from 3 wraps to the first candidate, going backward from 0
// to the last.
TEST(WndRules, FocusSearch) {
  int w[4];  // four candidates in enumeration order
  struct Case {
    int current;  // index, or -1 for none
    bool backward;
    int found;    // index, or -1 for none
  } cases[] = {
      {-1, false, 0}, {0, false, 1}, {2, false, 3}, {3, false, 0},
      {3, true, 2},   {1, true, 0},  {0, true, 3},
  };
  for (const Case& c : cases) {
    // The integers serve only through their addresses, as distinct handles; their values are never
    // set.
    TFocusSearch rec = {1, (uint8_t)c.backward, c.current < 0 ? nullptr : &w[c.current], nullptr, 0};
    for (int& h : w) FocusSearchVisit(rec, &h);
    EXPECT_EQ(rec.found, c.found < 0 ? nullptr : &w[c.found]) << c.current << " " << c.backward;
  }
  // The current window alone: nothing to move to.
  for (bool backward : {false, true}) {
    // Wrapping round must not lead back to the current window, so found stays null in both
    // directions.
    TFocusSearch rec = {1, (uint8_t)backward, &w[0], nullptr, 0};
    FocusSearchVisit(rec, &w[0]);
    EXPECT_EQ(rec.found, nullptr);
  }
}

// Sets 3 and 4 hold the same two edges in opposite order, so the entries are compared by position.
TEST(WndRules, BuiltInEdgeSets) {
  struct Case {
    int32_t n;
    std::vector<std::pair<uint32_t, uint32_t>> entries;
  } cases[] = {
      {1, {{0x808080, 0xFFFFFF}}},
      {2, {{0xFFFFFF, 0x808080}}},
      {3, {{0x808080, 0xFFFFFF}, {0xFFFFFF, 0x808080}}},
      {4, {{0xFFFFFF, 0x808080}, {0x808080, 0xFFFFFF}}},
      {5, {{0x808080, 0xFFFFFF}, {0x000000, 0xC0C0C0}}},
  };
  for (const Case& c : cases) {
    const TEdgeList* l = EdgeSet(c.n);
    ASSERT_NE(l, nullptr);
    // The count has to match before the loop, which indexes the expected entries by it.
    ASSERT_EQ(l->count, (int32_t)c.entries.size());
    for (int32_t i = 0; i < l->count; ++i) {
      EXPECT_EQ(l->entries[i].width, 1);
      EXPECT_EQ(l->entries[i].colour1, c.entries[i].first) << c.n;
      EXPECT_EQ(l->entries[i].colour2, c.entries[i].second) << c.n;
      EXPECT_EQ(l->entries[i].sides, 0u);
    }
  }
  // Numbers on either side of 1 to 5 give null, not a nearby set.
  EXPECT_EQ(EdgeSet(0), nullptr);
  EXPECT_EQ(EdgeSet(-1), nullptr);
  EXPECT_EQ(EdgeSet(6), nullptr);
}

}  // namespace
