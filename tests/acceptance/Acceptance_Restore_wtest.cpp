// Updates that are undone. A second version installed over the first
// (APPEND and REPLACE) and cancelled at its first, a middle or its last file,
// also with a file in use waiting for the restart, leaves every file (bytes, time, attributes),
// registry value and shortcut of the first exactly as it was. A setup killed
// at several points of the update is undone by its next start, which says so
// and then installs normally. An automatic removal leaves a file in use to
// the next restart and says so.
#include "AcceptanceKit.h"
#include "RestartOps.h"

namespace {

using acc::TProduct;

using acc::Contents;

const size_t kFiles = 5;
const size_t kNone = (size_t)-1;

// The scenario's two versions: the first installed, the second built with
// the file at `missing` naming no entry of its package (kNone: none).
class Versions : public acc::TScenario {
 protected:
  std::string folder, menu, initial;

  void MakeVersions(const std::string& mode, size_t missing) {
    TProduct& first = Product("1");
    for (size_t i = 0; i < kFiles; ++i)
      first.files.push_back({"f" + std::to_string(i) + ".txt", "version 1 of file " + std::to_string(i)});
    first.files[1].fields = "÷÷Attributes=2";  // hidden
    first.files[3].fields = "÷÷Time=2001/01/15 10:00:00";
    first.files.push_back({"old.txt", "only in version 1"});
    first.links = {{"Main", "f0.txt"}, {"Old", "old.txt"}};
    const std::string firstKey = first.key;
    TProduct& second = Product("2");
    second.obsoletes = "Key=" + firstKey + "÷÷Mode=" + mode;
    for (size_t i = 0; i < kFiles; ++i)
      second.files.push_back({"f" + std::to_string(i) + ".txt", "version 2 of file " + std::to_string(i) + ", longer"});
    second.files.push_back({"sub\\new.txt", "only in version 2"});
    if (missing != kNone) second.files[missing].missing = true;
    second.links = {{"Main", "f0.txt"}, {"New", "sub\\new.txt"}};
    initial = Machine();
    Build(products[0]);
    Build(products[1]);
    folder = products[0].target;
    menu = acc::MenuFolderOf(products[0]);
    ASSERT_EQ(Install(products[0]), std::vector<std::string>{});
  }

  // Everything of the scenario, file contents by hash included.
  std::string State() { return Machine() + Contents(base) + Contents(menu); }

  // The first version is still whole: its own uninstaller removes it all.
  void ExpectFirstRemovable() {
    Remove(products[0]);
    TakeAwayUninstaller(products[0]);
    EXPECT_EQ(Machine(), initial);
  }

  // The second version installed over the first, then removed.
  void ExpectSecondInstalledThenRemovable() {
    TProduct& now = products[1];
    EXPECT_FALSE(engine::Exists(now.target));
    now.target = folder;
    for (const acc::TPayload& f : now.files) EXPECT_EQ(engine::ReadBytes(folder + "\\" + f.name), f.bytes) << f.name;
    // What only the first version had went with the completed update.
    EXPECT_FALSE(engine::Exists(folder + "\\old.txt"));
    EXPECT_FALSE(engine::Exists(menu + "\\Old.lnk"));
    for (const char* link : {"\\Main.lnk", "\\New.lnk"}) EXPECT_TRUE(engine::Exists(menu + link)) << link;
    EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + now.key, "UninstallString"),
              now.uninstaller + " " + LogPath(now));
    Remove(now);
    for (const TProduct& p : products) TakeAwayUninstaller(p);
    EXPECT_EQ(Machine(), initial);
  }
};

const char* const kModes[] = {"APPEND", "REPLACE"};

// ---- cancelled ----

struct TCancel {
  const char* name;
  size_t position;
};
const TCancel kCancels[] = {{"AtTheFirstFile", 0}, {"AtAMiddleFile", kFiles / 2}, {"AtTheLastFile", kFiles - 1}};

class UpdateCancelled : public Versions,
                        public ::testing::WithParamInterface<std::tuple<const char*, TCancel>> {};

TEST_P(UpdateCancelled, LeavesTheEarlierVersionExactly) {
  MakeVersions(std::get<0>(GetParam()), std::get<1>(GetParam()).position);
  if (HasFatalFailure()) return;
  const std::string before = State();
  std::vector<acc::TAnswer> answers = {{"DLG_PRGRMEXIST_UPDATE", "&Yes"}, {"DLG_FILECORRUPTED", "&Cancel"}};
  EXPECT_EQ(Install(products[1], answers), acc::Whats(answers));
  EXPECT_EQ(State(), before);
  ExpectFirstRemovable();
}

INSTANTIATE_TEST_SUITE_P(Runs, UpdateCancelled, ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kCancels)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, TCancel>>& i) {
                           return std::string(std::get<0>(i.param)) + std::get<1>(i.param).name;
                         });

// ---- cancelled with a file waiting for the restart ----

