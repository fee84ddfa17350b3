// Controls on real windows, used as a person would through real messages:
// typing into an edit, clicking buttons and check boxes, radio groups moved
// with the arrow keys, Alt chords, an owner-drawn multi-selection list box
// with a locked item, the progress bar's scaling and the control colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CtrlTest.h"

using namespace ctrltest;

namespace {

typedef TWatched<TWnd_Main> TMain;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    WatchActivation();
    top.reset(new TMain());
    top->Create("controls", nullptr);
    top->dialogKeys = true;
    top->SetBoundsXYWH(40, 40, 320, 260);
    top->Show(true);
  }
  // Messages still queued are run here, while top exists; top is destroyed with the fixture, after
  // the controls a test body holds in its own unique_ptrs have gone.
  void TearDown() override { Drain(); }
  HWND Top() const { return top->Handle(); }
  // SetForegroundWindow may be refused by the system, so the answer comes from GetFocus after the
  // queue has run. A caller inside Calm returns false at once when the focus was not obtained.
  bool FocusOn(TWnd* w) {
    SetForegroundWindow(Top());
    w->TakeFocus();
    Drain();
    return GetFocus() == w->Handle();
  }
  // The chord identifier that Alt + key fires in the top-level window's table 0.
  uint32_t AltChordOwner(uint32_t key) {
    // A private key state is filled by hand, so the lookup neither needs the focus nor disturbs
    // the keys the toolkit tracks.
    TKeyState* keys = KeyStateCreate(8);
    // Bit 29 is the context code of a key message, set while Alt is down; bit 31 stays clear,
    // which makes both updates presses.
    KeyStateUpdate(keys, VK_MENU, 1u << 29);
    KeyStateUpdate(keys, key, 1u << 29);
    // The tests read a result of 0 as "no chord matches".
    uint32_t id = ChordFind(keys, top->chords[0], 0);
    KeyStateFree(keys);
    return id;
  }

  std::unique_ptr<TMain> top;
};

// Children with alignment 0 sit at the gaps: those are their position.
void Place(TWnd* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  w->SetSize(width, height);
  w->SetGaps(x, y);
}

// The identifier under which a control's mnemonic is entered: the flag cmdMnemonic combined with
// the control's own id, cut to cmdControlMask. Buttons sharing a letter can thus still be told
// apart.
uint32_t MnemonicId(TWnd* w) { return cmdMnemonic | ((uint32_t)w->controlId & cmdControlMask); }

TEST_F(Controls, TypingIntoAnEditRaisesOnChange) {
  std::unique_ptr<TWnd_Edit> edit(WndNew<TWnd_Edit>("", Top()));
  Place(edit.get(), 10, 10, 200, 20);
  std::vector<std::string> seen;
  // The text is read back inside the handler, so each entry shows what the edit already held when
  // the change was reported.
  edit->OnChange = [&](TWnd* w) {
    std::string t;
    w->GetText(t);
    seen.push_back(t);
  };
  PostChars(edit->Handle(), "ab");
  Drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
  // A change made by the program raises OnChange too. This is the third entry, and the backspace
  // below makes the fourth.
  edit->SetText("set");
  EXPECT_EQ(seen.back(), "set");
  // The caret goes behind the third character first; a backspace at the start of the text would
  // delete nothing and report no change.
  edit->Send(EM_SETSEL, 3, 3);
  PostMessageA(edit->Handle(), WM_CHAR, VK_BACK, 1);
  Drain();
  EXPECT_EQ(seen.back(), "se");
  EXPECT_EQ(seen.size(), 4u);
  edit->SetMargins(5, 7);
  // EM_GETMARGINS packs the left margin into the low word and the right one into the high word.
  LRESULT m = edit->Send(EM_GETMARGINS, 0, 0);
  EXPECT_EQ(LOWORD(m), 5);
  EXPECT_EQ(HIWORD(m), 7);
}

