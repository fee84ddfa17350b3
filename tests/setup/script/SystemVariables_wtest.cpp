// The system variables against the Win32 calls and registry values they come
// from.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Script.h"

namespace {

const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A REG_SZ value read directly, empty when missing.
std::string RegString(HKEY root, const char* subkey, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char buf[1024];
  DWORD size = sizeof buf, type = 0;
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ || size == 0) return "";
  return std::string(buf, size - 1);
}

std::string NoTrailingBackslash(std::string s) {
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

std::string TimeText(const SYSTEMTIME& t) {
  char buf[260];
  int n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf);
  return n > 0 ? std::string(buf, n - 1) : "";
}

std::string DateText(const SYSTEMTIME& t) {
  char buf[260];
  int n = GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, sizeof buf);
  return n > 0 ? std::string(buf, n - 1) : "";
}

uint64_t FileTimeOf(const SYSTEMTIME& t) {
  FILETIME f;
  SystemTimeToFileTime(&t, &f);
  return (uint64_t)f.dwHighDateTime << 32 | f.dwLowDateTime;
}

struct SysVars : ::testing::Test {
  TSetupContext ctx;
  SYSTEMTIME before, after;
  void SetUp() override {
    SetupUseScript(ctx, "[GLOBAL]\r\nInfoVersion=QV10C\r\n");
    SetupReadArguments(ctx, "");
    SetupChooseLanguage(ctx);
    GetLocalTime(&before);
    SetupFillSystemVariables(ctx);
    GetLocalTime(&after);
  }
  std::string Var(const char* name) { return GetVariable(ctx, name); }
};

TEST_F(SysVars, OperatingSystemVersion) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(Var("@WINVERMAJ"), std::to_string(info.dwMajorVersion));
  EXPECT_EQ(Var("@WINVERMIN"), std::to_string(info.dwMinorVersion));
  EXPECT_EQ(Var("@WINPLTFRMN"), std::to_string(info.dwPlatformId));
  EXPECT_EQ(Var("@WINPLTFRM"), RegString(HKEY_LOCAL_MACHINE, kCurrentVersion, "Version"));
  EXPECT_EQ(Var("@WINVERSION"), RegString(HKEY_LOCAL_MACHINE, kCurrentVersion, "VersionNumber"));
}

TEST_F(SysVars, LanguageFromUserLocale) {
  char abbrev[64], english[128];
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, abbrev, sizeof abbrev), 0);
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, english, sizeof english), 0);
  EXPECT_EQ(ctx.suffix, "^" + std::string(abbrev).substr(0, 2));
  EXPECT_EQ(Var("@LANGCODE"), std::string(abbrev).substr(0, 2));
  EXPECT_EQ(Var("@LANGUAGE"), english);
  EXPECT_FALSE(Var("@LANGUAGE").empty());
}

TEST_F(SysVars, RootKeyTexts) {
  EXPECT_EQ(Var("@KEYCLASS"), "HKEY_CLASSES_ROOT");
  EXPECT_EQ(Var("@KEYCUSER"), "HKEY_CURRENT_USER");
  EXPECT_EQ(Var("@KEYUSERS"), "HKEY_USERS");
  EXPECT_EQ(Var("@KEYLM"), "HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Var("@KEYCUSW"), "HKEY_CURRENT_USER\\Software");
}

TEST_F(SysVars, ShellFoldersWithoutTrailingBackslash) {
  const char* pairs[][2] = {{"@STARTMENU", "StartMenu"}, {"@SMPROGRAMS", "Programs"},
                            {"@SMSTARTUP", "Startup"},   {"@SMFAVORITES", "Favorites"},
                            {"@DESKTOP", "Desktop"},     {"@SENDTO", "SendTo"},
                            {"@FONTS", "Fonts"}};
  for (auto& p : pairs) {
    std::string folder = RegString(HKEY_CURRENT_USER, kShellFolders, p[1]);
    if (folder.empty() && std::string(p[1]) == "StartMenu")
      folder = RegString(HKEY_CURRENT_USER, kShellFolders, "Start Menu");
    EXPECT_EQ(Var(p[0]), NoTrailingBackslash(folder)) << p[0];
  }
  EXPECT_FALSE(Var("@STARTMENU").empty());
  EXPECT_FALSE(Var("@SMPROGRAMS").empty());
}

TEST_F(SysVars, WindowsAndProgramFolders) {
  char buf[260];
  ASSERT_GT(GetWindowsDirectoryA(buf, sizeof buf), 0u);
  EXPECT_EQ(Var("@W"), NoTrailingBackslash(buf));
  ASSERT_GT(GetSystemDirectoryA(buf, sizeof buf), 0u);
  EXPECT_EQ(Var("@S"), NoTrailingBackslash(buf));
  EXPECT_FALSE(Var("@W").empty());
  const char* pairs[][2] = {{"@CF", "CommonFilesDir"}, {"@PF", "ProgramFilesDir"},
                            {"@MEDIAF", "MediaPath"},  {"@CFGF", "ConfigPath"},
                            {"@DVCF", "DevicePath"},   {"@WINUSER", "RegisteredOwner"}};
  for (auto& p : pairs)
    EXPECT_EQ(Var(p[0]), RegString(HKEY_LOCAL_MACHINE, kCurrentVersion, p[1])) << p[0];
  EXPECT_FALSE(Var("@PF").empty());
  // Without DefaultPath the target folder is the program-files folder.
  EXPECT_EQ(Var("@T"), NoTrailingBackslash(Var("@PF")));
}

TEST_F(SysVars, StartUpTime) {
  const std::string time = Var("@TIME"), date = Var("@DATE");
  EXPECT_EQ(time.find('\0'), std::string::npos);
  EXPECT_EQ(date.find('\0'), std::string::npos);
  EXPECT_TRUE(time == TimeText(before) || time == TimeText(after)) << time;
  EXPECT_TRUE(date == DateText(before) || date == DateText(after)) << date;

  const std::string h = Var("@HTIME");
  ASSERT_EQ(h.size(), 16u) << h;
  ASSERT_EQ(h.find_first_not_of("0123456789ABCDEF"), std::string::npos) << h;
  // Byte i of the file time is digit pair i: the low double word comes first.
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= (uint64_t)std::stoul(h.substr(2 * i, 2), nullptr, 16) << (8 * i);
  EXPECT_GE(value, FileTimeOf(before));
  EXPECT_LE(value, FileTimeOf(after));
}

TEST_F(SysVars, TemporaryFolderHasTrailingBackslash) {
  char buf[260];
  ASSERT_GT(GetTempPathA(sizeof buf, buf), 0u);
  EXPECT_EQ(ctx.tempDir, NoTrailingBackslash(buf) + "\\");
}

TEST(SysVarsScript, DefaultPathSeesProgramFilesButNotProduct) {
  TSetupContext ctx;
  SetupUseScript(ctx,
                 "[GLOBAL]\r\nProduct=Acme\r\n[FILES]\r\nDefaultPath=\xC2\xAB@PF\xC2\xBB\\\xC2\xAB@PRODUCT\xC2\xBB\r\n"
                 "DefaultDir=Acme\r\n");
  SetupFillSystemVariables(ctx);
  SetupSetScriptVariables(ctx);
  EXPECT_EQ(GetVariable(ctx, "@T"), GetVariable(ctx, "@PF"))
      << "@PRODUCT is set after @T, so it was empty";
  EXPECT_EQ(GetVariable(ctx, "@PRODUCT"), "Acme");
  EXPECT_EQ(SetupInitialTarget(ctx), GetVariable(ctx, "@PF") + "\\Acme");
}

TEST(SysVarsScript, ProgramWithoutPackageHasNoScript) {
  TSetupContext ctx;
  SetupLoadScript(ctx);
  EXPECT_TRUE(ctx.package.index.entries.empty());
  EXPECT_EQ(ctx.script, "");
  EXPECT_FALSE(ScriptVersionOk(ctx));
}

}  // namespace

