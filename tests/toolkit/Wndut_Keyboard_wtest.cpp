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
  // Creation order is the Tab order the tests rely on: s1, s2, s3, s4. The window plain is made
  // between s2 and s3, so a walk that fails to skip it is noticed.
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
    // Releases are posted for keys a test may have left down, so that they do not stay held for
    // the next test.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_TAB}) KeyUp(vk);
    Drain();
  }
  static TWnd_Child* Stop(TWnd* parent) {
    TWnd_Child* c = NewChild(parent, 20, 20, 0x400000);
    c->SetTabStop(true);
    return c;
  }
  // The target is the window with the focus when the message is posted, not when it is delivered.
  // Several calls before one Drain therefore go to the same window.
  static void KeyDown(UINT vk) { PostMessageA(GetFocus(), WM_KEYDOWN, vk, KeyData(vk, false)); }
  static void KeyUp(UINT vk) { PostMessageA(GetFocus(), WM_KEYUP, vk, KeyData(vk, true)); }
  static bool FocusOn(TWnd* w) {
    w->TakeFocus();
    return GetFocus() == w->Handle();
  }
  // Runs a step that needs the focus undisturbed (run again when another
  // program took the foreground meanwhile); true when check held.
  bool Calm(const std::function<bool()>& check) {
    return top->Step([&] {
      // A run counts only if the top-level window was not deactivated during it, since a lost
      // activation takes the focus along and makes the result meaningless.
      int before = top->deactivations;
      bool held = check();
      return held && top->deactivations == before;
    });
  }
  // With the focus on from, a key press moves it to to.
  bool Moves(TWnd* from, UINT vk, TWnd* to) {
    return Calm([&] {
      int before = top->deactivations;
      if (!FocusOn(from)) return false;
      PostKey(from->Handle(), vk);
      // The wait also ends on a deactivation, so a disturbed run is given up at once instead of
      // using the whole time limit.
      WaitFor([&] { return GetFocus() == to->Handle() || top->deactivations != before; });
      return GetFocus() == to->Handle();
    });
  }
  // With the focus on w, a key press leaves it there.
  bool Stays(TWnd* w, UINT vk) {
    return Calm([&] {
      if (!FocusOn(w)) return false;
      PostKey(w->Handle(), vk);
      // There is no change to wait for here, so the queue is emptied before the focus is compared.
      Drain();
      return GetFocus() == w->Handle();
    });
  }

  std::unique_ptr<TTestTop> top;
  // Members are destroyed in reverse order of declaration: each child goes before its panel, and
  // top goes last.
  std::unique_ptr<TWnd_Child> panelA, s1, s2, panelB, plain, s3, s4;
};

TEST_F(WndKeys, TabWalksTheTabStopsInCreationOrderAndWraps) {
  EXPECT_TRUE(Moves(s1.get(), VK_TAB, s2.get()));
  EXPECT_TRUE(Moves(s2.get(), VK_TAB, s3.get())) << "into the next group, past a window that is no stop";
  EXPECT_TRUE(Moves(s3.get(), VK_TAB, s4.get()));
  EXPECT_TRUE(Moves(s4.get(), VK_TAB, s1.get())) << "wraps to the first stop";
}

TEST_F(WndKeys, TabSkipsHiddenDisabledAndRemovedStops) {
  s2->Show(false);
  s3->SetEnabled(false);
  EXPECT_TRUE(Moves(s1.get(), VK_TAB, s4.get()));
  // With s2 hidden, s3 disabled and s1 removed from the stops, only s4 is left, and the search
  // comes back to it.
  s1->SetTabStop(false);
  EXPECT_TRUE(Stays(s4.get(), VK_TAB)) << "the only stop left keeps the focus";
  EXPECT_TRUE(Stays(s1.get(), VK_TAB)) << "a window that is no stop has no Tab chord";
}

TEST_F(WndKeys, ShiftTabMatchesNoChord) {
  EXPECT_TRUE(Calm([&] {
    if (!FocusOn(s2.get())) return false;
    // All four messages are posted before any is processed, so Tab arrives while Shift is still
    // held. The Tab chord needs exactly its own keys held, hence no match.
    KeyDown(VK_SHIFT);
    KeyDown(VK_TAB);
    KeyUp(VK_TAB);
    KeyUp(VK_SHIFT);
    Drain();
    return GetFocus() == s2->Handle();
  }));
}

TEST_F(WndKeys, ArrowsMoveWithinTheGroupAndWrapBothWays) {
  // The group spans both panels and top itself: membership depends on the number, not on a common
  // parent.
  for (TWnd* w : {s1.get(), s3.get(), s4.get()}) w->SetGroup(1);
  s2->SetGroup(2);
  EXPECT_TRUE(Moves(s1.get(), VK_RIGHT, s3.get())) << "the other group is passed over";
  EXPECT_TRUE(Moves(s3.get(), VK_DOWN, s4.get()));
  EXPECT_TRUE(Moves(s4.get(), VK_RIGHT, s1.get()));
  EXPECT_TRUE(Moves(s1.get(), VK_LEFT, s4.get()));
  EXPECT_TRUE(Moves(s4.get(), VK_UP, s3.get()));
  EXPECT_TRUE(Stays(s2.get(), VK_DOWN)) << "a group of one keeps the focus";
  s1->SetGroup(0);
  EXPECT_TRUE(Stays(s1.get(), VK_RIGHT)) << "without a group the arrows are no chords";
}