TEST_F(Controls, EditsButtonsAndListBoxesAreTabStopsByDefault) {
  std::unique_ptr<TWnd_Edit> edit(WndNew<TWnd_Edit>("", Top()));
  std::unique_ptr<TWnd_Button> button(TWnd_Button::NewPush("b", Top()));
  std::unique_ptr<TWnd_ListBox> list(WndNew<TWnd_ListBox>("", Top()));
  for (TWnd* w : {(TWnd*)edit.get(), (TWnd*)button.get(), (TWnd*)list.get()}) {
    EXPECT_TRUE(w->tabStop);
    // The field and the window style are checked separately, since the two could drift apart.
    EXPECT_TRUE(GetWindowLongA(w->Handle(), GWL_STYLE) & WS_TABSTOP);
  }
  // Without LBS_NOTIFY the list box would not tell its parent about selection changes, and OnClick
  // could not be raised from them.
  EXPECT_TRUE(GetWindowLongA(list->Handle(), GWL_STYLE) & LBS_NOTIFY);
  // All three get the same rectangle, so the order in which Tab visits them cannot come from their
  // positions.
  for (TWnd* w : {(TWnd*)edit.get(), (TWnd*)button.get(), (TWnd*)list.get()})
    Place(w, 10, 10, 80, 20);
  EXPECT_TRUE(Calm([&] {
    if (!FocusOn(edit.get())) return false;
    PostKey(edit->Handle(), VK_TAB);
    WaitFor([&] { return GetFocus() == button->Handle(); }, 3000);
    if (GetFocus() != button->Handle()) return false;
    PostKey(button->Handle(), VK_TAB);
    WaitFor([&] { return GetFocus() == list->Handle(); }, 3000);
    return GetFocus() == list->Handle();
  }));
  // Only the button changes; the same key pressed in the edit must now go straight to the list.
  button->SetTabStop(false);
  EXPECT_TRUE(Calm([&] {
    if (!FocusOn(edit.get())) return false;
    PostKey(edit->Handle(), VK_TAB);
    WaitFor([&] { return GetFocus() == list->Handle(); }, 3000);
    return GetFocus() == list->Handle();
  })) << "a button that is no tab stop is passed over";
}

TEST_F(Controls, PushButtonClickAndEnter) {
  std::unique_ptr<TWnd_Button> b(TWnd_Button::NewPush("&Push", Top()));
  Place(b.get(), 10, 10, 74, 22);
  int clicks = 0;
  b->OnClick = [&](TWnd*) { ++clicks; };
  PostMessageA(b->Handle(), BM_CLICK, 0, 0);
  Drain();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Calm([&] {
    // Calm may run its body again, so the counter is reset inside it; otherwise a click from a
    // disturbed run would be counted in the next one.
    clicks = 0;
    if (!FocusOn(b.get())) return false;
    PostKey(b->Handle(), VK_RETURN);
    Drain();
    return clicks == 1;
  }));
  // A hidden button (or one in a hidden parent) ignores clicks.
  b->Show(false);
  clicks = 0;
  b->Click();
  EXPECT_EQ(clicks, 0);
  b->Show(true);
  // The button is shown again before its parent is hidden, so this second refusal can come only
  // from the parent's state.
  top->Show(false);
  b->Click();
  EXPECT_EQ(clicks, 0);
}

class TTickingButton : public TWnd_Button {
 public:
  // Counts timer ticks apart from clicks. After the release a tick is expected that brings no
  // click, and OnClick alone could not reveal it.
  int ticks = 0;
  void Timer() override {
    ++ticks;
    // The base class does the repeating and the stopping; leaving out this call would end both.
    TWnd_Button::Timer();
  }
};

