// Install, then remove: the product of roundtrip/product.ini, packed by the
// package builder (roundtrip-setup.exe beside this program), installed by the
// install engine and removed by the removal engine. Afterwards the machine is
// as before: files and folders, the test's registry keys, the uninstall
// registration and the shared-library counts.
#include <gtest/gtest.h>
#include <windows.h>
#include <winver.h>

#include <algorithm>

#include "EngineKit.h"
#include "RemovalMachine.h"

namespace {

const char kRoot[] = "C:\\qvroundtrip";
const char kKeys[] = "Software\\QvRemovalTest\\RoundTrip";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvRemovalRoundTrip";

// Where the system's file locator puts a new shared library of that name.
std::string SharedTarget(const std::string& name) {
  char file[MAX_PATH] = "", cur[MAX_PATH] = "", dest[MAX_PATH] = "", windows[MAX_PATH] = "";
  UINT curLen = sizeof cur, destLen = sizeof dest;
  lstrcpynA(file, name.c_str(), sizeof file);
  GetWindowsDirectoryA(windows, sizeof windows);
  VerFindFileA(VFFF_ISSHAREDFILE, file, windows, windows, cur, &curLen, dest, &destLen);
  return FsLongPath(NoTrailingBackslash(dest)) + "\\" + name;
}

class RoundTrip : public ::testing::Test {
 protected:
  std::string base, target, menu, uninstDir, logPath;
  std::string shared3, shared1;  // counted 2 before the install, and not at all
  std::string before;
  removal::TScriptedPrompts prompts;

  void SetUp() override {
    base = std::string(kRoot) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    target = base + "\\App";
    menu = base + "\\Menu\\Group";
    uninstDir = base + "\\Uninst";
    logPath = target + "\\Instlog.lsl";
    shared3 = SharedTarget("QvRrtShared3.dll");
    shared1 = SharedTarget("QvRrtShared1.dll");
    CleanUp();
    // The machine before: a file beside the install folder, the program
    // group's parent folder, a key of the product with a value of its own,
    // and a library another installation uses twice.
    removal::MakeFile(base + "\\Other\\keep.txt", "not the product's");
    CreateDirectoryA((base + "\\Menu").c_str(), nullptr);
    removal::SetText(std::string(kKeys) + "\\Existing", "Kept", "old");
    engine::MakeFile(shared3, "an older copy", "2000/01/01 00:00:00");
    removal::SetSharedCount(shared3, 2);
    before = Machine();
  }
  void TearDown() override { CleanUp(); }
  void CleanUp() {
    removal::RemoveTree(base);
    RemoveDirectoryA(kRoot);
    engine::DeleteTree(HKEY_CURRENT_USER, kKeys);
    engine::DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    for (const std::string& lib : {shared3, shared1}) {
      FsDelete(lib);
      RegValueDelete(HKEY_LOCAL_MACHINE, removal::kSharedDlls, lib);
    }
  }

  // Everything a round trip may touch, as one text.
  std::string Machine() {
    std::string text = engine::Snapshot(base) + engine::SnapshotKeys(HKEY_CURRENT_USER, kKeys) +
                       engine::SnapshotKeys(HKEY_LOCAL_MACHINE, kUninstallKey);
    for (const std::string& lib : {shared3, shared1})
      text += lib + (removal::Exists(lib) ? " there" : " gone") + " count " +
              std::to_string(removal::SharedCount(lib)) + "\n";
    return text;
  }

  // An install run of the package as the wizard starts it: the earlier log of
  // the folder, when there is one, is the previous log.
  void Install() {
    engine::TSession s;
    SetupLoadScriptFrom(s.ctx, engine::ModuleDir() + "\\roundtrip-setup.exe");
    ASSERT_TRUE(ScriptVersionOk(s.ctx)) << "the package roundtrip-setup.exe is missing";
    s.ctx.suffix = "^EN";
    SetupFillSystemVariables(s.ctx);
    SetupSetScriptVariables(s.ctx);
    SetVariable(s.ctx, "@T", target);
    SetVariable(s.ctx, "@SMFOLDER", menu);
    SetVariable(s.ctx, "@SMFOLDERSUB", "Group");
    SetVariable(s.ctx, "@GROUPS", "BASE");
    SetVariable(s.ctx, "@RTUNINST", uninstDir);
    s.run.freeSpace = 1;
    s.run.previousLog = removal::ReadFileText(logPath);
    ASSERT_TRUE(RunInstall(s.run));
    EXPECT_TRUE(s.win.Titles().empty());
    ASSERT_TRUE(removal::Exists(logPath));
    // What the system's help viewer leaves beside a help file it has shown.
    for (const char* ext : {".gid", ".fts", ".ftg"}) removal::MakeFile(target + "\\Guide" + ext);
  }

