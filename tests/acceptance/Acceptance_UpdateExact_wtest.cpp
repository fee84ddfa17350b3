// Updates that end in exactly the new version. Two versions of one product
// (one uninstall key): the update leaves what a fresh install of the new
// version plus the user's own change leaves (files by their bytes, registry
// values, shortcuts): what only the first version had is gone, the first
// version's unchanged file is replaced although the new one is older-dated,
// the file the user edited is the user's. An update undone (cancelled, or
// killed and undone at the next start) after the first version's leftovers
// went brings them back exactly. An older version is refused with 1638 and
// changes nothing, unless AllowDowngrade=True, which then installs exactly
// the older version. With Privileges=choose an update keeps the scope of the
// installation it updates, whatever its switch says: one registration, and
// the removal leaves none.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

const uint32_t kOtherVersion = 1638;
const char kEdited[] = "the user's own text";
const char kUpdate[] = "DLG_PRGRMEXIST_UPDATE";

class Exact : public acc::TScenario {
 protected:
  // products[0]: version 1, products[1]: version 2, both under one key and
  // into one folder.
  TProduct& First() { return products[0]; }
  TProduct& Second() { return products[1]; }

  void MakeVersions(const std::string& moreGlobal = "") {
    TProduct& first = Product();
    first.globalLines = "Version=1.0\r\n" + moreGlobal;
    first.files = {{"same.txt", "in both versions", "÷÷Time=2001/01/15 10:00:00"},
                   {"changed.txt", "version 1 of changed", "÷÷Time=2010/06/01 12:00:00"},
                   {"edited.txt", "version 1 of edited", "÷÷Time=2010/06/01 12:00:00"},
                   {"dropped.txt", "only in version 1"},
                   {"gone\\deep\\dropped.txt", "only in version 1, in its own folder"},
                   {"lib.dll", "", "", wiz::HostPath(QV_PAY_V1)}};
    first.links = {{"Main", "same.txt"}, {"Old", "dropped.txt"}};
    const std::string j = "\xC3\xB7\xC3\xB7";
    first.registerRecords = "\"Groups=BASE" + j + "Key=HKEY_CURRENT_USER\\" + acc::kKeys + "\\" + first.key +
                            "\\Old" + j + "Name=Value" + j + "Type=TEXT" + j + "Data=only in version 1\r\n";
    TProduct copy = first;
    products.push_back(copy);
    TProduct& second = products[1];
    second.package = second.key + "-2";
    second.globalLines = "Version=2.0\r\n" + moreGlobal;
    second.files = {{"same.txt", "in both versions", "÷÷Time=2001/01/15 10:00:00"},
                    {"changed.txt", "version 2 of changed, dated earlier", "÷÷Time=2005/01/01 08:00:00"},
                    {"edited.txt", "version 2 of edited, dated earlier", "÷÷Time=2005/01/01 08:00:00"},
                    {"added.txt", "only in version 2"},
                    {"lib.dll", "", "", wiz::HostPath(QV_PAY_V2)}};
    second.links = {{"Main", "same.txt"}, {"New", "added.txt"}};
    second.registerRecords.clear();
    Build(First());
    Build(Second());
  }

  std::string Folder() { return First().target; }
  std::string Menu() { return acc::MenuFolderOf(First()); }

  // What the installed product is: its files by their bytes (the log, whose
  // dates and merged lists differ, left out), its registry values (the log's
  // fingerprint left out) and its shortcuts by name.
  std::string Installed() {
    std::string text = acc::Contents(Folder(), "Instlog.lsl");
    text += engine::SnapshotKeys(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + First().key);
    std::string reg = engine::SnapshotKeys(HKEY_LOCAL_MACHINE, acc::kUninstall + First().key);
    for (size_t at = 0; at < reg.size();) {
      size_t end = reg.find('\n', at);
      std::string line = reg.substr(at, end - at);
      if (line.find("[InstallLogSHA256]") == std::string::npos) text += line + "\n";
      at = end == std::string::npos ? reg.size() : end + 1;
    }
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((Menu() + "\\*.lnk").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do text += std::string("link ") + found.cFileName + "\n";
      while (FindNextFileA(h, &found));
      FindClose(h);
    }
    return text;
  }

