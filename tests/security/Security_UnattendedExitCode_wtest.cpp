// A removal started with the user's ordinary rights (/S, as a distribution
// tool starts it) of a product of all users hands over to an elevated
// instance: the caller gets that instance's exit code, which is the private
// copy's, not a failure of its own.
#include "SecurityKit.h"

namespace {

class UnattendedExitCode : public sec::TCase {};

TEST_F(UnattendedExitCode, TheElevatedCopysCodeReachesTheCaller) {
  const std::string key = "QvSecExitCode";
  const std::string app = base + "\\App", original = app + "\\qvuninst.exe";
  sec::MakeFile(app + "\\a.dat");
  sec::MakeFile(original, sec::UninstallerBytes());
  // A log without a scope is one of all users: its removal needs elevation.
  const std::string log = sec::LogOf(app, key, {app + "\\a.dat"});
  sec::MakeFile(app + "\\Instlog.lsl", log);
  sec::Forget(key);
  sec::Vouch(HKEY_LOCAL_MACHINE, key, log);
  EXPECT_EQ(sec::RunToEnd(original, "/S \"" + app + "\\Instlog.lsl\"", true), 0);
  EXPECT_FALSE(sec::Exists(app + "\\a.dat"));
  EXPECT_TRUE(wiz::WaitFor([&] { return !sec::Exists(app); })) << "the product's folder stays";
  sec::Forget(key);
}

}  // namespace
