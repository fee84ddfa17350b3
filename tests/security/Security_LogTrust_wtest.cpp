// The log does not choose its own judge: a log whose header says "Scope=user"
// sends no removal that holds rights to the user's registration, where the
// user can store a digest of any log. The fingerprint is looked up below
// HKEY_LOCAL_MACHINE for every raised removal; only a per-user removal with
// the user's own rights reads the user's.
#include "SecurityKit.h"

namespace {

struct TTrustCase {
  const char* name;
  bool limited;            // run with the user's ordinary rights
  const char* marker;      // in front of the arguments
  bool victimGoes;         // the file outside the log's folder is removed
};

class LogTrust : public sec::TCase, public ::testing::WithParamInterface<TTrustCase> {};

TEST_P(LogTrust, AUserDigestVouchesOnlyForARemovalWithTheUsersOwnRights) {
  const TTrustCase& c = GetParam();
  const std::string key = "QvSecTrust";
  const std::string app = base + "\\App", victim = base + "\\System\\victim.dat";
  sec::MakeFile(app + "\\own.dat");
  sec::MakeFile(victim);
  const std::string log = sec::LogOf(app, key, {app + "\\own.dat", victim}, "Scope=user\r\n");
  sec::MakeFile(app + "\\Instlog.lsl", log);
  sec::Forget(key);
  sec::Vouch(HKEY_CURRENT_USER, key, log);
  long code = sec::RunToEnd(wiz::HostPath(QV_UNINST_EXE),
                            std::string(c.marker) + "/S \"" + app + "\\Instlog.lsl\"", c.limited);
  sec::Forget(key);
  EXPECT_EQ(sec::Exists(victim), !c.victimGoes);
  // What lies in the log's own folder goes either way.
  EXPECT_FALSE(sec::Exists(app + "\\own.dat"));
  EXPECT_EQ(code, c.victimGoes ? 0 : 1603);
}

INSTANTIATE_TEST_SUITE_P(Rights, LogTrust,
                         ::testing::Values(TTrustCase{"FullToken", false, "", false},
                                           TTrustCase{"ElevatedInstance", true, "/ELEVATED ", false},
                                           TTrustCase{"UsersOwnRights", true, "", true}),
                         [](const ::testing::TestParamInfo<TTrustCase>& i) { return std::string(i.param.name); });

}  // namespace