  // Everything of the scenario, exactly (times and attributes included).
  std::string State() { return Machine() + acc::Contents(base) + acc::Contents(Menu()); }

  int RunSilently(const TProduct& p, const std::string& switches = "/VERYSILENT") {
    wiz::TSetupProcess setup;
    if (!setup.Start(Exe(p), switches) || !setup.WaitExit(5 * wiz::kWaitMs)) return -1;
    return (int)setup.ExitCode();
  }

  // The version installed fresh, the user's edit made as in the update.
  std::string Fresh(const TProduct& p, bool edited) {
    EXPECT_EQ(Install(p), std::vector<std::string>{});
    if (edited) engine::MakeFile(Folder() + "\\edited.txt", kEdited);
    std::string state = Installed();
    Remove(p);
    return state;
  }

  // The registration's quiet removal ("program" /S "log") under the root;
  // answers its exit code (-1: none there, not started or not ended).
  int RemoveQuietly(HKEY root) {
    std::string quiet = acc::RegText(root, acc::kUninstall + First().key, "QuietUninstallString");
    size_t program = quiet.find("\" ");
    if (quiet.empty() || quiet[0] != '"' || program == std::string::npos) return -1;
    // A per-user product's removal runs with its user's ordinary rights, as
    // the program list starts it (a raised removal trusts only the machine's
    // registrations).
    wiz::TSetupProcess un;
    const std::string exe = quiet.substr(1, program - 1), args = quiet.substr(program + 2);
    bool started = root == HKEY_CURRENT_USER ? un.StartLimited(exe, args) : un.Start(exe, args);
    if (!started || !un.WaitExit(5 * wiz::kWaitMs)) return -1;
    return (int)un.ExitCode();
  }

  // The versions registered by the engine, without shortcuts.
  void RegisterByEngine() {
    for (TProduct& p : products) {
      p.engineRegistration = true;
      p.links.clear();
      Build(p);
    }
  }
};

TEST_F(Exact, UpdateHoldsWhatAFreshInstallHolds) {
  MakeVersions();
  const std::string initial = Machine();
  ASSERT_EQ(Install(First()), std::vector<std::string>{});
  engine::MakeFile(Folder() + "\\edited.txt", kEdited);
  // Only the file the user changed is asked about (and kept); the earlier
  // version's unchanged file gives way although it is the newer-dated one.
  std::vector<acc::TAnswer> answers = {{kUpdate, "&Yes"}, {"DLG_FILEOLDER", "&No"}};
  EXPECT_EQ(Install(Second(), answers), acc::Whats(answers));
  const std::string updated = Installed();
  EXPECT_EQ(engine::ReadBytes(Folder() + "\\changed.txt"), "version 2 of changed, dated earlier");
  EXPECT_EQ(engine::ReadBytes(Folder() + "\\edited.txt"), kEdited);
  EXPECT_EQ(engine::ReadBytes(Folder() + "\\lib.dll"), engine::ReadBytes(wiz::HostPath(QV_PAY_V2)));
  for (const char* gone : {"\\dropped.txt", "\\gone"}) EXPECT_FALSE(engine::Exists(Folder() + gone)) << gone;
  EXPECT_FALSE(engine::Exists(Menu() + "\\Old.lnk"));
  EXPECT_EQ(acc::RegText(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + First().key + "\\Old", "Value"),
            "<none>");
  // The merged log no longer lists what went.
  const std::string log = Log(Second());
  EXPECT_EQ(log.find("dropped.txt"), std::string::npos) << log;
  EXPECT_EQ(log.find("Old.lnk"), std::string::npos) << log;
  EXPECT_EQ(log.find("\\Old"), std::string::npos) << log;
  Remove(Second());
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);

  EXPECT_EQ(Fresh(Second(), true), updated);
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);
}

// ---- undone ----

// How the update ends before it completes: its log cannot be written (a
// folder stands where the new log goes: every file, value and shortcut of
// the update is done, the first version's leftovers are gone) and the
// dialog is cancelled, or the setup is killed there; or it is killed while
// the dialog of a file whose entry is missing waits.
struct TUndone {
  const char* name;
  bool kill;
  bool atLog;
};
const TUndone kUndone[] = {{"CancelledWhenTheLogIsWritten", false, true},
                           {"KilledWhenTheLogIsWritten", true, true},
                           {"KilledAtAMiddleFile", true, false}};

