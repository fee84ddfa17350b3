// Keyboard and focus on real windows: key messages posted to the focused
// window and pumped the toolkit's way move the focus among tab stops and
// arrow-key groups, and fire the chords of the two tables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WndTest.h"

using namespace wndtest;

namespace {

// top > { panel A > { s1, s2 }, panel B > { plain, s3 }, s4 }; s1-s4 are tab stops.
class WndKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    top.reset(NewTop(300, 200));
    panelA.reset(NewChild(top.get(), 0, 50, alTop));
    s1.reset(Stop(panelA.get()));
    s2.reset(Stop(panelA.get()));
    panelB.reset(NewChild(top.get(), 0, 50, alTop));
    plain.reset(NewChild(panelB.get(), 20, 20, 0x400000));
    s3.reset(Stop(panelB.get()));
    s4.reset(Stop(top.get()));
  }
  void TearDown() override {
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_TAB}) KeyUp(vk);
    Drain();
  }
  static TWnd_Child* Stop(TWnd* parent) {
    TWnd_Child* c = NewChild(parent, 20, 20, 0x400000);
    c->SetTabStop(true);
    return c;
  }
  static void KeyDown(UINT vk) { PostMessageA(GetFocus(), WM_KEYDOWN, vk, KeyData(vk, false)); }
  static void KeyUp(UINT vk) { PostMessageA(GetFocus(), WM_KEYUP, vk, KeyData(vk, true)); }
  // Presses a key on the focused window and waits for the focus to land.
  static bool PressMovesTo(UINT vk, TWnd* expected) {
    PostKey(GetFocus(), vk);
    return WaitFor([&] { return GetFocus() == expected->Handle(); });
  }
  static void Focus(TWnd* w) {
    w->TakeFocus();
    ASSERT_EQ(GetFocus(), w->Handle());
  }

  // Members are destroyed in reverse order, so the stops go before their panels and top goes last.
  std::unique_ptr<TTestTop> top;
  std::unique_ptr<TWnd_Child> panelA, s1, s2, panelB, plain, s3, s4;
};

TEST_F(WndKeys, TabWalksTheTabStopsInCreationOrderAndWraps) {
  Focus(s1.get());
  EXPECT_TRUE(PressMovesTo(VK_TAB, s2.get()));
  EXPECT_TRUE(PressMovesTo(VK_TAB, s3.get())) << "into the next group, past a window that is no stop";
  EXPECT_TRUE(PressMovesTo(VK_TAB, s4.get()));
  EXPECT_TRUE(PressMovesTo(VK_TAB, s1.get())) << "wraps to the first stop";
}

TEST_F(WndKeys, TabSkipsHiddenDisabledAndRemovedStops) {
  s2->Show(false);
  s3->SetEnabled(false);
  Focus(s1.get());
  EXPECT_TRUE(PressMovesTo(VK_TAB, s4.get()));
  s1->SetTabStop(false);
  PostKey(s4->Handle(), VK_TAB);
  Drain();
  EXPECT_EQ(GetFocus(), s4->Handle()) << "the only stop left keeps the focus";
  // A window that is no stop has no Tab chord: Tab leaves the focus there.
  Focus(s1.get());
  PostKey(s1->Handle(), VK_TAB);
  Drain();
  EXPECT_EQ(GetFocus(), s1->Handle());
}

TEST_F(WndKeys, ShiftTabMatchesNoChord) {
  Focus(s2.get());
  KeyDown(VK_SHIFT);
  KeyDown(VK_TAB);
  KeyUp(VK_TAB);
  KeyUp(VK_SHIFT);
  Drain();
  EXPECT_EQ(GetFocus(), s2->Handle());
}

TEST_F(WndKeys, ArrowsMoveWithinTheGroupAndWrapBothWays) {
  for (TWnd* w : {s1.get(), s3.get(), s4.get()}) w->SetGroup(1);
  s2->SetGroup(2);
  Focus(s1.get());
  EXPECT_TRUE(PressMovesTo(VK_RIGHT, s3.get())) << "the other group is passed over";
  EXPECT_TRUE(PressMovesTo(VK_DOWN, s4.get()));
  EXPECT_TRUE(PressMovesTo(VK_RIGHT, s1.get()));
  EXPECT_TRUE(PressMovesTo(VK_LEFT, s4.get()));
  EXPECT_TRUE(PressMovesTo(VK_UP, s3.get()));
  // Group 2 has one member: the arrows keep the focus there.
  Focus(s2.get());
  PostKey(s2->Handle(), VK_DOWN);
  Drain();
  EXPECT_EQ(GetFocus(), s2->Handle());
  // Without a group the arrows are no chords.
  s1->SetGroup(0);
  Focus(s1.get());
  PostKey(s1->Handle(), VK_RIGHT);
  Drain();
  EXPECT_EQ(GetFocus(), s1->Handle());
}

