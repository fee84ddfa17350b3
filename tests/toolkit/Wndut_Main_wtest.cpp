// Main windows and dialogs on real windows: the modal loop disables the
// thread's other main windows and gives them back their state and the
// activation; close requests, result codes, nested loops, windows closed or
// freed from inside their own handlers; message boxes answered by a click,
// Enter, Esc and Alt chords. The windows are driven from inside their loops
// by a timer script.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CtrlTest.h"

using namespace ctrltest;

namespace {

// Closing ends the native window, not the object: the tests go on reading members such as
// windowDestroyed and disableCount until the object is deleted.
typedef TWatched<TWnd_Main> TMain;
typedef TWatched<TWnd_MessageBox_Icon> TBox;

// The caller owns the result. Dialogs are made with show false, because ShowModal is to bring them
// up itself.
TMain* NewMain(const char* caption, HWND owner, bool show, int x = 60, int y = 60) {
  TMain* m = new TMain();
  m->Create(caption, owner);
  m->dialogKeys = true;
  // Placed before it is shown, so it appears at its final position.
  m->SetBoundsXYWH(x, y, 240, 160);
  if (show) m->Show(true);
  return m;
}

// A message box with the buttons (caption, code), its text fitted, centred.
TBox* NewBox(HWND owner, const std::vector<std::string>& captions,
             const std::vector<int32_t>& codes, const std::string& text = "Replace the file?") {
  TBox* b = new TBox();
  b->Create("", owner);
  b->SetFitToText(true);
  // Captions and codes pair up by index, and buttons[i] later answers codes[i].
  b->AddButtons(captions, codes);
  b->Image()->SetSystemIcon(IDI_EXCLAMATION);
  b->SetTexts("Question", text);
  // Comes last because buttons and text decide the size the box is centred with.
  b->CentreOnScreen();
  return b;
}

// Takes a WM_QUIT waiting in the queue; its code, or -1 when there is none.
int TakeQuit() {
  MSG m;
  // The filter takes a quit message only and leaves other messages queued. Removing it matters: a
  // WM_QUIT left behind would end the next loop that runs on this thread.
  if (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return (int)m.wParam;
  return -1;
}

class MainWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    WatchActivation();
    // The programs' invisible owner of everything: hidden, so no modal loop counts it.
    root.reset(NewMain("root", nullptr, false));
    // Owned by root, so closing it does not count as closing a window without owner and posts no
    // quit message.
    main.reset(NewMain("main", root->Handle(), true));
  }
  // Runs while root and main still exist. A test that provokes a quit message has to take it
  // itself, or it is reported here.
  void TearDown() override {
    Drain();
    EXPECT_EQ(TakeQuit(), -1) << "no window without owner closed";
  }
  // Runs dlg modally with the script; a script that does not finish ends the loop.
  int32_t RunModal(TWnd_Main* dlg, TScript& script) {
    // ShowModal returns only when the loop ends, so a condition that is never met would hang the
    // test run without this way out.
    script.onTimeout = [dlg] { dlg->EndModal(); };
    // Started before ShowModal, since nothing after that call runs until the dialog is closed; the
    // steps are driven from inside the loop.
    script.Start();
    int32_t r = dlg->ShowModal();
    script.Stop();
    return r;
  }
  bool Activate(TWnd_Main* w) {
    w->Activate();
    // Lets the messages caused by the activation be handled before the result is read. The answer
    // is false when the window did not become active, and the caller can then give up the attempt.
    Drain();
    return GetActiveWindow() == w->Handle();
  }

  // Members die in reverse order, so main goes before root, the window that owns it.
  std::unique_ptr<TMain> root, main;
};