class ExactUndone : public Exact, public ::testing::WithParamInterface<TUndone> {};

TEST_P(ExactUndone, LeavesTheFirstVersionExactly) {
  const TUndone& u = GetParam();
  MakeVersions();
  const std::string initial = Machine();
  if (!u.atLog) {
    Second().files[2].missing = true;
    Build(Second());
  }
  ASSERT_EQ(Install(First()), std::vector<std::string>{});
  const std::string before = State();
  const std::string blocker = Folder() + "\\Instlog.lsl.new";
  if (u.atLog) FsForceDirs(blocker);
  const char* dialog = u.atLog ? "DLG_FILEWRITEERROR" : "DLG_FILECORRUPTED";
  {
    wiz::TSetupProcess setup;
    ASSERT_TRUE(setup.Start(Exe(Second()), ""));
    if (u.kill) {
      HWND update = setup.Wait(acc::kWizard, kUpdate);
      ASSERT_TRUE(update);
      wiz::Click(wiz::FindChild(update, "Button", "&Yes"));
      ASSERT_TRUE(setup.Wait(acc::kWizard, dialog)) << dialog;
      setup.Kill();
    } else {
      std::vector<acc::TAnswer> answers = {{kUpdate, "&Yes"}, {dialog, "&Cancel"}};
      EXPECT_EQ(acc::Operate(setup, answers), acc::Whats(answers));
    }
  }
  RemoveDirectoryA(blocker.c_str());
  if (u.kill) {
    // The next start undoes the run before anything else.
    wiz::TSetupProcess again;
    ASSERT_TRUE(again.Start(Exe(Second()), ""));
    ASSERT_TRUE(again.Wait(acc::kWizard, "DLG_RUNRESTORED"));
    EXPECT_EQ(State(), before);
    std::vector<acc::TAnswer> answers = {{"DLG_RUNRESTORED", "&Ok"}, {kUpdate, "&No"}};
    EXPECT_EQ(acc::Operate(again, answers), acc::Whats(answers));
  }
  EXPECT_EQ(State(), before);
  Remove(First());
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);
}

INSTANTIATE_TEST_SUITE_P(Runs, ExactUndone, ::testing::ValuesIn(kUndone),
                         [](const ::testing::TestParamInfo<TUndone>& i) { return std::string(i.param.name); });

// ---- downgrades ----

TEST_F(Exact, OlderVersionIsRefusedAndChangesNothing) {
  MakeVersions();
  const std::string initial = Machine();
  ASSERT_EQ(Install(Second()), std::vector<std::string>{});
  const std::string before = State();
  EXPECT_EQ(RunSilently(First()), (int)kOtherVersion);
  EXPECT_EQ(State(), before);
  // In front of a person: the message, then the same end.
  wiz::TSetupProcess setup;
  ASSERT_TRUE(setup.Start(Exe(First()), ""));
  HWND box = setup.Wait(acc::kWizard, "Error!");
  ASSERT_TRUE(box);
  EXPECT_EQ(setup.Find(acc::kWizard, kUpdate), nullptr);
  wiz::Click(wiz::FindChild(box, "Button", "&Ok"));
  ASSERT_TRUE(setup.WaitExit(5 * wiz::kWaitMs));
  EXPECT_EQ(setup.ExitCode(), kOtherVersion);
  EXPECT_EQ(State(), before);
  Remove(Second());
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);
}

TEST_F(Exact, AllowedDowngradeInstallsExactlyTheOlderVersion) {
  MakeVersions("AllowDowngrade=True\r\n");
  const std::string initial = Machine();
  const std::string fresh = Fresh(First(), false);
  TakeAwayUninstaller(First());
  ASSERT_EQ(Install(Second()), std::vector<std::string>{});
  EXPECT_EQ(RunSilently(First()), 0);
  EXPECT_EQ(engine::ReadBytes(Folder() + "\\lib.dll"), engine::ReadBytes(wiz::HostPath(QV_PAY_V1)));
  EXPECT_EQ(Installed(), fresh);
  Remove(First());
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);
}

