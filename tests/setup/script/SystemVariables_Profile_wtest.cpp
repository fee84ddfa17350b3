// The folder variables of a user whose profile lies in a folder with a
// non-Latin name: they come from the registry's wide texts, exact. The
// user's registry is a private key of this process (RegOverridePredefKey),
// so no other test sees the changed folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "InstallMode.h"
#include "RegUt.h"
#include "Script.h"
#include "TextCodec.h"

namespace {

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kFakeUser[] = "Software\\QvTest\\ProfileUser";
// C:\users\Пользователь_製品 (a profile named in Cyrillic and Japanese)
const std::string kProfile =
    "C:\\users\\\xD0\x9F\xD0\xBE\xD0\xBB\xD1\x8C\xD0\xB7\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C_"
    "\xE8\xA3\xBD\xE5\x93\x81";

struct Profile : ::testing::Test {
  HKEY fake = nullptr;
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, TxtWide(kFakeUser).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &fake, nullptr), ERROR_SUCCESS);
    const struct {
      const char* name;
      std::string folder;
    } folders[] = {
        {"Local AppData", kProfile + "\\AppData\\Local"},
        {"Programs", kProfile + "\\Start Menu\\Programs"},
        {"Desktop", kProfile + "\\Desktop\\"},
    };
    for (const auto& f : folders) {
      HKEY key;
      ASSERT_EQ(RegCreateKeyExW(fake, TxtWide(kShellFolders).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr), ERROR_SUCCESS);
      std::wstring data = TxtWide(f.folder);
      RegSetValueExW(key, TxtWide(f.name).c_str(), 0, REG_SZ, (const BYTE*)data.c_str(),
                     (DWORD)((data.size() + 1) * sizeof(wchar_t)));
      RegCloseKey(key);
    }
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, fake), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ApplyInstallMode(TInstallMode());
    RegCloseKey(fake);
    RegDeleteTreeW(HKEY_CURRENT_USER, TxtWide(kFakeUser).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QvTest");  // only when no other test uses it
  }
};

TEST_F(Profile, PerUserFoldersKeepTheProfilesName) {
  TInstallMode mode;
  mode.scope = scopeCurrentUser;
  ApplyInstallMode(mode);
  TSetupContext ctx;
  SetupUseScript(ctx, "[GLOBAL]\r\nInfoVersion=QV10C\r\n");
  SetupReadArguments(ctx, "");
  SetupFillSystemVariables(ctx);
  EXPECT_EQ(GetVariable(ctx, "@PF"), kProfile + "\\AppData\\Local\\Programs");
  EXPECT_EQ(GetVariable(ctx, "@CF"), kProfile + "\\AppData\\Local\\Programs\\Common");
  EXPECT_EQ(GetVariable(ctx, "@T"), GetVariable(ctx, "@PF"));
  EXPECT_EQ(GetVariable(ctx, "@SMPROGRAMS"), kProfile + "\\Start Menu\\Programs");
  EXPECT_EQ(GetVariable(ctx, "@DESKTOP"), kProfile + "\\Desktop");
}

}  // namespace
