// wizard: the start of a run before the wizard is built: the install mode
// the script asks for (refused where it cannot hold), the scope question of
// Privileges=choose, the elevated restart when the run needs administrator
// rights, then the single-instance guard.
#include "WizardSession.h"
#ifdef _WIN32
#include "DiagLog.h"
#include "Elevation.h"
#include "ExitCodes.h"
#include "InstallMode.h"
#include "RegUt.h"
#include "TextCodec.h"

namespace {

const char kMutexName[] = "QUAVSETUP";
const char kRunningText[] =
    "The setup program is yet running!\r\nOtherwise it was abnormally closed and you should "
    "restart the system.";
const char kNeeds64BitText[] = "This product needs a 64-bit version of Windows.";
const char kBadModeText[] =
    "The setup script names an unknown Architecture or Privileges value.";

void Refuse(TSetupCore& core, const char* text) {
  // Through the dialogs' windows: an unattended run logs it instead.
  core.dialogs.Windows().ShowMessage(kSetupErrorCaption, text, dlgIconExclamation,
                                     core.dialogs.Buttons(btnsOk));
}

// A [DIALOGS] text: the script's, else the built-in one.
std::string DialogText(const TSetupContext& ctx, const char* key) { return ScriptText(ctx, "DIALOGS", key); }

// The scope question: all users unless "Only for me" is pressed (unattended,
// no person answers: the first button, all users, is taken).
TInstallScope AskScope(TSetupCore& core, const char* textKey) {
  const TSetupContext& c = core.ctx;
  std::vector<TDlgButton> buttons = {{DialogText(c, "DlgBtnAllUsers"), dlgYes},
                                     {DialogText(c, "DlgBtnCurrentUser"), dlgNo}};
  int32_t answer = core.dialogs.Windows().ShowMessage(DialogText(c, "ScopeTitle"), DialogText(c, textKey),
                                                      dlgIconQuestion, buttons);
  return answer == dlgNo ? scopeCurrentUser : scopeAllUsers;
}

const char* ScopeName(TInstallScope scope) {
  return scope == scopeCurrentUser ? "the current user" : "all users";
}

// Whether the product's own registration (the script's "Uninstall" key) is
// in the root's uninstall key, in the mode's registry view.
bool RegisteredIn(const std::string& key, HKEY root) {
  std::string command;
  return RegValueReadStr(root, kUninstallKeyPrefix + key, "UninstallString", command) && !command.empty();
}

// Privileges=choose: an update runs in the scope of the installation it
// updates, whatever a switch says; a product registered in both scopes (by
// an earlier setup program) is two installations, and the person (or a
// switch) says which one is updated. Without an earlier installation a
// switch answers, else the person.
TInstallScope ChosenScope(TSetupCore& core, const TInstallMode& mode) {
  TInstallScope scope = scopeAllUsers;
  const bool switched = ScopeFromSwitches(core.ctx.argumentText, scope);
  std::string key = ScriptText(core.ctx, "GLOBAL", "Uninstall");
  TxtTrimSpaces(key);
  bool machine = false, user = false;
  if (!key.empty() && key.find(kTxtRefOpen) == std::string::npos) {
    ApplyInstallMode(mode);  // the product's registry view
    machine = RegisteredIn(key, HKEY_LOCAL_MACHINE);
    user = RegisteredIn(key, HKEY_CURRENT_USER);
  }
  if (machine && user) {
    DiagLogLine("the product is installed for all users and for the current user");
    if (switched) return scope;
    return AskScope(core, "ScopeTwiceText");
  }
  if (machine || user) {
    TInstallScope earlier = machine ? scopeAllUsers : scopeCurrentUser;
    if (switched && scope != earlier)
      DiagLogLine(std::string("scope switch ignored: the installation this setup updates is for ") +
                  ScopeName(earlier));
    return earlier;
  }
  if (switched) return scope;
  return AskScope(core, "ScopeText");
}

// Hands the run to an elevated instance; answers its exit code.
TExitCode HandOverElevated(const TSetupContext& ctx, const TInstallMode& mode) {
  std::string arguments = ctx.argumentText;
  // The elevated instance must not ask the scope question again.
  if (mode.privileges == privChoose) arguments += std::string(" ") + kAllUsersSwitch;
  DWORD code = 0, error = 0;
  // The elevated instance writes the diagnostic log from here on: this one
  // lets go of the file, which it holds without write sharing.
  DiagLogLine("handing over to an elevated instance");
  DiagLogClose();
  if (SysRunElevated(ElevatedArguments(arguments), code, error)) return TExitCode(code);
  return error == ERROR_CANCELLED ? exitRefused : exitFailed;
}

}  // namespace

bool SetupEnterInstallMode(TSetupCore& core, TExitCode& exitCode) {
  TInstallMode mode;
  if (!ScriptInstallMode(core.ctx, mode)) {
    Refuse(core, kBadModeText);
    exitCode = exitDamaged;
    return false;
  }
  if (mode.x64 && !SysIs64BitWindows()) {
    Refuse(core, kNeeds64BitText);
    exitCode = exitFailed;
    return false;
  }
  if (mode.privileges == privChoose) mode.scope = ChosenScope(core, mode);
  if (mode.scope != scopeCurrentUser && !core.ctx.elevatedInstance && !SysIsElevated()) {
    exitCode = HandOverElevated(core.ctx, mode);
    return false;
  }
  ApplyInstallMode(mode);
  DiagLogLine(std::string("install mode: ") + (mode.x64 ? "64-bit" : "32-bit") + ", " +
              (mode.scope == scopeCurrentUser ? "current user only"
               : mode.scope == scopeAllUsers  ? "all users"
                                              : "machine-wide (no Privileges key)"));
  return true;
}

bool SetupTakeSingleInstance(TSetupCore& core, TExitCode& exitCode) {
  // An elevated or all-users run holds the name in the Global namespace,
  // where a user without rights can make no object first; a per-user run in
  // its session. The mutex held by no one is free: one another setup left
  // when it died (abandoned) too. It stays held until the process ends.
  const std::string name = (ProcessRunsForMachine() ? std::string("Global\\") : std::string()) + kMutexName;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, TxtWide(name).c_str());
  DWORD error = mutex ? 0 : GetLastError();
  DWORD wait = mutex ? WaitForSingleObject(mutex, 0) : WAIT_FAILED;
  if (wait == WAIT_ABANDONED) DiagLogLine("the setup mutex " + name + " was left by a setup program that died: taken");
  if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return true;
  // A refused start lets go of the name before its message: a box left
  // open would otherwise refuse the next real start too.
  if (mutex) CloseHandle(mutex);
  if (error)
    DiagLogFailure("the setup mutex " + name + " cannot be made", SysFailure(error));
  else
    DiagLogLine("another setup program is running");
  core.dialogs.Windows().ShowStartError(kSetupErrorCaption, kRunningText);
  exitCode = exitAlreadyRunning;
  return false;
}

#endif
