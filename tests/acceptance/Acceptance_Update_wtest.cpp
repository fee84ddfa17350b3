// A second version installed over the first through the first one's
// registration (REPLACE removes the earlier shortcuts before it makes its
// own, APPEND makes its own over them), then removed: what only the first
// version had (a file, a shortcut) is gone after the update, the merged log
// lists the first version's items that stayed and the second's, so the one
// removal leaves nothing of either.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

class Update : public acc::TScenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(Update, OverTheEarlierVersionThenRemoved) {
  TProduct& first = Product("1");
  first.files = {{"a.txt", "version 1"}, {"old.txt", "only in version 1"}};
  first.links = {{"Main", "a.txt"}, {"Old", "old.txt"}};
  const std::string firstKey = first.key, folder = first.target, menu = acc::MenuFolderOf(first);
  TProduct& second = Product("2");
  second.obsoletes = "Key=" + firstKey + "÷÷Mode=" + GetParam();
  second.files = {{"a.txt", "version 2"}, {"new.txt", "only in version 2"}};
  second.links = {{"Main", "a.txt"}, {"New", "new.txt"}};
  Build(products[0]);
  Build(products[1]);
  const std::string before = Machine();

  EXPECT_EQ(Install(products[0]), std::vector<std::string>{});
  ExpectInstalled(products[0]);
  // The second version finds the first, asks, and goes into its folder and group.
  EXPECT_EQ(Install(products[1], {{"DLG_PRGRMEXIST_UPDATE", "&Yes"}}),
            std::vector<std::string>{"DLG_PRGRMEXIST_UPDATE"});
  TProduct& now = products[1];
  EXPECT_FALSE(engine::Exists(now.target));
  now.target = folder;
  EXPECT_EQ(engine::ReadBytes(folder + "\\a.txt"), "version 2");
  EXPECT_FALSE(engine::Exists(folder + "\\old.txt"));
  EXPECT_EQ(engine::ReadBytes(folder + "\\new.txt"), "only in version 2");
  EXPECT_TRUE(engine::Exists(menu + "\\New.lnk"));
  EXPECT_TRUE(engine::Exists(menu + "\\Main.lnk"));
  EXPECT_FALSE(engine::Exists(menu + "\\Old.lnk"));
  // The earlier registration gives way to the new one.
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + firstKey, "UninstallString"), "<none>");
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + now.key, "UninstallString"),
            now.uninstaller + " " + LogPath(now));

  // The removal lists: the earlier records that stayed first, then each new
  // one once.
  std::string log = Log(now);
  EXPECT_EQ(acc::LogList(log, "UNINSTALL", "Files"), "Name=" + folder + "\\a.txt\nName=" + folder + "\\new.txt\n");
  std::string links = "Name=" + menu + "\\Main.lnk\nName=" + menu + "\\New.lnk\n";
  EXPECT_EQ(acc::LogList(log, "UNINSTALL", "Links"), links);
  std::string added = acc::LogList(log, "ADDED", "Files");
  EXPECT_NE(added.find("Name=" + folder + "\\new.txt"), std::string::npos) << added;
  EXPECT_NE(added.find("List of the items previously installed at "), std::string::npos) << added;
  EXPECT_NE(acc::LogList(log, "UPDATED", "Files").find("Name=" + folder + "\\a.txt"), std::string::npos);

  Remove(now);
  for (const TProduct& p : products) TakeAwayUninstaller(p);
  EXPECT_EQ(Machine(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, Update, ::testing::Values("APPEND", "REPLACE"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
