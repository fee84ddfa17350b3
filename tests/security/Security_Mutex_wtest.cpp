// The single-instance mutex QUAVSETUP: a name any process of the session can
// make first must not stop an elevated setup (it holds the name in the Global
// namespace); a mutex another setup left when it died counts as free; a
// setup that runs still refuses a second one (1618).
#include <thread>

#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

class SecurityMutex : public acc::TScenario {
 protected:
  std::string Diag() { return engine::ReadBytes(pkgs + "\\setup.log"); }
  int Run(const TProduct& p) { return acc::RunToExit(Exe(p), "/VERYSILENT /LOG=\"" + pkgs + "\\setup.log\"").code; }
};

TEST_F(SecurityMutex, ASquattedOrAbandonedNameDoesNotStopASetup) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  Build(p);
  // Made first in the session, held by its maker: the elevated run is not
  // stopped (every run under Wine is elevated).
  HANDLE squatted = CreateMutexA(nullptr, TRUE, "QUAVSETUP");
  ASSERT_TRUE(squatted);
  EXPECT_EQ(Run(p), 0) << Diag();
  CloseHandle(squatted);
  EXPECT_EQ(RemoveSilently(p), 0);

  // Left owned by a thread that ended without letting go.
  HANDLE left = nullptr;
  std::thread([&] { left = CreateMutexA(nullptr, TRUE, "Global\\QUAVSETUP"); }).join();
  ASSERT_TRUE(left);
  EXPECT_EQ(Run(p), 0) << Diag();
  EXPECT_NE(Diag().find("the setup mutex Global\\QUAVSETUP was left by a setup program that died: taken"),
            std::string::npos)
      << Diag();
  EXPECT_EQ(RemoveSilently(p), 0);

  // A setup that runs holds it: the second start is refused.
  ASSERT_EQ(WaitForSingleObject(left, 0), (DWORD)WAIT_ABANDONED);
  EXPECT_EQ(Run(p), 1618);
  EXPECT_NE(Diag().find("another setup program is running"), std::string::npos) << Diag();
  ReleaseMutex(left);
  CloseHandle(left);
  TakeAwayUninstaller(p);
}

}  // namespace