// The held file's replacement waits for the restart when a later file's
// entry is missing and its dialog is answered Cancel: the roll-back takes
// the waiting replacement back too.
class UpdateCancelledWithAFileInUse : public Versions, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpdateCancelledWithAFileInUse, LeavesTheEarlierVersionExactly) {
  MakeVersions(GetParam(), kFiles - 1);
  if (HasFatalFailure()) return;
  const std::string before = State();
  const std::string busy = folder + "\\f" + std::to_string(kFiles / 2) + ".txt";
  HANDLE open = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  std::vector<acc::TAnswer> answers = {{"DLG_PRGRMEXIST_UPDATE", "&Yes"}, {"DLG_FILECORRUPTED", "&Cancel"}};
  std::vector<std::string> shown = Install(products[1], answers);
  CloseHandle(open);
  EXPECT_EQ(shown, acc::Whats(answers));
  EXPECT_EQ(State(), before);
  for (const TRestartOp& op : PendingRestartOps()) EXPECT_FALSE(TxtSame(op.target, busy, 0)) << op.source;
  ExpectFirstRemovable();
}

INSTANTIATE_TEST_SUITE_P(Modes, UpdateCancelledWithAFileInUse, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// ---- killed ----

// Where the setup is killed: while the dialog of a file whose entry is
// missing waits, or, after every file, value and shortcut of the update was
// written, while the dialog about the install log that cannot be written
// waits (a folder stands where the new log goes).
struct TKill {
  const char* name;
  size_t missing;
  const char* dialog;
};
const TKill kKills[] = {{"AtTheFirstFile", 0, "DLG_FILECORRUPTED"},
                        {"AtAMiddleFile", kFiles / 2, "DLG_FILECORRUPTED"},
                        {"AtTheLastFile", kFiles - 1, "DLG_FILECORRUPTED"},
                        {"WhenTheLogIsWritten", kNone, "DLG_FILEWRITEERROR"}};

class UpdateKilled : public Versions, public ::testing::WithParamInterface<std::tuple<const char*, TKill>> {};

TEST_P(UpdateKilled, IsUndoneAtTheNextStartWhichThenInstalls) {
  const TKill& kill = std::get<1>(GetParam());
  MakeVersions(std::get<0>(GetParam()), kill.missing);
  if (HasFatalFailure()) return;
  const std::string before = State();
  const std::string blocker = folder + "\\Instlog.lsl.new";
  if (kill.missing == kNone) FsForceDirs(blocker);
  {
    wiz::TSetupProcess setup;
    ASSERT_TRUE(setup.Start(Exe(products[1]), ""));
    HWND update = setup.Wait(acc::kWizard, "DLG_PRGRMEXIST_UPDATE");
    ASSERT_TRUE(update);
    wiz::Click(wiz::FindChild(update, "Button", "&Yes"));
    ASSERT_TRUE(setup.Wait(acc::kWizard, kill.dialog)) << kill.dialog;
    setup.Kill();  // TerminateProcess
  }
  if (kill.missing == kNone) RemoveDirectoryA(blocker.c_str());
  if (kill.missing != kNone) {
    products[1].files[kill.missing].missing = false;
    Build(products[1]);
  }

  wiz::TSetupProcess again;
  ASSERT_TRUE(again.Start(Exe(products[1]), ""));
  ASSERT_TRUE(again.Wait(acc::kWizard, "DLG_RUNRESTORED"));
  // The message comes when the undo is done.
  EXPECT_EQ(State(), before);
  std::vector<acc::TAnswer> answers = {{"DLG_RUNRESTORED", "&Ok"}, {"DLG_PRGRMEXIST_UPDATE", "&Yes"}};
  EXPECT_EQ(acc::Operate(again, answers), acc::Whats(answers));
  ExpectSecondInstalledThenRemovable();
}

INSTANTIATE_TEST_SUITE_P(Points, UpdateKilled, ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kKills)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, TKill>>& i) {
                           return std::string(std::get<0>(i.param)) + std::get<1>(i.param).name;
                         });

// ---- a removal with a file in use ----

// The held file is deleted at the next restart (Acceptance_InUse_wtest
// restarts); everything else goes now, the registration with it, and the
// closing message says that files wait. (A removal that leaves items behind
// keeps its log and registration: Uuninst_Remove_wtest.)
class RemovalWithAFileInUse : public acc::TScenario {};

TEST_F(RemovalWithAFileInUse, LeavesItToTheRestartAndSaysSo) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}, {"busy.dll", "in use"}, {"c.txt", "c"}};
  p.links = {{"Main", "a.txt"}};
  Build(p);
  ASSERT_EQ(Install(p), std::vector<std::string>{});
  const std::string busy = p.target + "\\busy.dll";
  HANDLE open = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  Remove(p, {}, false, p.product + " was removed.\r\n\r\n" + FilesInUseDefault("RemovedAtRestart"));
  CloseHandle(open);
  EXPECT_TRUE(engine::Exists(busy));
  EXPECT_FALSE(engine::Exists(p.target + "\\a.txt"));
  EXPECT_FALSE(engine::Exists(LogPath(p)));
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
  EXPECT_TRUE(UnscheduleRestartOps(busy));
  UnscheduleRestartOps(p.target);
  TakeAwayUninstaller(p);
}

}  // namespace
