// An install log a user left in the folder he made is not the earlier
// installation's: unless the fingerprint in this product's registration
// vouches for it, nothing of it is merged into the new log (which the run
// then vouches for) and the registration it names, another product's, is
// kept. The folder test still refuses a log of another product.
#include "AcceptanceKit.h"
#include "InstallLogFixture.h"

namespace {

using acc::TProduct;

class SecurityEarlierLog : public acc::TScenario {};

TEST_F(SecurityEarlierLog, APlantedLogIsNotMergedAndItsKeyIsKept) {
  Product().files = {{"a.txt", "a"}};
  const TProduct& other = Product("Other");
  Build(products[0]);
  const TProduct& mine = products[0];
  // Another product's registration, which the planted log names.
  const std::string otherKey = std::string(acc::kUninstall) + other.key;
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, otherKey.c_str(), "DisplayName", REG_SZ, "Another product", 16);
  const std::string victim = base + "\\victim.txt";
  engine::MakeFile(victim, "another product's file");
  std::string planted = "Signature=QV10C\r\nLanguage=^EN\r\nProduct=" + mine.product +
                        "\r\nProductId=x\r\nDate=12/31/00\r\nTime=5:33:24 PM\r\nPath=" + mine.target +
                        "\r\nStart=x\r\nGroups=BASE\r\nUninstall=" + other.key + "\r\n" +
                        logfx::Section("UNINSTALL", {{"Files", {logfx::FileRec(victim)}}});
  engine::MakeFile(LogPath(mine), planted);
  const std::string diag = pkgs + "\\setup.log";
  EXPECT_EQ(acc::RunToExit(Exe(mine), "/VERYSILENT /LOG=\"" + diag + "\"").code, 0);
  EXPECT_EQ(Log(mine).find(victim), std::string::npos) << Log(mine);
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, std::string(acc::kUninstall) + other.key, "DisplayName"),
            "Another product");
  EXPECT_NE(engine::ReadBytes(diag).find("the install log " + LogPath(mine) +
                                         " in the target folder is not the earlier installation's: no "
                                         "fingerprint of this product's registration vouches for it"),
            std::string::npos)
      << engine::ReadBytes(diag);
  // Its removal takes what it installed, not the planted file.
  EXPECT_EQ(RemoveSilently(mine), 0);
  EXPECT_EQ(engine::ReadBytes(victim), "another product's file");
  TakeAwayUninstaller(mine);
}

}  // namespace