// Enabled state and disableCount are separate: the count says how many modal loops hold a window
// down, the state before must come back when it drops to 0. A window that was already disabled
// therefore goes from 0 to 1 to 0 and stays disabled throughout.
TEST_F(MainWindows, ModalLoopDisablesTheOtherMainWindowsAndRestoresThemAndTheActiveWindow) {
  std::unique_ptr<TMain> off(NewMain("disabled before", root->Handle(), true, 320));
  off->SetEnabled(false);
  std::unique_ptr<TMain> hidden(NewMain("hidden", root->Handle(), false));
  // Results are collected here instead of using EXPECT inside the body, which would record a
  // failure at once even for an attempt that is tried again.
  TChecks ck;
  EXPECT_TRUE(Calm([&] {
    // Starts the attempt with an empty record, so a failed check from an earlier one cannot stick.
    ck = TChecks();
    if (!Activate(main.get())) return false;
    std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
    TScript s;
    // Waits for visible and active, not just modal, because the checks describe the state once the
    // dialog has fully come up.
    s.When([&] { return Visible(dlg.get()) && GetActiveWindow() == dlg->Handle(); }, [&] {
      ck(dlg->IsModal(), "modal flag set");
      ck(!Enabled(main.get()) && main->disableCount == 1, "main disabled once");
      ck(!Enabled(off.get()) && off->disableCount == 1, "a disabled window is counted too");
      ck(Enabled(hidden.get()) && hidden->disableCount == 0, "a hidden window is left alone");
      ck(Enabled(dlg.get()) && dlg->disableCount == 0, "the modal window itself stays enabled");
      dlg->Close();
    });
    int32_t r = RunModal(dlg.get(), s);
    Drain();
    ck(s.Done(), "script ran");
    ck(r == 0, "closed without a result code");
    ck(!dlg->IsModal(), "modal flag cleared");
    ck(dlg->windowDestroyed, "an owned window without hide-on-close is destroyed");
    ck(Enabled(main.get()) && main->disableCount == 0, "main enabled again");
    ck(!Enabled(off.get()) && off->disableCount == 0, "the disabled window keeps its state");
    // Needs the Drain above, and main must have been active before the dialog opened, which the
    // first line of the attempt makes sure of.
    ck(GetActiveWindow() == main->Handle(), "main is active again");
    return ck.ok;
  })) << ck.failed;
}