// Held down, an auto-repeat button clicks at once, then after 200 ms and at
// its interval; releasing it stops the repeats at the next tick, and the
// release itself adds no click.
TEST_F(Controls, AutoRepeatButtonClicksWhileHeld) {
  std::unique_ptr<TTickingButton> b(new TTickingButton());
  b->Create("+", Top());
  Place(b.get(), 10, 10, 30, 22);
  // With 30 ms between repeats, the four clicks awaited below take roughly 200 + 2 * 30 ms after
  // the first, far inside the 5000 ms limit.
  b->repeatInterval = 30;
  int clicks = 0;
  b->OnClick = [&](TWnd*) { ++clicks; };
  // The pressed state goes with the mouse capture, which another program
  // taking the foreground ends: such a run is repeated.
  TChecks ck;
  EXPECT_TRUE(Calm([&] {
    // Checks collected by a disturbed run are dropped, so ck.failed describes the last run only.
    ck = TChecks();
    clicks = 0;
    PostMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ck(WaitFor([&] { return clicks >= 1; }, 5000), "a click at the press");
    // The first click comes from the press, so reaching four needs at least three from the timer.
    // The limit is generous because timer messages are served late on a busy machine.
    ck(WaitFor([&] { return clicks >= 4; }, 5000), "repeats while held");
    PostMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Drain();
    // Both counts are taken after the release has been processed, so clicks made before it are not
    // held against the button.
    int atRelease = clicks, ticks = b->ticks;
    // Waiting for one more tick gives the check below its meaning: without it, an unchanged click
    // count might only mean that no timer message had arrived yet.
    ck(WaitFor([&] { return b->ticks > ticks; }, 5000), "a tick after the release");
    Drain();
    ck(clicks == atRelease, "no click after the release");
    // KillTimer returns zero when the window has no timer with that id, so the negated result
    // shows that the button had already removed timer 1 itself.
    ck(!KillTimer(b->Handle(), 1), "the tick after the release stopped the timer");
    return ck.ok;
  })) << ck.failed;
}

TEST_F(Controls, CheckBoxesToggleOncePerClick) {
  std::unique_ptr<TWnd_Button> autoBox(TWnd_Button::NewCheckBox("&Auto", Top()));
  std::unique_ptr<TWnd_Button> plain(new TWnd_Button());
  // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, leaves the check mark to the program. The system would
  // not change this box, so a toggle seen here is the toolkit's work.
  plain->CreateStyled("&Plain", Top(), BS_CHECKBOX, 0);
  Place(autoBox.get(), 10, 10, 120, 16);
  Place(plain.get(), 10, 30, 120, 16);
  int autoClicks = 0, plainClicks = 0;
  autoBox->OnClick = [&](TWnd*) { ++autoClicks; };
  plain->OnClick = [&](TWnd*) { ++plainClicks; };

  // A mouse click: the class toggles the automatic box, Click the plain one.
  PostMessageA(autoBox->Handle(), BM_CLICK, 0, 0);
  PostMessageA(plain->Handle(), BM_CLICK, 0, 0);
  Drain();
  EXPECT_TRUE(autoBox->IsChecked());
  EXPECT_TRUE(plain->IsChecked());
  // One click each, together with the state above, rules out a double toggle: two toggles would
  // leave the box unchecked again.
  EXPECT_EQ(autoClicks, 1);
  EXPECT_EQ(plainClicks, 1);
  PostMessageA(autoBox->Handle(), BM_CLICK, 0, 0);
  PostMessageA(plain->Handle(), BM_CLICK, 0, 0);
  Drain();
  EXPECT_FALSE(autoBox->IsChecked());
  EXPECT_FALSE(plain->IsChecked());

  // Enter: the automatic box raises OnClick without toggling; the plain one toggles.
  EXPECT_TRUE(Calm([&] {
    // Counters and check marks are both put back, since a repeated run would otherwise start from
    // the boxes as the previous run left them.
    autoClicks = plainClicks = 0;
    autoBox->SetChecked(false);
    plain->SetChecked(false);
    if (!FocusOn(autoBox.get())) return false;
    PostKey(autoBox->Handle(), VK_RETURN);
    Drain();
    if (!FocusOn(plain.get())) return false;
    PostKey(plain->Handle(), VK_RETURN);
    Drain();
    return autoClicks == 1 && !autoBox->IsChecked() && plainClicks == 1 && plain->IsChecked();
  }));
  // The space bar: the class toggles, then Click runs through BN_CLICKED.
  EXPECT_TRUE(Calm([&] {
    autoClicks = 0;
    autoBox->SetChecked(false);
    if (!FocusOn(autoBox.get())) return false;
    PostKey(autoBox->Handle(), VK_SPACE);
    Drain();
    return autoClicks == 1 && autoBox->IsChecked();
  }));
}