TEST_F(WndKeys, DisablingOrHidingTheFocusedWindowPassesTheFocusOn) {
  Focus(s1.get());
  s1->SetEnabled(false);
  EXPECT_TRUE(WaitFor([&] { return GetFocus() == s2->Handle(); }));
  s2->Show(false);
  EXPECT_TRUE(WaitFor([&] { return GetFocus() == s3->Handle(); }));
  // Doing so to a window without the focus moves nothing.
  s4->SetEnabled(false);
  s4->Show(false);
  Drain();
  EXPECT_EQ(GetFocus(), s3->Handle());
}

TEST_F(WndKeys, OwnKeyTableKeepsAKeyFromTheTopLevelWindow) {
  uint32_t chordB[2] = {1, 'B'};
  top->SetChord(0, 300, chordB);
  int topFired = 0;
  top->OnKeyCommand = [&](TWnd*, uint32_t id) { return topFired += id == 300, false; };
  int ownDowns = 0;
  s1->OnKeyDown = [&](TWnd*, uint32_t vk, uint32_t) { return ownDowns += vk == 'B', true; };
  Focus(s1.get());
  PostKey(s1->Handle(), 'B');
  Drain();
  EXPECT_EQ(topFired, 1);
  EXPECT_EQ(ownDowns, 0) << "handled by the top-level window";
  s1->SetChord(1, 1, chordB);
  PostKey(s1->Handle(), 'B');
  Drain();
  EXPECT_EQ(topFired, 1);
  EXPECT_EQ(ownDowns, 1) << "table 1 keeps it at the focused window";
}

TEST_F(WndKeys, ChordsOfTableZeroFireInOrderUntilHandled) {
  uint32_t chordA[2] = {1, 'A'};
  s1->SetChord(0, 400, chordA);
  s1->SetChord(0, 401, chordA);
  std::vector<uint32_t> fired;
  bool handleFirst = false;
  s1->OnKeyCommand = [&](TWnd*, uint32_t id) {
    fired.push_back(id);
    return !(handleFirst && id == 400);
  };
  Focus(s1.get());
  PostKey(s1->Handle(), 'A');
  Drain();
  EXPECT_EQ(fired, (std::vector<uint32_t>{400, 401}));
  fired.clear();
  handleFirst = true;
  PostKey(s1->Handle(), 'A');
  Drain();
  EXPECT_EQ(fired, (std::vector<uint32_t>{400}));
}

TEST_F(WndKeys, AltChordsOfTheTopLevelWindow) {
  uint32_t altX[3];
  MakeMnemonicChord(altX, 'X');
  top->SetChord(0, 0x80000000u | 77, altX);
  uint32_t firedId = 0;
  top->OnKeyCommand = [&](TWnd*, uint32_t id) { return firedId = id, false; };
  Focus(s3.get());
  PostMessageA(s3->Handle(), WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, false, true));
  PostMessageA(s3->Handle(), WM_SYSKEYDOWN, 'X', KeyData('X', false, true));
  PostMessageA(s3->Handle(), WM_SYSKEYUP, 'X', KeyData('X', true, true));
  PostMessageA(s3->Handle(), WM_KEYUP, VK_MENU, KeyData(VK_MENU, true));
  Drain();
  EXPECT_EQ(firedId, 0x80000000u | 77);
}

TEST_F(WndKeys, KeyStateIsClearedWhenTheFocusMoves) {
  uint32_t chordA[2] = {1, 'A'};
  s2->SetChord(0, 500, chordA);
  int fired = 0;
  s2->OnKeyCommand = [&](TWnd*, uint32_t) { return fired++, false; };
  Focus(s1.get());
  KeyDown(VK_CONTROL);  // never released
  Drain();
  EXPECT_TRUE(KeyStateHas(WndKeyState(), VK_CONTROL));
  Focus(s2.get());
  EXPECT_FALSE(KeyStateHas(WndKeyState(), VK_CONTROL));
  PostKey(s2->Handle(), 'A');
  Drain();
  EXPECT_EQ(fired, 1) << "Ctrl is no longer part of the held keys";
}

}  // namespace
