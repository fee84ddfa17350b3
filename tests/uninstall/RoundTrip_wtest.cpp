// Install, then remove: the product of roundtrip/product.ini, packed by the
// package builder (roundtrip-setup.exe beside this program), installed by the
// install engine and removed by the removal engine. Afterwards the machine is
// as before: files and folders, the test's registry keys, the uninstall
// registration and the shared-library counts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "EngineKit.h"
#include "RemovalMachine.h"

namespace {

class RoundTrip : public ::testing::Test, protected machine::TProductMachine {
 protected:
  removal::TScriptedPrompts prompts;

  void SetUp() override {
    root = "C:\\qvroundtrip";
    keys = "Software\\QvRemovalTest\\RoundTrip";
    uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvRemovalRoundTrip";
    Place(::testing::UnitTest::GetInstance()->current_test_info()->name(), "App", "Menu\\Group",
          "Uninst", "QvRrt");
    // Beside the product's own, the program group's parent folder.
    MakeBefore({"Menu"});
  }
  void TearDown() override { CleanUp(); }

  void Install() {
    std::vector<std::string> dialogs;
    ASSERT_TRUE(TProductMachine::Install("roundtrip-setup.exe", "@RTUNINST", dialogs))
        << "no run of the package roundtrip-setup.exe";
    EXPECT_TRUE(dialogs.empty());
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
  EXPECT_TRUE(engine::ValueText(HKEY_LOCAL_MACHINE, uninstallKey, "UninstallString") != "<none>");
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
