// script: the install mode a script asks for, and the variables that follow
// the process's mode: the HKEY_AUTO root's name, the common start menu of an
// all-users install, the user's own programs folder of a per-user one. The
// 64-bit folders of an x64 install need nothing here: the registry view the
// mode set makes the system variables read them.
#include "InstallMode.h"
#include "PathRules.h"
#include "RegUt.h"
#include "Script.h"

bool ScriptInstallMode(const TSetupContext& ctx, TInstallMode& mode) {
  mode = TInstallMode();
  mode.privileges = PrivilegesFromText(ScriptText(ctx, "GLOBAL", "Privileges"));
  mode.scope = ScopeOfPrivileges(mode.privileges);
  return ArchitectureFromText(ScriptText(ctx, "GLOBAL", "Architecture"), mode.x64) &&
         mode.privileges != privInvalid;
}

#ifdef _WIN32

namespace {

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string ShellFolder(HKEY root, const char* name) {
  std::string folder;
  RegValueReadStr(root, kShellFolders, name, folder);
  return FsNoTrailingBackslashes(folder);
}

// Where all users see them: the common folders instead of the user's own.
void UseCommonFolders(TSetupContext& ctx) {
  static const char* const kPairs[][2] = {{"@STARTMENU", "Common Start Menu"},
                                          {"@SMPROGRAMS", "Common Programs"},
                                          {"@SMSTARTUP", "Common Startup"},
                                          {"@DESKTOP", "Common Desktop"}};
  for (const auto& pair : kPairs) {
    std::string folder = ShellFolder(HKEY_LOCAL_MACHINE, pair[1]);
    if (!folder.empty()) SetVariable(ctx, pair[0], folder);
  }
}

// A per-user install keeps its programs in the user's own profile.
void UseUserProgramFolders(TSetupContext& ctx) {
  std::string local = ShellFolder(HKEY_CURRENT_USER, "Local AppData");
  if (local.empty()) return;
  SetVariable(ctx, "@PF", local + "\\Programs");
  SetVariable(ctx, "@CF", local + "\\Programs\\Common");
}

}  // namespace

void SetupFillModeVariables(TSetupContext& ctx) {
  const TInstallMode& mode = CurrentInstallMode();
  SetVariable(ctx, "@KEYAUTO", RegRootName(RegAutoRoot()));
  if (mode.scope == scopeAllUsers) UseCommonFolders(ctx);
  if (mode.scope == scopeCurrentUser) UseUserProgramFolders(ctx);
}

#else

void SetupFillModeVariables(TSetupContext& ctx) { SetVariable(ctx, "@KEYAUTO", "HKEY_LOCAL_MACHINE"); }

#endif
