// Wizard logic without windows: page list and moves (Next, Back, the folder
// tests, the start of the install run, when closing asks), setup types and
// optional groups with their size, size texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiText.h"
#include "ScriptedWindows.h"
#include "Wizard.h"

namespace {

// A flow whose outside effects are recorded.
struct TFakeFlow : TWizardFlow {
  TFakeFlow(TSetupContext& c, TSetupDialogs& d) : TWizardFlow(c, d) {}
  std::vector<std::string> events;
  bool hookAnswer = true;
  bool runAnswer = true;
  int32_t runs = 0;
  void PageShown(int32_t i) override { events.push_back("show " + PageCode(i)); }
  bool PageHook(int32_t from, int32_t to) override {
    events.push_back("hook " + std::to_string(from) + "," + std::to_string(to));
    return hookAnswer;
  }
  bool RunInstallRun() override {
    ++runs;
    events.push_back("run");
    return runAnswer;
  }
};

struct Flow : ::testing::Test {
  TSetupContext ctx;
  TScriptedWindows win;
  TSetupDialogs dlg{ctx, win};
  TFakeFlow flow{ctx, dlg};

  void Pages(const std::string& pages) {
    SetupUseScript(ctx, "[DLG_EXIT]\r\nTitle=EXIT\r\n[DLG_FILENAMEERROR]\r\nTitle=FNE\r\n");
    SetVariable(ctx, "@WIZARDPAGES", pages);
    SetVariable(ctx, "@T", "C:\\Prog\\App");
    SetVariable(ctx, "@SMFOLDER", "C:\\Menu\\App");
  }
  std::string Events() {
    std::string s;
    for (const std::string& e : flow.events) s += e + "|";
    flow.events.clear();
    return s;
  }
};

TEST_F(Flow, PageCodesAndTheList) {
  EXPECT_EQ(PageCode(0), "INTR");
  EXPECT_EQ(PageCode(9), "SEND");
  EXPECT_EQ(PageCode(10), "");
  EXPECT_EQ(PageCode(-1), "");
  Pages("intr;FLDR;SEND");
  EXPECT_TRUE(PageListed(ctx, pgIntr));  // case ignored
  EXPECT_EQ(FindPageFrom(ctx, -1, +1), pgIntr);
  EXPECT_EQ(FindPageFrom(ctx, pgIntr, +1), pgFldr);
  EXPECT_EQ(FindPageFrom(ctx, pgFldr, -1), pgIntr);
  EXPECT_EQ(FindPageFrom(ctx, pgSend, +1), -1);
  SetPageShown(ctx, "CUST", true);
  SetPageShown(ctx, "CUST", true);
  EXPECT_EQ(GetVariable(ctx, "@WIZARDPAGES"), "intr;FLDR;SEND;CUST");
  SetPageShown(ctx, "FLDR", false);
  EXPECT_EQ(GetVariable(ctx, "@WIZARDPAGES"), "intr;SEND;CUST");
}

TEST_F(Flow, FullSequenceWithBackAndTheRunOnLeavingInst) {
  Pages("INTR;FLDR;INST;SEND");
  EXPECT_TRUE(flow.NextClicked());  // the first Next at start-up
  EXPECT_EQ(Events(), "hook 0,1|show INTR|");
  EXPECT_FALSE(flow.BackEnabled());
  EXPECT_TRUE(flow.NextEnabled());
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.Current(), pgFldr);
  EXPECT_TRUE(flow.BackEnabled());
  flow.BackClicked();  // Back asks no hook
  EXPECT_EQ(Events(), "hook 1,7|show FLDR|show INTR|");
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.Current(), pgInst);
  EXPECT_EQ(flow.runs, 0);
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.runs, 1);
  EXPECT_EQ(flow.Current(), pgSend);
  EXPECT_FALSE(flow.BackEnabled());
  EXPECT_FALSE(flow.NextEnabled());
  EXPECT_TRUE(flow.RunCompleted());
  EXPECT_FALSE(flow.Finished());
  EXPECT_TRUE(win.seen.empty());
  EXPECT_TRUE(flow.ClosesWithoutQuestion());
}

TEST_F(Flow, InstWithoutSendRunsOnceThenNextDoesNothing) {
  Pages("INTR;INST");
  flow.NextClicked();
  flow.NextClicked();
  EXPECT_EQ(flow.Current(), pgInst);
  EXPECT_TRUE(flow.NextEnabled());  // enabled although no page follows
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.runs, 1);
  EXPECT_TRUE(flow.Finished());
  EXPECT_EQ(flow.Current(), pgInst);
  EXPECT_FALSE(flow.NextEnabled());
  Events();
  EXPECT_FALSE(flow.NextClicked());  // no second run, no hook
  EXPECT_EQ(flow.runs, 1);
  EXPECT_EQ(Events(), "");
}