TEST_F(Controls, RadioGroupWithArrowKeys) {
  std::unique_ptr<TWnd_ChildGroup_Align> group(WndNew<TWnd_ChildGroup_Align>("", Top()));
  // Members are docked from the top downwards, so the order of the AddChild calls is the order
  // from top to bottom.
  group->SetGroupFlags(alTop);
  group->SetSpacing(4);
  group->SetWidth(200);
  std::vector<std::unique_ptr<TWnd_Button>> radios;
  for (const char* c : {"&One", "&Two", "T&hree"}) {
    radios.emplace_back(TWnd_Button::NewRadio(c, group->Handle()));
    radios.back()->SetHeight(16);
    // A shared group number other than 0 is what ties the buttons together for the arrow keys.
    radios.back()->SetGroup(1);
    group->AddChild(radios.back().get());
  }
  // The sizes and positions are read only after the queued messages have run.
  Drain();
  EXPECT_EQ(group->desiredHeight, 3 * 16 + 2 * 4) << "members docked at the top with spacing";
  RECT r2 = wndtest::RectInParent(radios[1]->Handle());
  // The second member starts below the first and one gap: 16 + 4 = 20. The third starts at 40 and
  // ends at 56, the desired height checked above.
  EXPECT_EQ(r2.top, 20);
  // Presses vk with the focus on button number from and reports whether it reaches button number
  // to. Each call sets the focus itself, so the moves do not depend on one another.
  auto moves = [&](int from, UINT vk, int to) {
    return Calm([&] {
      if (!FocusOn(radios[from].get())) return false;
      PostKey(radios[from]->Handle(), vk);
      WaitFor([&] { return GetFocus() == radios[to]->Handle(); }, 3000);
      return GetFocus() == radios[to]->Handle();
    });
  };
  EXPECT_TRUE(moves(0, VK_DOWN, 1));
  EXPECT_TRUE(moves(1, VK_RIGHT, 2));
  EXPECT_TRUE(moves(2, VK_DOWN, 0)) << "wraps";
  EXPECT_TRUE(moves(0, VK_UP, 2));
  EXPECT_TRUE(moves(2, VK_LEFT, 1));
  // The space bar checks the focused radio button and unchecks the others.
  int clicks = 0;
  radios[1]->OnClick = [&](TWnd*) { ++clicks; };
  // Another member is checked first, so that its losing the mark can be observed.
  radios[0]->SetChecked(true);
  EXPECT_TRUE(Calm([&] {
    clicks = 0;
    if (!FocusOn(radios[1].get())) return false;
    PostKey(radios[1]->Handle(), VK_SPACE);
    Drain();
    return clicks == 1;
  }));
  EXPECT_FALSE(radios[0]->IsChecked());
  EXPECT_TRUE(radios[1]->IsChecked());
  // Alt + mnemonic checks a radio button.
  EXPECT_TRUE(Calm([&] {
    if (!FocusOn(radios[0].get())) return false;
    // The text is "T&hree" with a small h, but the posted key is the virtual key 'H': letter keys
    // are identified by their capital.
    PostAltChord(radios[0]->Handle(), 'H');
    Drain();
    return radios[2]->IsChecked();
  }));
  EXPECT_FALSE(radios[1]->IsChecked());
}