  TUninstallState Remove(std::vector<bool> answers, const std::vector<std::string>& kept = {}) {
    prompts = removal::TScriptedPrompts();
    prompts.answers = answers;
    TUninstallState state = removal::StateFor(logPath);
    if (!kept.empty()) {
      std::vector<TSelectionRow> rows;
      for (const std::string& text : SelectionRows(state.fullLog))
        rows.push_back({text, std::find(kept.begin(), kept.end(), text) == kept.end()});
      RemoveSelection(rows, state);
    }
    PerformUninstall(state, prompts);
    EXPECT_TRUE(state.done);
    EXPECT_EQ(prompts.closed, 1);
    return state;
  }

  // The uninstaller is installed but never logged, so it stays: the system
  // runs it from there. Taken away here before the machine is compared.
  void TakeAwayUninstaller() {
    EXPECT_TRUE(removal::Exists(uninstDir + "\\QvRrtUninst.exe"));
    removal::RemoveTree(uninstDir);
  }

  std::string Question(const std::string& lib) {
    return "No program uses " + lib + " any more. Remove it?";
  }
};

TEST_F(RoundTrip, AutomaticRemovalLeavesTheMachineAsBefore) {
  Install();
  EXPECT_EQ(removal::SharedCount(shared3), 3);
  EXPECT_EQ(removal::SharedCount(shared1), 1);
  EXPECT_TRUE(removal::Exists(menu + "\\Help\\Guide.lnk"));
  Remove({true});

  EXPECT_EQ(prompts.asked, std::vector<std::string>{Question("QvRrtShared1.dll")});
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Removal Round Trip was removed."});
  EXPECT_TRUE(removal::Exists(shared3));  // the other installation still uses it
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(RoundTrip, InstalledTwiceRemovedOnce) {
  Install();
  Install();
  // The second run's removal records join the first one's: each item once.
  std::string log = removal::ReadFileText(logPath);
  std::vector<std::string> rows = SelectionRows(log);
  std::vector<std::string> unique = rows;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_EQ(rows.size(), unique.size()) << log;
  EXPECT_EQ(removal::SharedCount(shared1), 1);  // counted once for the product
  EXPECT_EQ(removal::SharedCount(shared3), 3);
  Remove({true});

  EXPECT_EQ(prompts.asked.size(), 1u);
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(RoundTrip, TheLastUserKeepsALibraryOnNo) {
  Install();
  Remove({false});

  EXPECT_EQ(prompts.asked, std::vector<std::string>{Question("QvRrtShared1.dll")});
  EXPECT_TRUE(removal::Exists(shared1));
  EXPECT_EQ(removal::SharedCount(shared1), 1);
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Removal Round Trip was removed."});
  // Apart from that library, everything is as before.
  FsDelete(shared1);
  RegValueDelete(HKEY_LOCAL_MACHINE, removal::kSharedDlls, shared1);
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(RoundTrip, CustomRemovalKeepsOneFileForALaterRun) {
  Install();
  std::string kept = "FILE: " + logfx::FileRec(target + "\\app.txt");
  Remove({true}, {kept});

  EXPECT_TRUE(removal::Exists(target + "\\app.txt"));
  EXPECT_FALSE(removal::Exists(target + "\\sub"));
  EXPECT_FALSE(removal::Exists(menu));
  EXPECT_TRUE(engine::ValueText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString") != "<none>");
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Some items of Removal Round Trip were kept."});
  std::string rewritten = removal::ReadFileText(logPath);
  EXPECT_EQ(SelectionRows(rewritten), std::vector<std::string>{kept});
  EXPECT_TRUE(removal::Attributes(logPath) & FILE_ATTRIBUTE_READONLY);

  Remove({});
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Removal Round Trip was removed."});
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

TEST_F(RoundTrip, ATestLogRemovesNothing) {
  Install();
  std::string log = removal::ReadFileText(logPath);
  removal::WriteLog(logPath, log + "OnTest=1\r\n");
  std::string installed = Machine();
  Remove({true});

  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Removal Round Trip was removed."});
  EXPECT_EQ(Machine(), installed);

  removal::WriteLog(logPath, log);
  Remove({true});
  TakeAwayUninstaller();
  EXPECT_EQ(Machine(), before);
}

}  // namespace
