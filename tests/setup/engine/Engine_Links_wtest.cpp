// Shortcut items: new and existing shortcuts read back through IShellLinkW,
// install modes, the opt-out box, and an update that replaces the earlier
// installation's shortcuts.
#include <gtest/gtest.h>

#include "EngineKit.h"

using namespace engine;

namespace {

std::string Link(const std::string& name, const std::string& target, TFields more = {}) {
  return BaseRec({{"Name", name}, {"Link", target}}, more);
}

struct Links : ::testing::Test {
  TEngine e{"links"};
  std::string List(const char* section) { return TxtReadKey(e.Log(), section, "Links", fmtRaw); }
};

TEST_F(Links, NewExistingAndModes) {
  MakeFile(e.menu + "\\Old.lnk", "not a link yet");
  MakeFile(e.menu + "\\Keep.lnk", "kept");
  e.Start(ListSection("MENU", {Link("«@SMFOLDER»\\App", "«@T»\\app.exe", {{"Args", "-a \"b c\" d"},
                                                                       {"WorkDir", "«@T»\\work"}}),
                               Link("«@SMFOLDER»\\Old", "«@T»\\old.exe"),
                               Link("«@SMFOLDER»\\Keep", "«@T»\\keep.exe", {{"InstMode", "2"}}),
                               Link("«@SMFOLDER»\\Never", "«@T»\\never.exe", {{"InstMode", "1"}}),
                               Link("«@SMFOLDER»\\Sub\\Readme.lnk", "«@T»\\readme.txt"),
                               Link("«@SMFOLDER»\\Quiet", "«@T»\\q.exe", {{"LogWritten", "False"}})}));
  ASSERT_TRUE(e.Run());

  TLinkInfo app = ReadLink(e.menu + "\\App.lnk");
  ASSERT_TRUE(app.loaded);
  EXPECT_EQ(app.target, e.target + "\\app.exe");
  EXPECT_EQ(app.arguments, "-a \"b c\" d");
  EXPECT_EQ(app.workDir, e.target + "\\work");
  TLinkInfo old = ReadLink(e.menu + "\\Old.lnk");
  ASSERT_TRUE(old.loaded);
  EXPECT_EQ(old.target, e.target + "\\old.exe");
  EXPECT_EQ(old.workDir, "");
  EXPECT_EQ(ReadBytes(e.menu + "\\Keep.lnk"), "kept");
  EXPECT_FALSE(Exists(e.menu + "\\Never.lnk"));
  // ".lnk" is appended even when the name already ends so.
  EXPECT_TRUE(ReadLink(e.menu + "\\Sub\\Readme.lnk.lnk").loaded);
  EXPECT_TRUE(ReadLink(e.menu + "\\Quiet.lnk").loaded);

  EXPECT_EQ(List("ADDED"), Stored({Rec({{"Name", e.menu + "\\App.lnk"}, {"Link", e.target + "\\app.exe"}}),
                                   Rec({{"Name", e.menu + "\\Sub\\Readme.lnk.lnk"},
                                        {"Link", e.target + "\\readme.txt"}})}));
  EXPECT_EQ(List("UPDATED"), Stored({Rec({{"Name", e.menu + "\\Old.lnk"}, {"Link", e.target + "\\old.exe"}})}));
  // Every shortcut made is listed for removal, the replaced one too.
  EXPECT_EQ(List("UNINSTALL"), Stored({logfx::FileRec(e.menu + "\\App.lnk"), logfx::FileRec(e.menu + "\\Old.lnk"),
                                       logfx::FileRec(e.menu + "\\Sub\\Readme.lnk.lnk")}));
  EXPECT_EQ(e.Log().find("Quiet"), std::string::npos);
  std::vector<std::string> shown = e.s->win.labels;
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Link " + e.target + "\\app.exe"), shown.end());
}

TEST_F(Links, OptOutBoxTicked) {
  const std::string menu = ListSection("MENU", {Link("«@SMFOLDER»\\App", "«@T»\\app.exe")});
  // The box exists (the page has "TextLink") and is ticked: no shortcuts.
  e.Start(menu + "[PAGE_SHRT]\r\nTextLink=No shortcuts\r\n");
  e.s->run.shortcutsOff = true;
  ASSERT_TRUE(e.Run());
  EXPECT_FALSE(Exists(e.menu + "\\App.lnk"));
  // Without the box nothing can turn them off.
  e.Start(menu);
  e.s->run.shortcutsOff = true;
  ASSERT_TRUE(e.Run());
  EXPECT_TRUE(ReadLink(e.menu + "\\App.lnk").loaded);
}

TEST_F(Links, ReplacingUpdateRemovesTheEarlierShortcuts) {
  // The earlier installation left two shortcuts in a group of its own.
  std::string earlier = e.root + "\\Menu\\Sample\\Old\\Deep";
  MakeFile(earlier + "\\One.lnk", "1");
  MakeFile(e.menu + "\\Two.lnk", "2");
  MakeFile(e.menu + "\\Other.txt", "not the product's");
  std::string previous = logfx::Header(e.target, e.uninstKey) +
                         logfx::Section("UNINSTALL", {{"Links", {logfx::FileRec(earlier + "\\One.lnk"),
                                                                 logfx::FileRec(e.menu + "\\Two.lnk")}}});
  for (TUpdateState state : {updAppend, updReplace}) {
    SCOPED_TRACE(state);
    e.Start(ListSection("MENU", {Link("«@SMFOLDER»\\New", "«@T»\\new.exe")}));
    e.s->run.previousLog = previous;
    e.s->run.updateState = state;
    ASSERT_TRUE(e.Run());
    EXPECT_TRUE(ReadLink(e.menu + "\\New.lnk").loaded);
    // REPLACE deletes them before it makes its own; APPEND makes its own
    // and then removes the ones this version no longer makes. Both take the
    // folders they emptied, never above the start-menu folder, and keep them
    // out of the new log.
    EXPECT_FALSE(Exists(earlier + "\\One.lnk"));
    EXPECT_FALSE(Exists(e.menu + "\\Two.lnk"));
    EXPECT_FALSE(Exists(e.root + "\\Menu\\Sample\\Old"));
    EXPECT_TRUE(Exists(e.menu + "\\Other.txt"));
    std::string removal = List("UNINSTALL");
    EXPECT_EQ(removal.find("Two.lnk"), std::string::npos) << removal;
    MakeFile(earlier + "\\One.lnk", "1");
    MakeFile(e.menu + "\\Two.lnk", "2");
  }
}

}  // namespace