TEST_F(Flow, PageListsWithoutPagesBeforeTheEnd) {
  Pages("SEND");
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.runs, 1);
  EXPECT_EQ(flow.Current(), pgSend);
  EXPECT_FALSE(flow.Finished());

  TSetupContext ctx2;
  TScriptedWindows win2;
  TSetupDialogs dlg2{ctx2, win2};
  TFakeFlow empty{ctx2, dlg2};
  SetVariable(ctx2, "@T", "C:\\x");
  SetVariable(ctx2, "@SMFOLDER", "C:\\y");
  EXPECT_TRUE(empty.NextClicked());
  EXPECT_EQ(empty.runs, 1);
  EXPECT_TRUE(empty.Finished());
  EXPECT_EQ(empty.Current(), -1);
}

TEST_F(Flow, RefusalsLeaveThePage) {
  Pages("INTR;FLDR;SHRT;INST;SEND");
  flow.NextClicked();
  flow.hookAnswer = false;
  EXPECT_FALSE(flow.NextClicked());
  EXPECT_EQ(flow.Current(), pgIntr);
  flow.hookAnswer = true;
  flow.NextClicked();
  // An invalid target folder: DLG_FILENAMEERROR, the page stays.
  for (const char* bad : {"", "C:\\a*b", "relative\\dir", "C:\\dir\\"}) {
    SetVariable(ctx, "@T", bad);
    EXPECT_FALSE(flow.NextClicked()) << bad;
    EXPECT_EQ(flow.Current(), pgFldr);
  }
  EXPECT_EQ(win.Titles(), std::vector<std::string>(4, "FNE"));
  EXPECT_EQ(GetVariable(ctx, "@SETUPRESULT"), "3");
  SetVariable(ctx, "@T", "D:");
  EXPECT_TRUE(flow.NextClicked());
  SetVariable(ctx, "@SMFOLDER", "menu");
  EXPECT_FALSE(flow.NextClicked());
  EXPECT_EQ(flow.Current(), pgShrt);
  SetVariable(ctx, "@SMFOLDER", "C:\\Menu");
  EXPECT_TRUE(flow.NextClicked());
  // A run that does not complete stays on INST; Next may run it again.
  flow.runAnswer = false;
  EXPECT_FALSE(flow.NextClicked());
  EXPECT_EQ(flow.Current(), pgInst);
  EXPECT_FALSE(flow.RunCompleted());
  flow.runAnswer = true;
  EXPECT_TRUE(flow.NextClicked());
  EXPECT_EQ(flow.runs, 2);
  EXPECT_EQ(flow.Current(), pgSend);
}

TEST_F(Flow, TestedFoldersAreTestedAgainWhenTheRunStartsOnlyIfNotPassed) {
  Pages("INST;SEND");
  SetVariable(ctx, "@T", "bad");
  flow.NextClicked();  // shows INST
  EXPECT_FALSE(flow.NextClicked());
  EXPECT_EQ(flow.runs, 0);
  EXPECT_EQ(win.Titles(), std::vector<std::string>{"FNE"});
}

TEST_F(Flow, CloseAsksUntilTheRunCompletedOrNothingIsLeft) {
  Pages("INTR;INST");
  flow.NextClicked();
  EXPECT_FALSE(flow.ClosesWithoutQuestion());
  flow.NextClicked();
  flow.runAnswer = false;
  flow.NextClicked();
  EXPECT_FALSE(flow.ClosesWithoutQuestion());
  flow.runAnswer = true;
  flow.NextClicked();
  EXPECT_TRUE(flow.ClosesWithoutQuestion());
}

TEST(FormatSize, Table) {
  struct {
    uint64_t n;
    const char* text;
  } cases[] = {{0, "0 "},          {512, "512 "},          {1023, "1023 "},
               {1024, "1 Kb"},     {1536, "1,50 Kb"},      {1572864, "1,50 Mb"},
               {1101004, "1,04 Mb"}, {1101005, "1,05 Mb"}, {1100000000000ull, "1024,45 Gb"},
               {1ull << 30, "1 Gb"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.n), c.text) << c.n;
}

struct Groups : ::testing::Test {
  TSetupContext ctx;
  TScriptedWindows win;
  TSetupDialogs dlg{ctx, win};
  TGroupState g;
  void SetUp() override {
    SetupUseScript(ctx, Ansi(
        "[FILES_GROUPS]\r\nGroups=BASE;EXTRA;DOCS;FIX\r\nTypes=Full;Min\r\nGRPS_Fix=FIX\r\n"
        "GRPS_Full=BASE;?EXTRA ;?DOCS\r\nGRPS_Min=BASE\r\nCPTN_Full=Full setup\r\n"
        "CPTN_BASE=Base\r\nCPTN_EXTRA=Extra\r\nCPTN_DOCS=Docs\r\nCPTN_FIX=Fixed\r\nEXSZ_DOCS=2\r\n"
        "[FILES]\r\nList=\r\n"
        "\"Groups=BASE÷÷Name=a÷÷Size=100\r\n"
        "\"Groups=EXTRA;DOCS÷÷Name=b÷÷Size=$10\r\n"
        "\"Groups=DOCS÷÷Name=c÷÷Size=1000\r\n"
        "\"Groups=NONE÷÷Name=d÷÷Size=7\r\n"));
    ReadGroupState(ctx, g);
  }
};