TEST_F(WndKeys, DisablingOrHidingTheFocusedWindowPassesTheFocusOn) {
  auto landsOn = [&](TWnd* w) {
    int before = top->deactivations;
    WaitFor([&] { return GetFocus() == w->Handle() || top->deactivations != before; });
    return GetFocus() == w->Handle();
  };
  EXPECT_TRUE(Calm([&] {
    // Undoes the disabling of an earlier run; without it a repeated run could not put the focus on
    // s1.
    s1->SetEnabled(true);
    if (!FocusOn(s1.get())) return false;
    s1->SetEnabled(false);
    return landsOn(s2.get());
  }));
  EXPECT_TRUE(Calm([&] {
    s2->Show(true);
    if (!FocusOn(s2.get())) return false;
    // The focus moves on to s3 and not back to s1, which the previous step left disabled.
    s2->Show(false);
    return landsOn(s3.get());
  }));
  EXPECT_TRUE(Calm([&] {
    // Doing so to a window without the focus moves nothing.
    if (!FocusOn(s3.get())) return false;
    s4->SetEnabled(false);
    s4->Show(false);
    Drain();
    return GetFocus() == s3->Handle();
  }));
}

TEST_F(WndKeys, OwnKeyTableKeepsAKeyFromTheTopLevelWindow) {
  // A chord array begins with the number of its keys, here 1, followed by the keys.
  uint32_t chordB[2] = {1, 'B'};
  top->SetChord(0, 300, chordB);
  int topFired = 0, ownDowns = 0;
  // The comma operator does two things in one return: the comparison adds 1 for id 300 and 0 for
  // others, then the route is returned.
  top->OnKeyCommand = [&](TWnd*, uint32_t id) { return topFired += id == 300, TRoute::handled; };
  s1->OnKeyDown = [&](TWnd*, uint32_t vk, uint32_t) { return ownDowns += vk == 'B', TRoute::passOn; };
  auto press = [&] {
    topFired = ownDowns = 0;
    if (!FocusOn(s1.get())) return false;
    PostKey(s1->Handle(), 'B');
    Drain();
    return true;
  };
  // A chord that top handles uses up the key press, so the OnKeyDown of s1 does not see it.
  EXPECT_TRUE(Calm([&] { return press() && topFired == 1 && ownDowns == 0; }))
      << "handled by the top-level window";
  // The same keys entered in table 1 of the focused window turn the result round: the key is
  // delivered to s1, and top's chord does not fire.
  s1->SetChord(1, 1, chordB);
  EXPECT_TRUE(Calm([&] { return press() && topFired == 0 && ownDowns == 1; }))
      << "table 1 keeps it at the focused window";
}

TEST_F(WndKeys, ChordsOfTableZeroFireInOrderUntilHandled) {
  uint32_t chordA[2] = {1, 'A'};
  s1->SetChord(0, 400, chordA);
  // Two ids share the same key, so the order in which they were entered decides which is tried
  // first.
  s1->SetChord(0, 401, chordA);
  std::vector<uint32_t> fired;
  bool handleFirst = false;
  s1->OnKeyCommand = [&](TWnd*, uint32_t id) {
    fired.push_back(id);
    // While handleFirst is false both ids pass the key on, giving {400, 401}; once 400 handles it,
    // 401 must not fire.
    return handleFirst && id == 400 ? TRoute::handled : TRoute::passOn;
  };
  auto press = [&] {
    fired.clear();
    if (!FocusOn(s1.get())) return false;
    PostKey(s1->Handle(), 'A');
    Drain();
    return true;
  };
  EXPECT_TRUE(Calm([&] { return press() && fired == std::vector<uint32_t>{400, 401}; }));
  handleFirst = true;
  EXPECT_TRUE(Calm([&] { return press() && fired == std::vector<uint32_t>{400}; }));
}

TEST_F(WndKeys, AltChordsOfTheTopLevelWindow) {
  uint32_t altX[3];
  MakeMnemonicChord(altX, 'X');
  // The id has its highest bit set and must arrive in OnKeyCommand unchanged, bit included.
  top->SetChord(0, 0x80000000u | 77, altX);
  uint32_t firedId = 0;
  top->OnKeyCommand = [&](TWnd*, uint32_t id) { return firedId = id, TRoute::handled; };
  EXPECT_TRUE(Calm([&] {
    firedId = 0;
    if (!FocusOn(s3.get())) return false;
    // The messages go to s3, while the chord belongs to top: it must fire wherever the focus is
    // within the window.
    PostMessageA(s3->Handle(), WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, false, true));
    PostMessageA(s3->Handle(), WM_SYSKEYDOWN, 'X', KeyData('X', false, true));
    PostMessageA(s3->Handle(), WM_SYSKEYUP, 'X', KeyData('X', true, true));
    PostMessageA(s3->Handle(), WM_KEYUP, VK_MENU, KeyData(VK_MENU, true));
    Drain();
    return firedId == (0x80000000u | 77);
  }));
}

TEST_F(WndKeys, KeyStateIsClearedWhenTheFocusMoves) {
  uint32_t chordA[2] = {1, 'A'};
  s2->SetChord(0, 500, chordA);
  int fired = 0;
  s2->OnKeyCommand = [&](TWnd*, uint32_t) { return fired++, TRoute::handled; };
  EXPECT_TRUE(Calm([&] {
    fired = 0;
    if (!FocusOn(s1.get())) return false;
    KeyDown(VK_CONTROL);  // never released
    Drain();
    // Confirms that Ctrl really was recorded as held; otherwise its absence after the focus change
    // would prove nothing.
    if (!KeyStateHas(WndKeyState(), VK_CONTROL)) return false;
    if (!FocusOn(s2.get()) || KeyStateHas(WndKeyState(), VK_CONTROL)) return false;
    // Were Ctrl still counted as held, the keys would be Ctrl + A, and the chord made of A alone
    // would not match.
    PostKey(s2->Handle(), 'A');
    Drain();
    return fired == 1;  // Ctrl is no longer part of the held keys
  }));
}

}  // namespace
