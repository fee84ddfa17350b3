// A setup signed with Authenticode after it was built (tests/acceptance/
// sign-setup.sh signs it with a self-signed certificate and verifies the
// signature) installs: the certificate table behind the package is the one
// thing the package's checks let follow it. A byte behind the signature is
// damage.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

class Signing : public acc::TScenario {};

TEST_F(Signing, Signed) {
  TProduct& p = Product();  // the product sign-setup.sh built: QvAcc_Signed into base\App
  FsForceDirs(FsDirPart(Exe(p)));
  std::string signedSetup = engine::ReadBytes(wiz::HostPath(QV_SIGNED_SETUP));
  ASSERT_FALSE(signedSetup.empty());
  ASSERT_TRUE(FsWriteAll(Exe(p), signedSetup, fsModeReadWrite));
  const std::string before = Machine();

  EXPECT_EQ(Install(p), std::vector<std::string>{});
  EXPECT_EQ(engine::ReadBytes(p.target + "\\a.txt"), "signed payload\r\n");
  EXPECT_NE(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
  CleanUp();
  FsForceDirs(FsDirPart(Exe(p)));

  ASSERT_TRUE(FsWriteAll(Exe(p), signedSetup + std::string(1, '\0'), fsModeReadWrite));
  EXPECT_EQ(Install(p, {{"Installer Version Error!", "", IDOK}}),
            std::vector<std::string>{"Installer Version Error!"});
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(Machine(), before);
}

}  // namespace