TEST_F(Groups, TypeWithOptionalGroupsAndUnticking) {
  EXPECT_EQ(g.current, "BASE;EXTRA;DOCS;FIX");
  TGroupLines lines = SelectSetupTypeGroups(ctx, g, "Full;Full setup");
  EXPECT_EQ(lines, (TGroupLines{"EXTRA;Extra", "DOCS;Docs"}));
  EXPECT_EQ(g.current, "FIX;BASE");
  EXPECT_EQ(GetVariable(ctx, "@INSTTYPE"), "Full setup");
  ApplyGroupTicks(g, lines, {true, true});
  EXPECT_EQ(ComputeInstallSize(dlg, g), 100 + 16 + 1000 + 2048);
  EXPECT_EQ(GetVariable(ctx, "@GROUPS"), "FIX;BASE;EXTRA;DOCS");
  EXPECT_EQ(GetVariable(ctx, "@INSTGROUPS"), "Fixed;Base;Extra;Docs");
  ApplyGroupTicks(g, lines, {true, false});
  EXPECT_EQ(ComputeInstallSize(dlg, g), 116);
  EXPECT_EQ(GetVariable(ctx, "@GROUPS"), "FIX;BASE;EXTRA");
  EXPECT_EQ(GetVariable(ctx, "@INSTGROUPS"), "Fixed;Base;Extra");
  EXPECT_EQ(GetVariable(ctx, "@INSTAMOUNT"), "116");  // variables read trimmed
}

TEST_F(Groups, SizesBeyondFourGigabytesDoNotWrap) {
  TxtWriteKey(ctx.script, "FILES_GROUPS", "EXSZ_BASE", "5000000", fmtDefault);
  SelectSetupTypeGroups(ctx, g, "Min;Min");
  EXPECT_EQ(ComputeInstallSize(dlg, g), 100 + 1024LL * 5000000);
  EXPECT_EQ(GetVariable(ctx, "@INSTAMOUNT"), FormatSize(100 + 1024ULL * 5000000));
}

// Entries of 3 GB and more (no such file needed: their records say so): the
// sizes go as 64 bits from the record through the total to the progress bar.
TEST_F(Groups, EntriesOfSeveralGigabytesKeepTheirSizeToTheProgressBar) {
  const uint64_t three = 3ull << 30, five = 5ull << 30;
  std::string records = "\r\n\"Groups=BASE÷÷Name=big÷÷Size=" + std::to_string(three) +
                        "\r\n\"Groups=BASE÷÷Name=bigger÷÷Size=$" + "140000000" + "\r\n";
  TxtWriteKey(ctx.script, "FILES", "List", Ansi(records), fmtRaw);
  SelectSetupTypeGroups(ctx, g, "Min;Min");
  EXPECT_EQ(ComputeInstallSize(dlg, g), (int64_t)(three + five));
  // Every step shows at once: the progress window's clock moves a whole update
  // interval per reading.
  dlg.SetClock([] {
    static uint64_t now = 0;
    return now += TSetupDialogs::kProgressShowMs;
  });
  dlg.SetProgressRange(three + five);
  EXPECT_LE(win.range, 0x7FFFFFFF);
  dlg.StepProgress(RecordSize(Ansi("Name=big÷÷Size=" + std::to_string(three)), "Size"));
  EXPECT_EQ(dlg.ProgressPosition(), three);
  EXPECT_NEAR((double)win.position / win.range, 3.0 / 8.0, 1e-6);
  dlg.StepProgress(RecordSize(Ansi("Size=$140000000"), "Size"));
  EXPECT_EQ(dlg.ProgressPosition(), three + five);
  EXPECT_EQ(win.position, win.range);
  struct {
    const char* text;
    uint64_t size;
  } sizes[] = {{"Size=3221225472", three}, {"Size=4294967295", 0xFFFFFFFFull},
               {"Size= 4294967296 ", 1ull << 32}, {"Size=$C0000000", three},
               {"Size=99999999999999999999", UINT64_MAX}, {"Size=-1", 0},
               {"Size=12x", 0}, {"Size=$", 0}, {"Name=a", 0}};
  for (const auto& c : sizes) EXPECT_EQ(RecordSize(c.text, "Size"), c.size) << c.text;
}

TEST_F(Groups, NoTypesPreviousGroupsAndEmptyTypes) {
  EXPECT_TRUE(SelectSetupTypeGroups(ctx, g, "").empty());
  EXPECT_EQ(g.current, "BASE;EXTRA;DOCS;FIX");
  EXPECT_EQ(GetVariable(ctx, "@INSTTYPE"), "");
  g.previous = "DOCS";
  EXPECT_TRUE(SelectSetupTypeGroups(ctx, g, "Min;Min").empty());
  EXPECT_EQ(g.current, "FIX;DOCS;BASE");
  EXPECT_TRUE(SelectSetupTypeGroups(ctx, g, "Gone;Gone").empty());
  EXPECT_EQ(g.current, "FIX;DOCS");
}

}  // namespace
