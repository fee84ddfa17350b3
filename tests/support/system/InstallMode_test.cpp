// The install mode's script keys and its log lines.
#include <gtest/gtest.h>

#include "InstallMode.h"

TEST(InstallMode, PrivilegesKey) {
  const struct {
    const char* text;
    TPrivileges value;
  } cases[] = {
      {"", privAbsent},     {"admin", privAdmin},   {"ADMIN", privAdmin}, {"user", privUser},
      {"User", privUser},   {"choose", privChoose}, {"users", privInvalid},
      {"adm", privInvalid}, {" user", privInvalid},
  };
  // Letter case is ignored, but the whole text must match: "adm" is too short, "users" too long,
  // and the blank in " user" is not trimmed.
  for (const auto& c : cases) EXPECT_EQ(PrivilegesFromText(c.text), c.value) << c.text;
  // An absent key is not the same as "admin" or "choose": it gives the legacy scope, while those
  // two give all users.
  EXPECT_EQ(ScopeOfPrivileges(privAbsent), scopeLegacy);
  EXPECT_EQ(ScopeOfPrivileges(privAdmin), scopeAllUsers);
  EXPECT_EQ(ScopeOfPrivileges(privChoose), scopeAllUsers);
  EXPECT_EQ(ScopeOfPrivileges(privUser), scopeCurrentUser);
}

TEST(InstallMode, ArchitectureKey) {
  const struct {
    const char* text;
    // In the refused rows x64 is only the start value of the loop below, not something read from
    // the text.
    bool ok, x64;
  } cases[] = {
      {"", true, false},     {"x86", true, false},    {"X64", true, true}, {"x64", true, true},
      {"amd64", false, true}, {"x64 ", false, true}, {"64", false, true},
  };
  for (const auto& c : cases) {
    bool x64 = true;  // a refused text leaves it alone
    EXPECT_EQ(ArchitectureFromText(c.text, x64), c.ok) << c.text;
    EXPECT_EQ(x64, c.x64) << c.text;
  }
}

// Each mode survives its way through a log header; a 32-bit legacy run writes
// nothing, so its logs stay as they always were.
TEST(InstallMode, LogLinesRoundTrip) {
  const TInstallScope scopes[] = {scopeLegacy, scopeAllUsers, scopeCurrentUser};
  for (bool x64 : {false, true})
    for (TInstallScope scope : scopes) {
      TInstallMode mode;
      mode.x64 = x64;
      mode.scope = scope;
      // The lines after [UNINSTALL] look like mode keys but lie outside the header. For the 32-bit
      // legacy mode the header has no such line, so a reader that went on past the section mark
      // would return a 64-bit user mode.
      std::string log = "Signature=S\r\nProduct=P\r\n" + InstallModeLogLines(mode) +
                        "Path=C:\\P\r\n[UNINSTALL]\r\nScope=user\r\nArchitecture=x64\r\n";
      TInstallMode back = InstallModeFromLog(log);
      EXPECT_EQ(back.x64, x64);
      EXPECT_EQ(back.scope, scope);
    }
  EXPECT_EQ(InstallModeLogLines(TInstallMode()), "");
  // A log without the keys reads as 32-bit and legacy.
  TInstallMode old = InstallModeFromLog("Signature=S\r\nPath=C:\\P\r\n");
  EXPECT_FALSE(old.x64);
  EXPECT_EQ(old.scope, scopeLegacy);
}

TEST(InstallMode, FolderHolding) {
  // "C:\Program Files" is also the beginning of "C:\Program Files (x86)" as text, so folders must
  // be compared by whole components.
  const std::vector<std::string> folders = {"C:\\Windows", "C:\\Program Files (x86)", "C:\\Program Files"};
  EXPECT_EQ(FolderHolding("C:\\Program Files\\P\\a", folders), "C:\\Program Files");
  EXPECT_EQ(FolderHolding("C:\\Program Files (x86)\\P", folders), "C:\\Program Files (x86)");
  EXPECT_EQ(FolderHolding("D:\\P", folders), "");
  // A folder counts as holding itself.
  EXPECT_EQ(FolderHolding("C:\\Windows", folders), "C:\\Windows");
  // The ".." is resolved first, so the text before it does not decide.
  EXPECT_EQ(FolderHolding("C:\\Program Files\\..\\Windows\\x", folders), "C:\\Windows");
}

TEST(InstallMode, ScopeSwitches) {
  const struct {
    const char* args;
    bool found;
    TInstallScope scope;
  } cases[] = {
      {"", false, scopeLegacy},
      {"/S", false, scopeLegacy},
      {"/ALLUSERS", true, scopeAllUsers},
      {"/S /currentuser", true, scopeCurrentUser},
      {"/CURRENTUSER /ALLUSERS", true, scopeAllUsers},
      {"/ALLUSERSX /CURRENTUSERS", false, scopeLegacy},
      {"LNG=IT  /CurrentUser", true, scopeCurrentUser},
  };
  // Switches count only as whole words, in any letter case, and the last one wins: "/CURRENTUSER
  // /ALLUSERS" gives all users, "/ALLUSERSX" gives nothing.
  for (const auto& c : cases) {
    TInstallScope scope = scopeLegacy;
    EXPECT_EQ(ScopeFromSwitches(c.args, scope), c.found) << c.args;
    EXPECT_EQ(scope, c.scope) << c.args;
  }
}