// ---- the variables of the install mode ----------------------------------------------

namespace {

std::string Env(const char* name) {
  char buf[MAX_PATH] = "";
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : "";
}

struct ModeCase {
  bool x64;
  TInstallScope scope;
};

// The variables of one mode, read with the mode in force; the process's mode
// goes back to the 32-bit legacy one afterwards.
struct ModeVars : ::testing::TestWithParam<ModeCase> {
  TSetupContext ctx;
  void SetUp() override {
    TInstallMode mode;
    mode.x64 = GetParam().x64;
    mode.scope = GetParam().scope;
    ApplyInstallMode(mode);
    SetupUseScript(ctx, "[GLOBAL]\r\nInfoVersion=QV10C\r\n");
    SetupReadArguments(ctx, "");
    SetupFillSystemVariables(ctx);
  }
  void TearDown() override { ApplyInstallMode(TInstallMode()); }
};

}  // namespace

TEST_P(ModeVars, FoldersAndRootFollowTheMode) {
  const ModeCase c = GetParam();
  const std::string local = NoTrailingBackslash(RegString(HKEY_CURRENT_USER, kShellFolders, "Local AppData"));
  // The 64-bit Program Files of a 64-bit prefix, the 32-bit one otherwise.
  const std::string machinePF = c.x64 && !Env("ProgramW6432").empty() ? Env("ProgramW6432") : Env("ProgramFiles");
  if (c.scope == scopeCurrentUser) {
    EXPECT_EQ(GetVariable(ctx, "@PF"), local + "\\Programs");
    EXPECT_EQ(GetVariable(ctx, "@CF"), local + "\\Programs\\Common");
    EXPECT_EQ(GetVariable(ctx, "@KEYAUTO"), "HKEY_CURRENT_USER");
  } else {
    EXPECT_TRUE(TxtSame(GetVariable(ctx, "@PF"), machinePF, 0)) << GetVariable(ctx, "@PF");
    EXPECT_EQ(GetVariable(ctx, "@KEYAUTO"), "HKEY_LOCAL_MACHINE");
  }
  EXPECT_EQ(GetVariable(ctx, "@T"), GetVariable(ctx, "@PF"));
  const std::string common = NoTrailingBackslash(RegString(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs"));
  const std::string own = NoTrailingBackslash(RegString(HKEY_CURRENT_USER, kShellFolders, "Programs"));
  EXPECT_EQ(GetVariable(ctx, "@SMPROGRAMS"), c.scope == scopeAllUsers ? common : own);
  EXPECT_NE(common, own);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeVars,
                         ::testing::Values(ModeCase{false, scopeLegacy}, ModeCase{true, scopeLegacy},
                                           ModeCase{false, scopeAllUsers}, ModeCase{true, scopeAllUsers},
                                           ModeCase{false, scopeCurrentUser},
                                           ModeCase{true, scopeCurrentUser}));
