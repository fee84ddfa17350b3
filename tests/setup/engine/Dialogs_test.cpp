// Setup dialogs: button sets and captions, the dialog table's result codes,
// and the progress operations (bar scaling, item label, cancel request).
#include <gtest/gtest.h>

#include <string>

#include "AnsiText.h"
#include "BuiltInTexts.h"
#include "ScriptedWindows.h"
#include "Dialogs.h"

namespace {

// The progress window's clock: each reading a full update interval after the
// last (every update is due), or standing still.
uint64_t clockNow = 0;
bool clockRuns = true;
uint64_t TestClock() { return clockRuns ? (clockNow += TSetupDialogs::kProgressShowMs) : clockNow; }

struct Dialogs : ::testing::Test {
  TSetupContext ctx;
  TScriptedWindows win;
  TSetupDialogs dlg{ctx, win};
  Dialogs() {
    clockRuns = true;
    dlg.SetClock(TestClock);
  }

  void Use(const std::string& script, const char* suffix = "^EN") {
    SetupUseScript(ctx, Ansi(script));
    ctx.suffix = suffix;
    win.dialogs = &dlg;
  }
  std::string Result() { return GetVariable(ctx, "@SETUPRESULT"); }
};

std::string Captions(const std::vector<TDlgButton>& buttons) {
  std::string s;
  for (const TDlgButton& b : buttons) s += b.caption + "=" + std::to_string(b.result) + " ";
  return s;
}

TEST_F(Dialogs, ButtonSetsInOrderWithDefaultCaptions) {
  Use("");
  EXPECT_EQ(Captions(dlg.Buttons(btnsAllYesNo)), "&All=3 &Yes=2 &No=1 ");
  EXPECT_EQ(Captions(dlg.Buttons(btnsSkipCancel)), "&Skip=5 &Cancel=4 ");
  EXPECT_EQ(Captions(dlg.Buttons(btnsOk)), "&Ok=2 ");
  EXPECT_EQ(Captions(dlg.Buttons(btnsYesNo)), "&Yes=2 &No=1 ");
  EXPECT_EQ(dlg.CancelCaption(), "&Cancel");
  EXPECT_EQ(dlg.BrowseCaption(), "&Browse");
}

TEST_F(Dialogs, CaptionsFromTheScriptWithLanguageVariants) {
  Use("[DIALOGS]\r\nDlgBtnYes=&Sure\r\nDlgBtnNo=&Nope\r\nDlgBtnNo^IT=&No IT\r\n"
      "DlgBtnOk=\r\nDlgBtnCancel=Stop\r\nDlgBtnBrowse=Look\r\n",
      "^IT");
  dlg.ReadButtonCaptions();
  EXPECT_EQ(Captions(dlg.Buttons(btnsYesNo)), "&Sure=2 &No IT=1 ");
  EXPECT_EQ(Captions(dlg.Buttons(btnsAllYesNo)), "&All=3 &Sure=2 &No IT=1 ");
  // An empty key keeps the default.
  EXPECT_EQ(Captions(dlg.Buttons(btnsOk)), "&Ok=2 ");
  EXPECT_EQ(dlg.CancelCaption(), "Stop");
  EXPECT_EQ(dlg.BrowseCaption(), "Look");
}

TEST_F(Dialogs, TitleAndTextExpandedFromTheSection) {
  Use("[DLG_FILEOLDER]\r\nTitle=Older «@PRODUCT»\r\nText=The file «@INSTITEM» is newer\r\n"
      "[VARIABLES]\r\n@PRODUCT=Sample\r\n@INSTITEM=C:\\a.dll\r\n");
  win.Answer("Older Sample", {dlgAll});
  EXPECT_EQ(dlg.AskFileOlder(), dlgAll);
  ASSERT_EQ(win.seen.size(), 1u);
  EXPECT_EQ(win.seen[0].text, "The file C:\\a.dll is newer");
  EXPECT_EQ(Captions(win.seen[0].buttons), "&All=3 &Yes=2 &No=1 ");
  EXPECT_EQ(Result(), "9");
}

TEST_F(Dialogs, ResultCodesOfTheTable) {
  Use("");
  struct Row {
    TSetupDlg dlg;
    int32_t answer;
    const char* result;  // @SETUPRESULT afterwards, starting from "x"
    TDlgButtonSet set;
  };
  const Row rows[] = {
      {dlgExit, dlgNo, "1", btnsYesNo},
      {dlgConfirmSetupCancel, dlgYes, "1", btnsYesNo},
      {dlgFileNameError, dlgOk, "3", btnsOk},
      {dlgOwnedFolder, dlgOk, "2", btnsOk},
      {dlgPrgrmConflictAbort, dlgOk, "2", btnsOk},
      {dlgPrgrmNotExistAbort, dlgOk, "2", btnsOk},
      {dlgPrgrmExistUpdate, dlgYes, "x", btnsYesNo},
      {dlgPrgrmExistUpdate, dlgNo, "1", btnsYesNo},
      {dlgPrgrmExistNoUpdate, dlgYes, "x", btnsYesNo},
      {dlgPrgrmExistNoUpdate, dlgNo, "1", btnsYesNo},
      {dlgNotEnoughSpace, dlgYes, "6", btnsYesNo},
      {dlgDiskFull, dlgOk, "6", btnsOk},
      {dlgOutOfMemory, dlgOk, "7", btnsOk},
      {dlgFileUsedByWindows, dlgSkip, "4", btnsSkipCancel},
      {dlgFileCorrupted, dlgCancel, "5", btnsSkipCancel},
      {dlgFileWriteError, dlgSkip, "8", btnsSkipCancel},
      {dlgFileOlder, dlgNo, "9", btnsAllYesNo},
      {dlgFileLanguageDiffers, dlgYes, "10", btnsAllYesNo},
      {dlgFileWriteProtected, dlgAll, "11", btnsAllYesNo},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(DialogRow(r.dlg).section);
    SetVariable(ctx, "@SETUPRESULT", "x");
    // A missing section gives the built-in English title and text, the
    // buttons as usual.
    const std::string title = BuiltInText(0, DialogRow(r.dlg).section, "Title");
    ASSERT_FALSE(title.empty());
    win.Answer(title, {r.answer});
    win.seen.clear();
    EXPECT_EQ(dlg.AskDialog(r.dlg), r.answer);
    EXPECT_EQ(Result(), r.result);
    ASSERT_EQ(win.seen.size(), 1u);
    EXPECT_EQ(win.seen[0].title, title);
    EXPECT_FALSE(win.seen[0].text.empty());
    EXPECT_EQ(Captions(win.seen[0].buttons), Captions(dlg.Buttons(r.set)));
  }
}

TEST_F(Dialogs, ProgressResetStepAndScaling) {
  Use("");
  dlg.SetProgressRange(1000);
  EXPECT_EQ(win.range, 1000);
  dlg.StepProgress(300);
  dlg.StepProgress(200);
  EXPECT_EQ(win.position, 500);
  dlg.ResetProgress();
  EXPECT_EQ(win.position, 0);
  EXPECT_EQ(win.label, "");
  // Sizes beyond 2 GB: the control gets a range that fits 31 bits, and the
  // position keeps its proportion.
  const uint64_t big = 6ull << 30;
  dlg.SetProgressRange(big);
  EXPECT_GT(win.range, 0);
  EXPECT_LE(win.range, 0x7FFFFFFF);
  dlg.SetProgress(big / 2);
  EXPECT_NEAR((double)win.position / win.range, 0.5, 1e-6);
  EXPECT_EQ(dlg.ProgressPosition(), big / 2);
  dlg.StepProgress(big);  // past the end: the bar stays full
  EXPECT_EQ(win.position, win.range);
}

TEST_F(Dialogs, ShowProgressItemShortensTheItemAndShowsTheTextKey) {
  Use("[DLG_INSTALL]\r\nTextFile=Copying «@INSTITEM»\r\nTextReg=Key «@INSTITEM»\r\n");
  win.labelChars = 20;
  SetVariable(ctx, "@INSTITEM", "C:\\Program Files\\Sample\\Sub\\Deep\\file.dat");
  dlg.SetProgressTextKey("TextFile");
  EXPECT_FALSE(dlg.ShowProgressItem());
  std::string item = GetVariable(ctx, "@INSTITEM");
  EXPECT_LE(item.size(), 20u);
  EXPECT_NE(item.find("..."), std::string::npos);
  EXPECT_EQ(win.label, "Copying " + item);
  dlg.SetProgressTextKey("TextReg");
  SetVariable(ctx, "@INSTITEM", "HKEY_CURRENT_USER\\x");
  EXPECT_FALSE(dlg.ShowProgressItem());
  EXPECT_EQ(win.label, "Key HKEY_CURRENT_USER\\x");
  // A key the script leaves out: the built-in text, naming each item as it comes.
  dlg.SetProgressTextKey("TextLink");
  SetVariable(ctx, "@INSTITEM", "a.lnk");
  EXPECT_FALSE(dlg.ShowProgressItem());
  EXPECT_EQ(win.label, "Creating shortcut:\r\na.lnk");
  SetVariable(ctx, "@INSTITEM", "b.lnk");
  EXPECT_FALSE(dlg.ShowProgressItem());
  EXPECT_EQ(win.label, "Creating shortcut:\r\nb.lnk");
}

// A Cancel (or the progress window's close box) while a question of the run
// is up asks nothing: the questions are never stacked, and the progress
// window takes input again once the question is answered.
TEST_F(Dialogs, NoQuestionIsStackedOverAnother) {
  Use("[DLG_FILEOLDER]\r\nTitle=Older?\r\n[DLG_CONFIRMSETUPCANCEL]\r\nTitle=Cancel?\r\n");
  win.Answer("Cancel?", {dlgYes});
  std::vector<bool> inputWhileShown;
  win.whileShown = [&](const std::string&) {
    inputWhileShown.push_back(win.progressTakesInput);
    dlg.CancelClicked();
  };
  dlg.AskDialog("DLG_FILEOLDER", btnsAllYesNo, TDlgRule{});
  EXPECT_EQ(win.Titles(), std::vector<std::string>{"Older?"});
  EXPECT_EQ(inputWhileShown, std::vector<bool>{false});
  EXPECT_TRUE(win.progressTakesInput);
  EXPECT_FALSE(dlg.CancelRequested());
  // Once it is answered, the Cancel asks its own question (once).
  win.whileShown = nullptr;
  dlg.CancelClicked();
  EXPECT_EQ(win.Titles(), (std::vector<std::string>{"Older?", "Cancel?"}));
  EXPECT_TRUE(dlg.CancelRequested());
}

TEST_F(Dialogs, ConfirmedCancelFreezesTheLabel) {
  Use("[DLG_CONFIRMSETUPCANCEL]\r\nTitle=Cancel?\r\n[DLG_INSTALL]\r\nTextFile=«@INSTITEM»\r\n");
  dlg.SetProgressTextKey("TextFile");
  win.Answer("Cancel?", {dlgNo, dlgYes});
  dlg.CancelClicked();  // answered No: nothing requested
  EXPECT_FALSE(dlg.CancelRequested());
  SetVariable(ctx, "@INSTITEM", "first");
  EXPECT_FALSE(dlg.ShowProgressItem());
  EXPECT_EQ(win.label, "first");
  dlg.CancelClicked();  // answered Yes
  EXPECT_TRUE(dlg.CancelRequested());
  EXPECT_EQ(Result(), "1");
  SetVariable(ctx, "@INSTITEM", "C:\\a\\b\\c\\d\\e\\f\\second");
  win.labelChars = 5;
  EXPECT_TRUE(dlg.ShowProgressItem());
  EXPECT_EQ(win.label, "first");
  EXPECT_EQ(GetVariable(ctx, "@INSTITEM"), "C:\\a\\b\\c\\d\\e\\f\\second");
  dlg.ResetProgress();
  EXPECT_FALSE(dlg.CancelRequested());
}

// Within one update interval the window shows the first item of a list and
// then nothing until the interval is over; a flush (a message dialog, the end
// of the list) shows the last item and the last position.
TEST_F(Dialogs, ProgressShowsAtMostOncePerInterval) {
  Use("[DLG_FILEOLDER]\r\nTitle=Older\r\n[DLG_INSTALL]\r\nTextFile=«@INSTITEM»\r\n");
  dlg.SetProgressRange(100);
  dlg.SetProgressTextKey("TextFile");
  clockRuns = false;
  for (int i = 1; i <= 10; ++i) {
    SetVariable(ctx, "@INSTITEM", "f" + std::to_string(i));
    EXPECT_FALSE(dlg.ShowProgressItem());
    dlg.StepProgress(10);
  }
  EXPECT_EQ(win.labels, std::vector<std::string>({"f1"}));
  EXPECT_EQ(win.position, 0);
  EXPECT_EQ(dlg.ProgressPosition(), 100u);
  // Every item still sets its (shortened) @INSTITEM, which dialogs show.
  EXPECT_EQ(GetVariable(ctx, "@INSTITEM"), "f10");
  dlg.AskFileOlder();
  EXPECT_EQ(win.labels, std::vector<std::string>({"f1", "f10"}));
  EXPECT_EQ(win.position, 100);
  // Once the interval is over, the next change shows at once.
  SetVariable(ctx, "@INSTITEM", "f11");
  dlg.ShowProgressItem();
  EXPECT_EQ(win.labels.size(), 2u);
  clockNow += TSetupDialogs::kProgressShowMs;
  SetVariable(ctx, "@INSTITEM", "f12");
  dlg.ShowProgressItem();
  EXPECT_EQ(win.labels.back(), "f12");
  // The next list's first item shows at once, and the flush at its end
  // leaves nothing pending.
  dlg.SetProgressTextKey("TextFile");
  SetVariable(ctx, "@INSTITEM", "g1");
  dlg.ShowProgressItem();
  EXPECT_EQ(win.labels.back(), "g1");
  dlg.FlushProgress();
  EXPECT_EQ(win.labels.back(), "g1");
}

}  // namespace
