// script: the system variables filled at start-up (operating system,
// language, registry roots, folders, start-up time, target folder) and the
// folders the wizard remembers with them.
#include "PathRules.h"
#include "RegUt.h"
#include "Script.h"

#ifdef _WIN32
#include <windows.h>

#include "SysText.h"
#endif

namespace {

#ifdef _WIN32

const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A registry value as text; a missing value gives the empty text.
std::string RegText(HKEY root, const char* subkey, const char* name) {
  std::string data, type;
  if (!RegValueReadText(root, subkey, name, data, type)) return std::string();
  return data;
}

void SetVersionVariables(TSetupContext& ctx) {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) info = OSVERSIONINFOW{};
  SetVariableInt(ctx, "@WINVERMAJ", (int32_t)info.dwMajorVersion);
  SetVariableInt(ctx, "@WINVERMIN", (int32_t)info.dwMinorVersion);
  SetVariableInt(ctx, "@WINPLTFRMN", (int32_t)info.dwPlatformId);
  SetVariable(ctx, "@WINPLTFRM", RegText(HKEY_LOCAL_MACHINE, kCurrentVersion, "Version"));
  SetVariable(ctx, "@WINVERSION", RegText(HKEY_LOCAL_MACHINE, kCurrentVersion, "VersionNumber"));
}

void SetShellFolderVariables(TSetupContext& ctx) {
  static const char* const kPairs[][2] = {
      {"@STARTMENU", "StartMenu"}, {"@SMPROGRAMS", "Programs"},
      {"@SMSTARTUP", "Startup"},   {"@SMFAVORITES", "Favorites"},
      {"@DESKTOP", "Desktop"},     {"@SENDTO", "SendTo"},
      {"@FONTS", "Fonts"}};
  for (const auto& pair : kPairs) {
    std::string folder = RegText(HKEY_CURRENT_USER, kShellFolders, pair[1]);
    // The system names the start menu's value with a blank.
    if (folder.empty() && pair[0] == kPairs[0][0])
      folder = RegText(HKEY_CURRENT_USER, kShellFolders, "Start Menu");
    SetVariable(ctx, pair[0], FsNoTrailingBackslashes(folder));
  }
}

typedef UINT(WINAPI* TFolderProc)(LPWSTR, UINT);

std::string SystemFolder(TFolderProc proc) {
  return FsNoTrailingBackslashes(SysFilledText([&](wchar_t* buf, DWORD room) { return proc(buf, room); }));
}

void SetWindowsFolderVariables(TSetupContext& ctx) {
  SetVariable(ctx, "@W", SystemFolder(GetWindowsDirectoryW));
  SetVariable(ctx, "@S", SystemFolder(GetSystemDirectoryW));
  static const char* const kPairs[][2] = {
      {"@CF", "CommonFilesDir"}, {"@PF", "ProgramFilesDir"}, {"@MEDIAF", "MediaPath"},
      {"@CFGF", "ConfigPath"},   {"@DVCF", "DevicePath"},    {"@WINUSER", "RegisteredOwner"}};
  for (const auto& pair : kPairs)
    SetVariable(ctx, pair[0], RegText(HKEY_LOCAL_MACHINE, kCurrentVersion, pair[1]));
}

void SetTimeVariables(TSetupContext& ctx) {
  SYSTEMTIME now;
  // One reading of the clock serves @TIME, @DATE and @HTIME, so the three cannot disagree.
  GetLocalTime(&now);
  SetVariable(ctx, "@TIME", TxtTimeText(now));
  SetVariable(ctx, "@DATE", TxtDateText(now));
  FILETIME file = {};
  // No time zone is applied here, so @HTIME holds local time, not UTC.
  SystemTimeToFileTime(&now, &file);
  // The 8 bytes in memory order: the low double word first.
  uint8_t bytes[8];
  for (int i = 0; i < 4; ++i) {
    // Shifting keeps the order independent of the processor: 0x01D2A3B4 gives B4 A3 D2 01.
    bytes[i] = (uint8_t)(file.dwLowDateTime >> (8 * i));
    bytes[4 + i] = (uint8_t)(file.dwHighDateTime >> (8 * i));
  }
  SetVariable(ctx, "@HTIME", TxtHexEncode(bytes, 8));
}

#endif  // _WIN32

void SetLanguageVariables(TSetupContext& ctx) {
  SetVariable(ctx, "@LANGUAGE", ctx.languageName);
  // Skips the "^" of the suffix: "^DE" gives "DE".
  SetVariable(ctx, "@LANGCODE", TxtCopy(ctx.suffix, 1, 2));
}

void SetRootKeyVariables(TSetupContext& ctx) {
  SetVariable(ctx, "@KEYCLASS", "HKEY_CLASSES_ROOT");
  SetVariable(ctx, "@KEYCUSER", "HKEY_CURRENT_USER");
  SetVariable(ctx, "@KEYUSERS", "HKEY_USERS");
  SetVariable(ctx, "@KEYLM", "HKEY_LOCAL_MACHINE");
  SetVariable(ctx, "@KEYCUSW", "HKEY_CURRENT_USER\\Software");
}

}  // namespace

void SetupFillTargetFolders(TSetupContext& ctx) {
  std::string target = ScriptText(ctx, "FILES", "DefaultPath");
  if (target.empty()) target = "\xC2\xAB@PF\xC2\xBB";
  ExpandInPlace(ctx, target);
  SetVariable(ctx, "@T", FsNoTrailingBackslashes(target));

  std::string product = ScriptTextExpanded(ctx, "FILES", "DefaultDir");
  TxtStripRun(product, 0, '\\', 0);
  ctx.productDir = "\\" + FsNoTrailingBackslashes(product);
  ctx.startMenuDir = ScriptText(ctx, "MENU", "DefaultDir");
}

void SetupFillSystemVariables(TSetupContext& ctx) {
#ifdef _WIN32
  SetVersionVariables(ctx);
#endif
  SetLanguageVariables(ctx);
  SetRootKeyVariables(ctx);
#ifdef _WIN32
  SetShellFolderVariables(ctx);
  SetWindowsFolderVariables(ctx);
  SetTimeVariables(ctx);
  ctx.tempDir = TxtTempDir() + "\\";
#endif
  SetupFillModeVariables(ctx);
  SetupFillTargetFolders(ctx);
}

std::string SetupInitialTarget(const TSetupContext& ctx) {
  std::string target = GetVariable(ctx, "@T");
  const std::string& product = ctx.productDir;
  // Only the last product.size() bytes are compared, ignoring case. With productDir "\App",
  // "C:\Tools\app" stays as it is, while "C:\MyApp" becomes "C:\MyApp\App", because the leading
  // backslash has to match too.
  bool endsWith = TxtFind(target, 0, (int32_t)product.size(), fndNoCase | fndBackward | fndFromEnd,
                          product) >= 0;
  return endsWith ? target : target + product;
}