TEST_F(Controls, MnemonicOfTheButtonText) {
  std::unique_ptr<TWnd_Button> b(TWnd_Button::NewPush("", Top()));
  // The key is the character right after the first &, as a capital. In "Fish && &Chips" that
  // character is the second &, so the chord is Alt + & and not Alt + C. An & at the end of the
  // text has nothing after it and gives no chord.
  struct {
    const char* text;
    uint32_t key;  // 0: none
  } cases[] = {{"E&xit", 'X'}, {"&exit", 'E'}, {"Fish && &Chips", '&'}, {"&&", '&'},
               {"&1 one", '1'}, {"none", 0}, {"end&", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    b->SetText(c.text);
    std::string t;
    b->GetText(t);
    EXPECT_EQ(t, c.text);
    // Each text is tried with all five keys. After "E&xit" is replaced by "&exit", for instance, X
    // must find nothing, which shows that a new text removes the previous chord.
    for (uint32_t key : {(uint32_t)'X', (uint32_t)'E', (uint32_t)'&', (uint32_t)'1', (uint32_t)'C'})
      EXPECT_EQ(AltChordOwner(key), key == c.key ? MnemonicId(b.get()) : 0u) << (char)key;
  }
  // The chord leaves the table with the window, or with the object.
  b->SetText("&Q");
  EXPECT_EQ(AltChordOwner('Q'), MnemonicId(b.get()));
  // A second chord is added before the button is destroyed, so the clean-up runs with more than
  // the mnemonic registered.
  b->SetSecondChord(ChordEscape);
  b.reset();
  EXPECT_EQ(AltChordOwner('Q'), 0u);
  // The same letter can be used again by a new button once the old one has gone.
  std::unique_ptr<TWnd_Button> c(TWnd_Button::NewPush("&Q", Top()));
  EXPECT_EQ(AltChordOwner('Q'), MnemonicId(c.get()));
  // Here the window is destroyed behind the back of the object, which lives on until the end of
  // the test. The chord must go with the window and not wait for the destructor.
  DestroyWindow(c->Handle());
  EXPECT_EQ(AltChordOwner('Q'), 0u);
}

TEST_F(Controls, AltMnemonicClicksTheButtonEvenFromAnotherControl) {
  std::unique_ptr<TWnd_Edit> edit(WndNew<TWnd_Edit>("", Top()));
  Place(edit.get(), 10, 10, 100, 20);
  // Both texts give Alt + G. The hidden button is created first, so its chord is the one tried
  // first, and the visible button is reached only if that one passes.
  std::unique_ptr<TWnd_Button> hidden(TWnd_Button::NewPush("&Go", Top()));
  std::unique_ptr<TWnd_Button> shown(TWnd_Button::NewPush("&Go too", Top()));
  Place(hidden.get(), 10, 40, 74, 22);
  Place(shown.get(), 90, 40, 74, 22);
  int hiddenClicks = 0, shownClicks = 0;
  hidden->OnClick = [&](TWnd*) { ++hiddenClicks; };
  shown->OnClick = [&](TWnd*) { ++shownClicks; };
  hidden->Show(false);
  // The hidden button answers "not handled", so the next chord of the table fires.
  EXPECT_TRUE(Calm([&] {
    hiddenClicks = shownClicks = 0;
    if (!FocusOn(edit.get())) return false;
    PostAltChord(edit->Handle(), 'G');
    Drain();
    return shownClicks == 1;
  }));
  EXPECT_EQ(hiddenClicks, 0);
  // The answers of the two buttons to the same message: 1 means "not handled" and lets the search
  // go on, 0 means "handled" and ends it.
  EXPECT_EQ(hidden->Send(TWM_CHORDFIRED, MnemonicId(hidden.get()), 0), 1);
  EXPECT_EQ(shown->Send(TWM_CHORDFIRED, MnemonicId(shown.get()), 0), 0);
  std::string typed;
  edit->GetText(typed);
  EXPECT_EQ(typed, "") << "a handled chord is not typed";
}

// An owner-drawn list with multiple selection, as the setup program's group
// list: item 1 is locked and refuses to be unticked by a click or the space bar.
class OwnerDrawnList : public Controls {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the list is created as a child of its top-level
    // window.
    Controls::SetUp();
    list.reset(new TWnd_ListBox());
    // The handlers are attached before CreateStyled, since an owner-drawn list box may ask for its
    // item height while it is being created.
    list->OnItemHeight = [&](TWnd*, int32_t index, HDC dc, const RECT&) {
      heightQueries.push_back(index);
      // A query without a device context gets 0, which would show up as a wrong item height; the
      // tests expect 18.
      return dc ? 18 : 0;
    };
    list->OnDrawItem = [&](TWnd* w, DRAWITEMSTRUCT* d) {
      ++draws;
      std::string text;
      // The text is fetched through the list by index and not taken from the draw request, so
      // every draw also exercises the lookup in the companion.
      static_cast<TWnd_ListBox*>(w)->ItemText((int32_t)d->itemID, text);
      drawnTexts.push_back(text);
      FillRect(d->hDC, &d->rcItem,
               (HBRUSH)GetStockObject((d->itemState & ODS_SELECTED) ? GRAY_BRUSH : WHITE_BRUSH));
    };
    // Returning false refuses the toggle. Each query is recorded, so a test can tell a refusal
    // from a click that never reached the item.
    list->OnToggleQuery = [&](TWnd*, int32_t index) {
      queries.push_back(index);
      return index != 1;
    };
    list->OnClick = [&](TWnd*) { ++selChanges; };
    list->CreateStyled("", Top(), LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL, 0);
    Place(list.get(), 10, 10, 200, 120);
    for (const char* t : {"Program files", "Shared components", "Help", "Examples"})
      list->AddString(t);
    // The locked item starts selected, so a toggle that slips through is visible as a lost
    // selection. Selecting from the program raises no OnClick: selChanges is still 0 when the
    // tests begin.
    list->Select(1, true);
    Drain();
  }
  // Clicks the middle of the item's rectangle as the list reports it, so the tests hold for other
  // item heights too.
  void ClickItem(int index) {
    RECT r;
    list->ItemRect(index, r);
    PostClick(list->Handle(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Drain();
  }

  // Members of a derived fixture are destroyed before those of its base, so the list goes while
  // its parent window still exists.
  std::unique_ptr<TWnd_ListBox> list;
  std::vector<int32_t> heightQueries, queries;
  std::vector<std::string> drawnTexts;
  int draws = 0, selChanges = 0;
};

TEST_F(OwnerDrawnList, TextsLiveInTheCompanion) {
  ASSERT_NE(list->companion, nullptr);
  EXPECT_FALSE(IsWindowVisible(list->companion));
  // The visible list and its companion must agree on the number of items, as one index addresses
  // an entry in both.
  EXPECT_EQ(list->Count(), 4);
  std::string t;
  list->ItemText(2, t);
  EXPECT_EQ(t, "Help");
  EXPECT_EQ(SendMessageA(list->companion, LB_GETCOUNT, 0, 0), 4);
  list->Refresh();
  Drain();
  EXPECT_GT(draws, 0);
  EXPECT_NE(std::find(drawnTexts.begin(), drawnTexts.end(), "Examples"), drawnTexts.end());
  EXPECT_EQ(list->WidestItemWidth() > 0, true);
  SIZE s;
  // Item 1, "Shared components", is the longest of the four texts, so its width must be the
  // widest.
  list->ItemTextSize(1, s);
  EXPECT_EQ(list->WidestItemWidth(), s.cx) << "the longest text";
  // Clearing must reach both windows and also reset the widest width; a width left behind would
  // describe an item that no longer exists.
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(SendMessageA(list->companion, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(list->WidestItemWidth(), 0);
}

TEST_F(OwnerDrawnList, ClicksToggleItemsButTheLockedOneStays) {
  ClickItem(0);
  EXPECT_TRUE(list->IsSelected(0));
  EXPECT_EQ(selChanges, 1);
  ClickItem(0);
  EXPECT_FALSE(list->IsSelected(0));
  ClickItem(1);
  EXPECT_TRUE(list->IsSelected(1)) << "the locked item refused";
  // The two clicks on item 0 made two changes; the refused click on item 1 adds none.
  EXPECT_EQ(selChanges, 2);
  EXPECT_NE(std::find(queries.begin(), queries.end(), 1), queries.end());
  ClickItem(3);
  EXPECT_TRUE(list->IsSelected(3));
}

// A click below the last item acts on the last item: a locked last item
// must refuse it as well.
TEST_F(OwnerDrawnList, ClickBelowTheLastItemCannotUntickALockedLastItem) {
  // Replacing the handler moves the lock from item 1 to item 3, the last one.
  list->OnToggleQuery = [&](TWnd*, int32_t index) {
    queries.push_back(index);
    return index != 3;
  };
  list->Select(3, true);
  RECT r;
  list->ItemRect(3, r);
  // Four items of 18 pixels end at 72, so the click lands at y = 92: below the items but still
  // inside the list's height of 120.
  PostClick(list->Handle(), 20, r.bottom + 20);
  Drain();
  EXPECT_TRUE(list->IsSelected(3));
  ASSERT_FALSE(queries.empty());
  // The question must be about the item the click acts on, 3, although the point lies in no item.
  EXPECT_EQ(queries.back(), 3);
}

TEST_F(OwnerDrawnList, SpaceTogglesTheCaretItemButNotTheLockedOne) {
  EXPECT_TRUE(Calm([&] {
    if (!FocusOn(list.get())) return false;
    // The space bar acts on the caret item, so the caret is placed first. Item 1 is already
    // selected and must remain so.
    list->Send(LB_SETCARETINDEX, 1, 0);
    PostKey(list->Handle(), VK_SPACE);
    Drain();
    if (!list->IsSelected(1)) return false;
    list->Send(LB_SETCARETINDEX, 2, 0);
    PostKey(list->Handle(), VK_SPACE);
    Drain();
    return list->IsSelected(2) && list->CaretIndex() == 2;
  }));
}

TEST_F(OwnerDrawnList, SelectAllAndItemHeights) {
  // Selecting from the program does not go through OnToggleQuery, which is why the locked item can
  // be cleared below.
  list->SelectAll(true);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(list->IsSelected(i)) << i;
  list->SelectAll(false);
  EXPECT_FALSE(list->IsSelected(1)) << "the program may change what the user may not";
  // A fixed-height list asks once, for item 0, on every WM_SIZE.
  int sizes = 0;
  list->OnSize = [&](TWnd*, const TWndMessage&) { ++sizes; };
  // Queries made during creation and placement are dropped, so that only those caused by the new
  // size are compared.
  heightQueries.clear();
  list->SetSize(210, 130);
  Drain();
  EXPECT_GE(sizes, 1);
  // One query for item 0 per WM_SIZE: two size messages, for example, must leave {0, 0}. The
  // number of messages is counted, not assumed.
  EXPECT_EQ(heightQueries, std::vector<int32_t>((size_t)sizes, 0));
  RECT r;
  list->ItemRect(2, r);
  EXPECT_EQ(RectHeight(r), 18);
}

TEST_F(Controls, VariableHeightListAsksForEveryItem) {
  std::unique_ptr<TWnd_ListBox> list(new TWnd_ListBox());
  std::vector<int32_t> asked;
  // Attached before creation, as items are already inserted and measured while the list is being
  // created.
  list->OnItemHeight = [&](TWnd*, int32_t index, HDC, const RECT&) {
    asked.push_back(index);
    return 14 + 4 * index;
  };
  list->CreateStyled("", Top(), LBS_OWNERDRAWVARIABLE, 0);
  EXPECT_EQ(list->Count(), 0) << "the two items made at creation are gone";
  for (const char* t : {"a", "b", "c"}) list->AddString(t);
  int sizes = 0;
  list->OnSize = [&](TWnd*, const TWndMessage&) { ++sizes; };
  asked.clear();
  Place(list.get(), 10, 10, 150, 100);
  Drain();
  EXPECT_GE(sizes, 1);
  std::vector<int32_t> expected;
  // The whole sequence 0, 1, 2 is expected once per size message, so two of them give 0, 1, 2, 0,
  // 1, 2.
  for (int i = 0; i < sizes; ++i) expected.insert(expected.end(), {0, 1, 2});
  EXPECT_EQ(asked, expected);
  RECT r;
  list->ItemRect(2, r);
  // Item 2 is 14 + 4 * 2 = 22 pixels high, which proves that each item kept its own height.
  EXPECT_EQ(RectHeight(r), 22);
}

TEST_F(Controls, SingleSelectionList) {
  std::unique_ptr<TWnd_ListBox> list(WndNew<TWnd_ListBox>("", Top()));
  // A plain list box stores its strings itself, so it needs no companion.
  EXPECT_EQ(list->companion, nullptr);
  Place(list.get(), 10, 10, 150, 100);
  for (const char* t : {"alpha", "beta", "gamma"}) list->AddString(t);
  int clicks = 0;
  list->OnClick = [&](TWnd*) { ++clicks; };
  RECT r;
  list->ItemRect(1, r);
  PostClick(list->Handle(), r.left + 5, r.top + 2);
  Drain();
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_EQ(clicks, 1);
  std::string t;
  list->SelectedText(t);
  EXPECT_EQ(t, "beta");
  list->SelectIndex(2);
  EXPECT_EQ(list->SelectedIndex(), 2);
  list->SelectAll(true);
  EXPECT_EQ(list->SelectedIndex(), -1) << "a single-selection list clears its selection";
  // The low word of the result is the item index; the point used is the one clicked above, inside
  // item 1.
  EXPECT_EQ(LOWORD(list->ItemFromPoint(MAKELPARAM(5, r.top + 2))), 1);
}

TEST_F(Controls, ProgressBarScalesLargeRanges) {
  std::unique_ptr<TWnd_Progress> bar(WndNew<TWnd_Progress>("", Top()));
  Place(bar.get(), 10, 10, 200, 10);
  char cls[64] = {};
  GetClassNameA(bar->Handle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "msctls_progress32");
  // The numbers follow value * 100 / scale, rounded: 1000000 * 100 / 1527 = 65487.9 is sent as
  // 65488, and position 500000 as 32744. The scale keeps the upper limit within 16 bits. An empty
  // range still has scale 1, so there is no division by zero.
  struct {
    int32_t min, max, scale, low, high, pos, sent, kept;
  } cases[] = {{0, 1000000, 1527, 0, 65488, 500000, 32744, 500000},
               {0, 0, 1, 0, 0, 5, 0, 0},
               {0, 100, 1, 0, 10000, 250, 10000, 100},
               {0, 65535, 101, 0, 64886, -5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    bar->SetRange(c.min, c.max);
    EXPECT_EQ(bar->scale, c.scale);
    PBRANGE range = {};
    bar->Send(PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(range.iLow, c.low);
    EXPECT_EQ(range.iHigh, c.high);
    bar->SetPosition(c.pos);
    EXPECT_EQ(bar->Send(PBM_GETPOS, 0, 0), c.sent);
    // The object keeps the unscaled position after limiting it: 250 in 0 to 100 is kept as 100 and
    // sent as 10000, and -5 is kept as 0.
    EXPECT_EQ(bar->position, c.kept) << "kept inside the range";
  }
}

TEST_F(Controls, ControlColoursComeFromTheObject) {
  std::unique_ptr<TWnd_Edit> edit(new TWnd_Edit());
  edit->CreateStyled("", Top(), ES_READONLY, 0);
  Place(edit.get(), 10, 10, 100, 24);
  std::unique_ptr<TWnd_Edit> plain(WndNew<TWnd_Edit>("", Top()));
  Place(plain.get(), 10, 40, 100, 24);
  // A COLORREF holds blue in the high byte, so 0x80FFFF is a light yellow: red and green full,
  // blue at 0x80.
  edit->SetBackgroundColour(0x80FFFF);
  edit->Refresh();
  plain->Refresh();
  Drain();
  // The point lies in the middle of an empty edit of 100 by 24, away from border and text, so it
  // shows the background alone.
  EXPECT_EQ(wndtest::PixelAt(edit->Handle(), 50, 12), 0x80FFFFu)
      << "a read-only edit asks with WM_CTLCOLORSTATIC";
  EXPECT_EQ(wndtest::PixelAt(plain->Handle(), 50, 12), 0xFFFFFFu) << "edits are white";
  plain->SetEnabled(false);
  plain->Refresh();
  Drain();
  EXPECT_EQ(wndtest::PixelAt(plain->Handle(), 50, 12), GetSysColor(COLOR_BTNFACE))
      << "a disabled edit is on the button face, as the system's are";
  plain->SetEnabled(true);
  HDC dc = GetDC(plain->Handle());
  plain->font->SetColour(0x0000C0);
  // The message an edit sends its parent before painting is sent by hand, so both the returned
  // brush and the colours set in the device context can be inspected.
  LRESULT brush = SendMessageA(Top(), WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)plain->Handle());
  // Comparing handles works because BrushOfColour gives the same brush again for the same colour.
  EXPECT_EQ(brush, (LRESULT)BrushOfColour(0xFFFFFF));
  EXPECT_EQ(GetTextColor(dc), 0x0000C0u);
  EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
  ReleaseDC(plain->Handle(), dc);
}

}  // namespace
