// The uninstaller's check of the programs that hold the files it removes,
// through a scripted Restart Manager: the list and its two buttons (the
// log's texts or the English defaults), closing as the person chooses, and
// closing without a question in an unattended removal.
#include <gtest/gtest.h>

#include "InstallLogFixture.h"
#include "RemovalMachine.h"
#include "ScriptedHolders.h"
#include "Unattended.h"

using namespace logfx;
using namespace removal;

namespace {

class RemovalInUse : public ::testing::Test {
 protected:
  std::string base = std::string(kTestRoot) + "\\InUse";
  std::string prog = base + "\\Prog";
  std::string file = prog + "\\a.dat";
  TScriptedHolders port;

  void SetUp() override {
    RemoveTree(base);
    CreateDirectoryA(kTestRoot, nullptr);
    CreateDirectoryA(base.c_str(), nullptr);
  }
  void TearDown() override {
    RemoveTree(base);
    RemoveDirectoryA(kTestRoot);
  }
  // Removes a machine-wide install of a.dat with texts of its log added.
  void Remove(TUninstallPrompts& prompts, const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    MakeFile(file);
    std::string log = Header(prog) + Section("UNINSTALL", {{"Files", {FileRec(file)}}}) + StandardTexts(texts);
    std::string logPath = prog + "\\Instlog.lsl";
    WriteLog(logPath, log);
    TUninstallState state = StateFor(logPath);
    state.holders = &port;
    PerformUninstall(state, prompts);
  }
};

TEST_F(RemovalInUse, ThePersonChoosesFromTheListedHolders) {
  struct TCase {
    const char* what;
    std::vector<TFileHolder> holders;
    bool close;
    std::vector<std::string> calls;
  };
  const std::vector<TFileHolder> two = {{"Viewer", 1234, false}, {"Indexer", 99, true}};
  const TCase cases[] = {{"close chosen", two, true, {"find", "close", "end"}},
                         {"not chosen", two, false, {"find", "end"}},
                         {"no holders: no question", {}, true, {"find", "end"}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    port = TScriptedHolders();
    port.holders = c.holders;
    TScriptedPrompts prompts;
    prompts.closeHolders = c.close;
    Remove(prompts);
    EXPECT_EQ(port.calls, c.calls);
    EXPECT_EQ(port.files, std::vector<std::string>{file});
    EXPECT_FALSE(Exists(file));
    ASSERT_EQ(prompts.holderLists.size(), c.holders.empty() ? 0u : 1u);
    if (c.holders.empty()) continue;
    const TCloseHoldersTexts& t = prompts.holderLists[0];
    EXPECT_EQ(t.text,
              "The following applications use files that this setup must update or remove:\r\n\r\nViewer\r\nIndexer");
    // The uninstaller starts nothing again: what it removes is gone.
    EXPECT_EQ(t.close, "Close the applications automatically");
    EXPECT_EQ(t.dontClose, "Do not close the applications");
    EXPECT_TRUE(prompts.asked.empty());
  }
}

TEST_F(RemovalInUse, TheLogSetsTheTexts) {
  port.holders = {{"Viewer", 1, false}};
  TScriptedPrompts prompts;
  Remove(prompts, {{"DLGINUSE", "Held:"}, {"DLGINUSECLOSE", "&Close them"}, {"DLGINUSEDONTCLOSE", "&Leave them"}});
  ASSERT_EQ(prompts.holderLists.size(), 1u);
  EXPECT_EQ(prompts.holderLists[0].text, "Held:\r\n\r\nViewer");
  EXPECT_EQ(prompts.holderLists[0].close, "&Close them");
  EXPECT_EQ(prompts.holderLists[0].dontClose, "&Leave them");
}

TEST_F(RemovalInUse, AnUnattendedRemovalClosesThemWithoutAQuestion) {
  port.holders = {{"Viewer", 1, false}};
  TUnattendedPrompts prompts;
  Remove(prompts);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"find", "close", "end"}));
  EXPECT_FALSE(Exists(file));
}

}  // namespace