// The script's first action does not return until the second dialog has ended, so the later steps
// run while it is still on the stack. Main is counted 1 under the first dialog, 2 while both run
// and 1 again afterwards; the first dialog is disabled only during the second.
TEST_F(MainWindows, NestedModalWindowsReenableOneLevelAtATime) {
  std::unique_ptr<TMain> first(NewMain("first", main->Handle(), false, 80, 80));
  std::unique_ptr<TMain> second(NewMain("second", first->Handle(), false, 120, 120));
  // With hide-on-close both windows survive their loops and can be inspected afterwards.
  first->hideOnClose = second->hideOnClose = true;
  std::vector<int32_t> mainCounts;
  std::vector<bool> firstEnabled;
  int32_t secondResult = -1;
  TScript s;
  s.When([&] { return first->IsModal() && Visible(first.get()); }, [&] {
     mainCounts.push_back(main->disableCount);
     firstEnabled.push_back(Enabled(first.get()));
     secondResult = second->ShowModal();  // the next steps run inside this loop
     mainCounts.push_back(main->disableCount);
     firstEnabled.push_back(Enabled(first.get()));
   })
      .When([&] { return second->IsModal() && Visible(second.get()); }, [&] {
        mainCounts.push_back(main->disableCount);
        firstEnabled.push_back(Enabled(first.get()));
        // Posted rather than sent, so the loop handles it as its own message after the script step
        // has returned.
        PostMessageA(second->Handle(), TWM_ENDMODAL, 5, 0);
      })
      .When([&] { return !second->IsModal(); }, [&] { PostMessageA(first->Handle(), TWM_ENDMODAL, 3, 0); });
  EXPECT_EQ(RunModal(first.get(), s), 3);
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(secondResult, 5);
  EXPECT_EQ(mainCounts, (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(firstEnabled, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(main->disableCount, 0);
  EXPECT_TRUE(Enabled(main.get()));
  EXPECT_FALSE(Visible(first.get())) << "hide-on-close with an owner only hides";
  EXPECT_FALSE(first->windowDestroyed);
}

// A message box closed and freed leaves no object of its own behind (its
// label, shell, button row, buttons and image are its children); so does the
// one ShowIconMessage makes.
TEST_F(MainWindows, AClosedMessageBoxReleasesItsObjects) {
  // Taken after the fixture's windows exist, so only the objects made by this test make a
  // difference.
  const int32_t before = WndObjectCount();
  TBox* box = NewBox(main->Handle(), {"&Yes", "&No"}, {dlgYes, dlgNo});
  // At least six proves that the parts are counted at all; without it, the equal count at the end
  // would say nothing.
  EXPECT_GE(WndObjectCount(), before + 6);
  TScript s;
  s.When([&] { return box->IsModal(); },
         [&] { PostMessageA(box->buttons[0]->Handle(), BM_CLICK, 0, 0); });
  s.onTimeout = [box] { box->EndModal(); };
  s.Start();
  EXPECT_EQ(box->ShowModal(), dlgYes);
  s.Stop();
  EXPECT_TRUE(s.Done());
  delete box;
  EXPECT_EQ(WndObjectCount(), before);

  TScript shown;
  // ShowIconMessage keeps its box to itself, so the script has to find the window by class and
  // caption. Both the condition and the action look it up anew.
  shown.When([] { return FindWindowA("WNDMAIN", "Owned box") != nullptr; },
             [] { PostMessageA(FindWindowA("WNDMAIN", "Owned box"), WM_CLOSE, 0, 0); });
  shown.Start();
  // Blocks until the box is closed, so the script must be running already.
  ShowIconMessage(main->Handle(), "Owned box", "Text", IDI_INFORMATION,
                  {{"&OK", dlgOk}, {"&Cancel", dlgCancel}});
  shown.Stop();
  EXPECT_TRUE(shown.Done());
  EXPECT_EQ(WndObjectCount(), before);
}

// A modal window ended from inside its own button's click handler, in each
// way a handler might do it, leaves no loop running and nothing disabled.
TEST_F(MainWindows, ModalWindowEndedFromItsOwnClickHandler) {
  enum Way { kClose, kEndModalMessage, kDestroyWindow, kDeleteObject };
  for (Way way : {kClose, kEndModalMessage, kDestroyWindow, kDeleteObject}) {
    SCOPED_TRACE(way);
    // Result code 0 keeps the click itself from ending the loop; only what the handler does can
    // end it.
    TBox* box = NewBox(main->Handle(), {"&Go"}, {0});
    TWnd_Button* go = box->buttons[0];
    int clicks = 0;
    // The counter goes up first and the delete stands last: deleting the box also destroys the
    // button and with it this handler and its captures, so nothing may be read after that.
    go->OnClick = [&, box, way](TWnd*) {
      ++clicks;
      if (way == kClose) box->Close();
      if (way == kEndModalMessage) box->Send(TWM_ENDMODAL, 7, 0);
      if (way == kDestroyWindow) DestroyWindow(box->Handle());
      if (way == kDeleteObject) delete box;
    };
    TScript s;
    s.When([&] { return box->IsModal(); }, [&] { PostMessageA(go->Handle(), BM_CLICK, 0, 0); });
    s.onTimeout = [box] { box->EndModal(); };
    s.Start();
    int32_t r = box->ShowModal();  // box may be gone when this returns
    s.Stop();
    Drain();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Enabled(main.get()));
    EXPECT_EQ(main->disableCount, 0);
    // The other ways carry no code of their own; only the message sets one, 7.
    if (way == kEndModalMessage) {
      EXPECT_EQ(r, 7);
    }
    // After kDeleteObject the pointer is dangling and must be neither read nor deleted again.
    if (way != kDeleteObject) {
      EXPECT_FALSE(box->IsModal());
      delete box;
    }
    (void)r;
  }
}

TEST_F(MainWindows, MessageBoxFromInsideTheModalLoopOfAnotherWindow) {
  std::unique_ptr<TMain> wizard(NewMain("wizard", root->Handle(), false, 80, 80));
  wizard->hideOnClose = true;
  // -1 is none of the codes the box can answer here, so the last step can tell when ShowModal has
  // really returned.
  int32_t answer = -1;
  bool wizardDisabledDuringBox = false, wizardBackAfterBox = false;
  std::unique_ptr<TBox> box;
  TScript s;
  s.When([&] { return wizard->IsModal() && Visible(wizard.get()); }, [&] {
     // Created inside the wizard's loop and owned by the wizard, so two modal loops are nested on
     // the stack.
     box.reset(NewBox(wizard->Handle(), {"&Yes", "&No"}, {dlgYes, dlgNo}));
     answer = box->ShowModal();
     // Evaluated right after the inner loop ends, while the wizard's still runs: main must be down
     // to 1, not 0, or the user could reach it behind the wizard.
     wizardBackAfterBox = wizard->IsModal() && Enabled(wizard.get()) && wizard->disableCount == 0 &&
                          main->disableCount == 1;
   })
      .When([&] { return box && box->IsModal(); }, [&] {
        // Main is now held by both loops, hence 2, while the wizard is held by the box alone,
        // hence 1.
        wizardDisabledDuringBox = !Enabled(wizard.get()) && wizard->disableCount == 1 &&
                                  main->disableCount == 2;
        PostMessageA(box->buttons[1]->Handle(), BM_CLICK, 0, 0);
      })
      .When([&] { return answer != -1; }, [&] { wizard->Close(); });
  EXPECT_EQ(RunModal(wizard.get(), s), 0);
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(answer, dlgNo);
  EXPECT_TRUE(wizardDisabledDuringBox);
  EXPECT_TRUE(wizardBackAfterBox) << "the box's end re-enables the wizard only";
  EXPECT_EQ(main->disableCount, 0);
  EXPECT_TRUE(Enabled(main.get()));
}

// The query can veto a close. A refusal must leave the dialog modal, visible and alive with main
// still disabled; enabling main before asking would break that.
TEST_F(MainWindows, CloseRequestRefusedByTheCloseQueryKeepsTheLoopAndTheDisabledWindows) {
  std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
  int queries = 0;
  bool allow = false;
  dlg->OnCloseQuery = [&](TWnd*, int32_t code) {
    ++queries;
    // Holds for both requests: the refused one brought code 4, and the plain Close afterwards asks
    // with that same code, which the loop then returns.
    EXPECT_EQ(code, 4);
    return allow;
  };
  bool keptOpen = false;
  TScript s;
  s.When([&] { return dlg->IsModal(); }, [&] { dlg->Send(TWM_ENDMODAL, 4, 0); })
      .When([&] { return queries == 1; }, [&] {
        keptOpen = dlg->IsModal() && Visible(dlg.get()) && !dlg->windowDestroyed &&
                   !Enabled(main.get()) && main->disableCount == 1;
        // Changed only after the state was recorded, so that the second request goes through.
        allow = true;
        dlg->Close();
      });
  EXPECT_EQ(RunModal(dlg.get(), s), 4);
  EXPECT_TRUE(s.Done());
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(queries, 2);
  EXPECT_TRUE(dlg->windowDestroyed);
  EXPECT_TRUE(Enabled(main.get()));
}

TEST_F(MainWindows, HideOnCloseKeepsTheWindowForTheNextModalRun) {
  std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
  dlg->hideOnClose = true;
  // Two runs of the same object with different codes show that the second does not return what the
  // first left behind.
  for (int32_t code : {2, 5}) {
    TScript s;
    s.When([&] { return dlg->IsModal() && Visible(dlg.get()); },
           [&] { PostMessageA(dlg->Handle(), TWM_ENDMODAL, code, 0); });
    EXPECT_EQ(RunModal(dlg.get(), s), code);
    EXPECT_FALSE(Visible(dlg.get()));
    EXPECT_FALSE(dlg->windowDestroyed);
    EXPECT_TRUE(Enabled(main.get()));
  }
  // Hiding the window from outside ends the loop as well.
  TScript s;
  s.When([&] { return dlg->IsModal() && Visible(dlg.get()); }, [&] { dlg->Show(false); });
  // The last run left 5. Setting 9 shows that hiding answers with the code the window holds and
  // that ShowModal does not reset it.
  dlg->resultCode = 9;
  EXPECT_EQ(RunModal(dlg.get(), s), 9);
  EXPECT_TRUE(s.Done());
  EXPECT_TRUE(Enabled(main.get()));
}

// The system menu brings no code, so the loop returns what was set beforehand: 0 stays 0 and 5
// stays 5.
TEST_F(MainWindows, SystemMenuCloseAnswersTheResultCodeTheWindowHad) {
  for (int32_t preset : {0, 5}) {
    std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
    dlg->resultCode = preset;
    TScript s;
    s.When([&] { return dlg->IsModal(); },
           [&] { PostMessageA(dlg->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(RunModal(dlg.get(), s), preset);
    EXPECT_TRUE(s.Done());
  }
}

TEST_F(MainWindows, ButtonResultCodesEndTheLoopUnlessZero) {
  TBox* box = NewBox(main->Handle(), {"&Stay", "&All"}, {0, dlgAll});
  std::unique_ptr<TBox> own(box);
  int stayClicks = 0;
  // The count tells the script that the first click has been handled; only then does IsModal say
  // something about it.
  box->buttons[0]->OnClick = [&](TWnd*) { ++stayClicks; };
  bool stillModal = false;
  TScript s;
  s.When([&] { return box->IsModal(); },
         [&] { PostMessageA(box->buttons[0]->Handle(), BM_CLICK, 0, 0); })
      .When([&] { return stayClicks == 1; }, [&] {
        stillModal = box->IsModal();
        PostMessageA(box->buttons[1]->Handle(), BM_CLICK, 0, 0);
      });
  EXPECT_EQ(RunModal(box, s), dlgAll);
  EXPECT_TRUE(stillModal) << "a button with result code 0 does not end the dialog";
}

// Each button set the setup program shows, each button answered by a click,
// by Enter after the arrow keys moved the focus to it, and the last one by
// Esc when it holds the Escape chord, as the programs give their cancel buttons.
TEST_F(MainWindows, MessageBoxesAnswerEachCodeFromAClickEnterAndEsc) {
  struct TSet {
    std::vector<std::string> captions;
    std::vector<int32_t> codes;
  } sets[] = {{{"&All", "&Yes", "&No"}, {dlgAll, dlgYes, dlgNo}},
              {{"&Skip", "&Cancel"}, {dlgSkip, dlgCancel}},
              {{"&Ok"}, {dlgOk}},
              {{"&Yes", "&No"}, {dlgYes, dlgNo}}};
  enum How { kClick, kEnter, kEsc };
  for (const TSet& set : sets) {
    for (size_t i = 0; i < set.codes.size(); ++i) {
      for (How how : {kClick, kEnter, kEsc}) {
        // Esc belongs to one button per set, the last one, so with eight buttons the loops make 8
        // clicks, 8 Enters and 4 Escs.
        if (how == kEsc && i + 1 != set.codes.size()) continue;
        SCOPED_TRACE(set.captions[i] + " " + std::to_string(how));
        // Lives outside the attempt, so the final check can show the code that came back last.
        int32_t r = -1;
        EXPECT_TRUE(Calm([&] {
          std::unique_ptr<TBox> box(NewBox(main->Handle(), set.captions, set.codes));
          TWnd_Button* target = box->buttons[i];
          // The chord always goes on the last button, and the Esc runs are limited to that one, so
          // target and chord agree.
          if (how == kEsc) box->buttons.back()->SetSecondChord(ChordEscape);
          TScript s;
          // Activation puts the focus on the first button.
          s.When([&] { return box->IsModal() && GetFocus() == box->buttons[0]->Handle(); }, [&] {
            if (how == kClick) PostMessageA(target->Handle(), BM_CLICK, 0, 0);
            if (how == kEsc) PostKey(GetFocus(), VK_ESCAPE);
            if (how == kEnter && i == 0) PostKey(GetFocus(), VK_RETURN);
            // Enter answers for the button with the focus, so the focus must first be walked
            // there. For the third button: Right here, Right again when the second has the focus,
            // Return when the third has it.
            if (how == kEnter && i > 0) PostKey(GetFocus(), VK_RIGHT);
          });
          if (how == kEnter && i > 0) {
            for (size_t k = 1; k <= i; ++k) {
              TWnd_Button* at = box->buttons[k];
              // Waiting for the focus between keys stops a key from going to the wrong button. The
              // pointer is captured by value, as the loop variable is gone when the script runs.
              s.When([at] { return GetFocus() == at->Handle(); },
                     [at, k, i] { PostKey(at->Handle(), k == i ? VK_RETURN : VK_RIGHT); });
            }
          }
          r = RunModal(box.get(), s);
          return s.Done() && r == set.codes[i];
        }));
        EXPECT_EQ(r, set.codes[i]);
      }
    }
  }
}

TEST_F(MainWindows, EscWithoutAnEscapeChordDoesNotAnswer) {
  std::unique_ptr<TBox> box(NewBox(main->Handle(), {"&Yes", "&No"}, {dlgYes, dlgNo}));
  bool stayed = false;
  EXPECT_TRUE(Calm([&] {
    TScript s;
    s.When([&] { return box->IsModal() && GetFocus() == box->buttons[0]->Handle(); },
           [&] { PostKey(GetFocus(), VK_ESCAPE); })
        .Then([&] {
          // Gives the Esc time to be handled; without it the box would count as still open merely
          // because the key had not arrived.
          Drain();
          stayed = box->IsModal();
          // Ends the loop by a known route, so that dlgNo proves the answer came from this click.
          PostMessageA(box->buttons[1]->Handle(), BM_CLICK, 0, 0);
        });
    return RunModal(box.get(), s) == dlgNo && s.Done();
  }));
  EXPECT_TRUE(stayed);
}

// The focus rests on the first button while Alt+N goes to the third, whose caption marks the N, so
// the chord is matched against the whole row, not just the focused button.
TEST_F(MainWindows, AltMnemonicClicksTheButtonWhereverTheFocusIs) {
  std::unique_ptr<TBox> box(NewBox(main->Handle(), {"&All", "&Yes", "&No"}, {dlgAll, dlgYes, dlgNo}));
  int32_t r = -1;
  EXPECT_TRUE(Calm([&] {
    TScript s;
    s.When([&] { return box->IsModal() && GetFocus() == box->buttons[0]->Handle(); },
           [&] { PostAltChord(GetFocus(), 'N'); });
    r = RunModal(box.get(), s);
    return r == dlgNo;
  }));
  EXPECT_EQ(r, dlgNo);
}

TEST_F(MainWindows, ButtonRowLayoutAndDialogLimits) {
  std::unique_ptr<TBox> box(NewBox(main->Handle(), {"&All", "&Yes", "&No"}, {3, 2, 1}));
  box->SetClientSize(400, 150);
  // Lets pending layout requests run before rectangles are read.
  Drain();
  TWnd* row = box->buttonRow;
  // Three buttons of 74 with two gaps of 6 make 234.
  EXPECT_EQ(row->desiredWidth, 3 * 74 + 2 * 6);
  EXPECT_EQ(row->desiredHeight, 22);
  for (int i = 0; i < 3; ++i) {
    RECT r = wndtest::RectInParent(box->buttons[i]->Handle());
    // One button and one gap, 74 + 6, make a step of 80: the lefts are 0, 80 and 160 within the
    // row.
    EXPECT_EQ(r.left, i * 80) << i;
    EXPECT_EQ(RectWidth(r), 74) << i;
    EXPECT_EQ(RectHeight(r), 22) << i;
  }
  RECT client;
  GetClientRect(box->Handle(), &client);
  RECT rr = wndtest::RectInParent(row->Handle());
  EXPECT_EQ(rr.bottom, client.bottom - 10);
  // The row is centred: in a client area 400 wide it starts at (400 - 234) / 2 = 83.
  EXPECT_EQ(rr.left, (client.right - 234) / 2);
  // The lower limit follows from the buttons, so the window cannot be made narrower than its row
  // with 20 to spare, here 254.
  EXPECT_EQ(box->limits.minWidth, 234 + 20);
  EXPECT_EQ(box->limits.minHeight, 92);
  // 0 leaves the maximum width open.
  EXPECT_EQ(box->limits.maxWidth, 0);
}

TEST_F(MainWindows, IconKeepsTheTextAtLeastAsHighAsTheIcon) {
  std::unique_ptr<TBox> box(NewBox(main->Handle(), {"&Ok"}, {2}, "One line"));
  Drain();
  TWnd_ImageIcon* icon = box->Image();
  EXPECT_EQ(icon->imageHeight, GetSystemMetrics(SM_CYICON));
  // The icon raises the label's minimum height, which is how a short text still gets the room the
  // icon needs.
  EXPECT_EQ(box->label->limits.minHeight, icon->imageHeight);
  RECT lr = wndtest::RectInParent(box->label->Handle());
  EXPECT_GE(RectHeight(lr), icon->imageHeight);
  EXPECT_GE(lr.left, 48) << "the text starts right of the image column";
  // The dialog fits the text: the label, its margins, the image column and the row.
  RECT client;
  GetClientRect(box->Handle(), &client);
  // With a label 32 high, for example, the client area has to be 32 + 20 + 40 = 92.
  EXPECT_EQ(RectHeight(client), RectHeight(lr) + 20 + 40);
}

TEST_F(MainWindows, MinMaxInfoAddsTheFrameToTheLimits) {
  std::unique_ptr<TMain> w(NewMain("limits", root->Handle(), false));
  // Starting from an empty rectangle, the adjusted one holds just the frame, so its width and
  // height are what the frame adds.
  RECT frame = MakeRect(0, 0, 0, 0);
  AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(w->Handle(), GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongA(w->Handle(), GWL_EXSTYLE));
  MINMAXINFO mmi = {};
  // Marker values: without limits the maximum must come back untouched, while the minimum is the
  // bare frame.
  mmi.ptMaxTrackSize = {1111, 2222};
  w->Send(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  EXPECT_EQ(mmi.ptMinTrackSize.x, RectWidth(frame));
  EXPECT_EQ(mmi.ptMinTrackSize.y, RectHeight(frame));
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 1111);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 2222);
  w->SetSizeLimits(100, 300, 50, 200);
  w->Send(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  // Limits apply to the client area but Windows asks for outer sizes, so the frame is added: 100
  // plus its width, and 200 plus its height for the maximum.
  EXPECT_EQ(mmi.ptMinTrackSize.x, 100 + RectWidth(frame));
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 200 + RectHeight(frame));
}

// The command passes its own code to the query, 0 for 10 and 1 for 11, yet the loop still returns
// the 6 set before. The two values must therefore be kept apart.
TEST_F(MainWindows, KeyCommandsTenAndElevenCloseWithoutChangingTheResultCode) {
  for (uint32_t id : {10u, 11u}) {
    std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
    dlg->resultCode = 6;
    int32_t seenCode = -1;
    // Records the code and, through the comma, returns true to let the window close.
    dlg->OnCloseQuery = [&](TWnd*, int32_t code) { return seenCode = code, true; };
    TScript s;
    s.When([&] { return dlg->IsModal(); }, [&] { dlg->KeyCommand(id); });
    EXPECT_EQ(RunModal(dlg.get(), s), 6);
    EXPECT_EQ(seenCode, id == 10 ? 0 : 1);
  }
}

TEST_F(MainWindows, ClosingAWindowWithoutOwnerEndsTheProgramLoop) {
  std::unique_ptr<TMain> top(NewMain("top", nullptr, true));
  top->resultCode = 7;
  top->Close();
  EXPECT_TRUE(WaitFor([&] { return top->windowDestroyed; }));
  // The result code becomes the exit code of the program. Taking the message here also keeps
  // TearDown's check valid.
  EXPECT_EQ(TakeQuit(), 7);
}

TEST_F(MainWindows, QuitMessageEndsTheModalLoopAndRestoresTheWindows) {
  std::unique_ptr<TMain> dlg(NewMain("dialog", main->Handle(), false, 100, 100));
  TScript s;
  s.When([&] { return dlg->IsModal(); }, [] { PostQuitMessage(3); });
  // The return value is ignored; what counts is the message that is still queued and the state of
  // the windows.
  RunModal(dlg.get(), s);
  // The modal loop has to take the quit message to notice it, and the outer loop would never end
  // if it were not put back with its code.
  EXPECT_EQ(TakeQuit(), 3) << "the quit message is left for the loop outside";
  EXPECT_FALSE(dlg->IsModal());
  EXPECT_TRUE(Enabled(main.get()));
}

TEST_F(MainWindows, CentreOnScreen) {
  std::unique_ptr<TMain> w(NewMain("centred", root->Handle(), false));
  // The size must be set first, as centring uses it: left is (screen width - 200) / 2.
  w->SetBoundsXYWH(0, 0, 200, 100);
  w->CentreOnScreen();
  RECT r;
  GetWindowRect(w->Handle(), &r);
  RECT screen = ScreenRect();
  EXPECT_EQ(r.left, (RectWidth(screen) - 200) / 2);
  EXPECT_EQ(r.top, (RectHeight(screen) - 100) / 2);
}

TEST_F(MainWindows, MenuAndAcceleratorCommands) {
  std::vector<uint32_t> menus, accels;
  main->OnMenuCommand = [&](TWnd*, uint32_t id) { return menus.push_back(id), TRoute::handled; };
  main->OnAccelerator = [&](TWnd*, uint32_t id) { return accels.push_back(id), TRoute::handled; };
  // The high word tells the sources apart: 0 for a menu, 1 for an accelerator. The last argument
  // is 0 because no control sent the command.
  main->Send(WM_COMMAND, MAKEWPARAM(301, 0), 0);
  main->Send(WM_COMMAND, MAKEWPARAM(302, 1), 0);
  EXPECT_EQ(menus, std::vector<uint32_t>{301});
  EXPECT_EQ(accels, std::vector<uint32_t>{302});
  // A button that is a direct child passes its click on as a menu command.
  std::unique_ptr<TWnd_Button> b(TWnd_Button::NewPush("b", main->Handle()));
  b->SetBoundsXYWH(10, 10, 74, 22);
  // Sent, so the click has been handled when the call returns and the menu handler has already
  // stored the button's control id.
  b->Send(BM_CLICK, 0, 0);
  EXPECT_EQ(menus, (std::vector<uint32_t>{301, (uint32_t)b->controlId}));
}

}  // namespace
