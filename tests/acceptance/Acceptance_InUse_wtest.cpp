// Files in use, with the real replacement at the restart: another process
// holds a file of the product open while an unattended update or removal
// runs. The run completes with 3010, the held file is as it was and the
// system holds the operation; restarting the prefix (wineboot -r, which
// performs the operations waiting for the restart) brings the new file, or
// takes the removed one away. A cancelled update leaves nothing waiting.
// (Under Wine the Restart Manager finds no holders, so nothing is closed.)
#include "AcceptanceKit.h"

#include "RestartOps.h"

namespace {

using acc::TProduct;

// The operations waiting for the restart that concern a path below folder.
std::vector<TRestartOp> WaitingBelow(const std::string& folder) {
  std::vector<TRestartOp> mine;
  for (const TRestartOp& op : PendingRestartOps())
    if (_strnicmp(op.source.c_str(), folder.c_str(), folder.size()) == 0) mine.push_back(op);
  return mine;
}

// Performs the operations waiting for the restart, as the machine's start does.
int RestartPrefix() { return wiz::RunToEnd("C:\\windows\\system32\\wineboot.exe -r"); }

class InUse : public acc::TUnattendedScenario {
 protected:
  void TearDown() override {
    // Whatever a failed case left waiting goes before the next test.
    for (const TRestartOp& op : WaitingBelow(base)) UnscheduleRestartOps(op.source);
    acc::TUnattendedScenario::TearDown();
  }
  // Two versions of a product with a.txt, busy.txt and c.txt; the first
  // installed; the second (the same product) names no entry for c.txt when
  // broken.
  void MakeVersions(bool broken) {
    Product("1").files = {{"a.txt", "a1"}, {"busy.txt", "busy 1"}, {"c.txt", "c1"}};
    TProduct& second = Product("2");
    second = products[0];
    second.files = {{"a.txt", "a2"}, {"busy.txt", "busy 2"}, {"c.txt", "c2"}};
    second.files[2].missing = broken;
    // Both are one product: the second package is built where the first was.
    Build(products[0]);
    ASSERT_EQ(Run(products[0], "/VERYSILENT").code, 0);
    Build(products[1]);
    busy = products[0].target + "\\busy.txt";
  }
  std::string busy;
};

TEST_F(InUse, UpdateOfAHeldFileIsReplacedAtTheRestart) {
  MakeVersions(false);
  if (HasFatalFailure()) return;
  HANDLE held = HoldOpen(busy, true);
  ExpectRun(products[1], "/VERYSILENT " + LogSwitch(), 3010);
  CloseHandle(held);
  EXPECT_EQ(engine::ReadBytes(busy), "busy 1");
  EXPECT_EQ(engine::ReadBytes(products[0].target + "\\a.txt"), "a2");
  std::vector<TRestartOp> waiting = WaitingBelow(base);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_TRUE(TxtSame(waiting[0].target, busy, 0)) << waiting[0].target;
  EXPECT_TRUE(waiting[0].replace);
  EXPECT_EQ(engine::ReadBytes(waiting[0].source), "busy 2");
  ExpectDiag("waits for the restart: " + busy + "\r\n");
  ExpectDiag("in use: replaced at the next restart\r\n");
  ExpectDiag("exit code 3010\r\n");

  EXPECT_EQ(RestartPrefix(), 0);
  EXPECT_EQ(engine::ReadBytes(busy), "busy 2");
  EXPECT_FALSE(engine::Exists(waiting[0].source));
  EXPECT_TRUE(WaitingBelow(base).empty());
  EXPECT_EQ(RemoveSilently(products[1]), 0);
  EXPECT_FALSE(engine::Exists(products[0].target));
}

TEST_F(InUse, CancelledUpdateLeavesNothingWaiting) {
  MakeVersions(true);
  if (HasFatalFailure()) return;
  const std::string before = Machine();
  HANDLE held = HoldOpen(busy, true);
  // The broken file after the held one ends the run (DLG_FILECORRUPTED, Cancel).
  ExpectRun(products[1], "/VERYSILENT " + LogSwitch(), 1603);
  CloseHandle(held);
  ExpectDiag("in use: replaced at the next restart\r\n");
  ExpectDiag("roll-back of the stopped run\r\n");
  EXPECT_TRUE(WaitingBelow(base).empty());
  EXPECT_EQ(Machine(), before);
  EXPECT_EQ(RemoveSilently(products[0]), 0);
}

TEST_F(InUse, RemovalOfAHeldFileDeletesItAtTheRestart) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}, {"sub\\busy.txt", "busy"}};
  Build(p);
  ASSERT_EQ(Run(p, "/VERYSILENT").code, 0);
  const std::string held = p.target + "\\sub\\busy.txt";
  HANDLE h = HoldOpen(held, true);
  EXPECT_EQ(RemoveSilently(p, LogSwitch() + " "), 3010);
  CloseHandle(h);
  EXPECT_TRUE(engine::Exists(held));
  EXPECT_FALSE(engine::Exists(p.target + "\\a.txt"));
  // Nothing but the waiting deletions is left: the registration is gone.
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
  std::vector<TRestartOp> waiting = WaitingBelow(p.target);
  ASSERT_EQ(waiting.size(), 3u);  // the file, its folder, the install folder
  EXPECT_TRUE(TxtSame(waiting[0].source, held, 0));
  EXPECT_TRUE(waiting[0].target.empty());
  ExpectDiag("file deleted at the next restart: " + held + "\r\n");
  ExpectDiag("exit code 3010\r\n");

  EXPECT_EQ(RestartPrefix(), 0);
  EXPECT_FALSE(engine::Exists(held));
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_TRUE(WaitingBelow(base).empty());
  TakeAwayUninstaller(p);
}

}  // namespace