// ---- one scope per product ----

struct TScopes {
  const char* name;
  const char* first;   // the first version's switch
  const char* second;  // the update's, for the other scope
  bool perUser;        // the first version's scope
};
const TScopes kScopes[] = {{"PerUserThenAllUsers", "/CURRENTUSER", "/ALLUSERS", true},
                           {"AllUsersThenPerUser", "/ALLUSERS", "/CURRENTUSER", false}};

class ExactScope : public Exact, public ::testing::WithParamInterface<TScopes> {};

TEST_P(ExactScope, UpdateKeepsTheEarlierScope) {
  const TScopes& s = GetParam();
  MakeVersions("Privileges=choose\r\n");
  RegisterByEngine();
  const std::string initial = Machine();
  const std::string key = acc::kUninstall + First().key;
  HKEY root = s.perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  HKEY other = s.perUser ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  EXPECT_EQ(RunSilently(First(), std::string("/VERYSILENT ") + s.first), 0);
  EXPECT_EQ(RunSilently(Second(), std::string("/VERYSILENT ") + s.second), 0);
  EXPECT_EQ(engine::ReadBytes(Folder() + "\\added.txt"), "only in version 2");
  EXPECT_EQ(acc::RegText(root, key, "DisplayVersion"), "2.0");
  EXPECT_EQ(acc::RegText(other, key, "UninstallString"), "<none>");
  EXPECT_NE(Log(Second()).find(s.perUser ? "Scope=user\r\n" : "Scope=all\r\n"), std::string::npos);
  // The quiet removal the registration names leaves no registration behind.
  EXPECT_EQ(RemoveQuietly(root), 0);
  TakeAwayUninstaller(First());
  EXPECT_EQ(Machine(), initial);
}

INSTANTIATE_TEST_SUITE_P(Scopes, ExactScope, ::testing::ValuesIn(kScopes),
                         [](const ::testing::TestParamInfo<TScopes>& i) { return std::string(i.param.name); });

// A product that earlier setups installed in both scopes (a per-user and an
// all-users package of one key) is two installations: the update takes the
// one its switch names, and each removal takes its own registration.
TEST_F(Exact, BothScopesAreTwoInstallations) {
  MakeVersions("Privileges=choose\r\n");
  const struct {
    const char* suffix;
    const char* privileges;
  } scopes[] = {{"User", "user"}, {"All", "admin"}};
  for (const auto& sc : scopes) {
    TProduct p = First();
    p.globalLines = std::string("Version=1.0\r\nPrivileges=") + sc.privileges + "\r\n";
    p.package = p.key + "-" + sc.suffix;
    p.target = base + "\\App" + sc.suffix;
    p.uninstaller = base + "\\Uninst" + sc.suffix + "\\qvuninst.exe";
    products.push_back(p);
  }
  RegisterByEngine();
  const std::string initial = Machine();
  const std::string key = acc::kUninstall + First().key;
  EXPECT_EQ(RunSilently(products[2]), 0);
  EXPECT_EQ(RunSilently(products[3]), 0);
  EXPECT_EQ(acc::RegText(HKEY_CURRENT_USER, key, "DisplayVersion"), "1.0");
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "DisplayVersion"), "1.0");
  EXPECT_EQ(RunSilently(Second(), "/VERYSILENT /CURRENTUSER"), 0);
  EXPECT_EQ(acc::RegText(HKEY_CURRENT_USER, key, "DisplayVersion"), "2.0");
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, key, "DisplayVersion"), "1.0");
  EXPECT_TRUE(engine::Exists(products[2].target + "\\added.txt"));
  EXPECT_FALSE(engine::Exists(products[3].target + "\\added.txt"));
  EXPECT_EQ(RemoveQuietly(HKEY_CURRENT_USER), 0);
  EXPECT_EQ(RemoveQuietly(HKEY_LOCAL_MACHINE), 0);
  // The update installed its own uninstaller beside the earlier ones.
  for (size_t i = 1; i < products.size(); ++i) TakeAwayUninstaller(products[i]);
  EXPECT_EQ(Machine(), initial);
}

}  // namespace
