// engine: earlier installations: the previous log, the search through the
// uninstall registrations at start-up and the target folder check.
#include "Previous.h"

#include <utility>

#ifdef _WIN32
#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "LogFingerprint.h"
#include "RegUt.h"
#include "VersionOrder.h"
#endif

namespace {

const uint8_t kModeTable[] = {
    4, 'N', 'O', 'N', 'E', 1, 0, 0, 0,
    7, 'R', 'E', 'P', 'L', 'A', 'C', 'E', 2, 0, 0, 0,
    6, 'A', 'P', 'P', 'E', 'N', 'D', 3, 0, 0, 0,
    5, 'A', 'B', 'O', 'R', 'T', 4, 0, 0, 0,
    0,
};

const char* const kOldFieldNames[] = {"Name", "Time", "Key", "Type", "Data", "Link"};

struct TOldVariable {
  const char* variable;
  const char* key;
};
const TOldVariable kOldVariables[] = {
    {"@OLDTGT", kLogPath},         {"@OLDSTART", kLogStart},   {"@OLDTIME", kLogTime},
    {"@OLDDATE", kLogDate},        {"@OLDPRDID", kLogProductId}, {"@OLDGROUPS", kLogGroups},
    {"@OLDUNINSTKEY", kLogUninstallKey}, {"@OLDPRD", kLogProduct},
};

}  // namespace

TUpdateState UpdateModeValue(const std::string& mode) {
  return TUpdateState(TxtKwdFind(mode, kModeTable, -1, updNone));
}

void ConvertOldLog(std::string& log) {
  for (const char* name : kOldFieldNames)
    ReplaceAllText(log, "\x22" + std::string(name) + "=", kTxtFieldEnd + std::string(name) + "=");
  ReplaceAllText(log, "\r\n" + std::string(kTxtFieldEnd), "\r\n\x22");
}

bool TakePreviousLog(TSetupContext& ctx, TPreviousInstall& prev, std::string text) {
  prev.log = std::move(text);
  std::string signature = LogHeaderValue(prev.log, kLogSignature);
  if (signature == "QV10") {
    ConvertOldLog(prev.log);
    signature = "QV10C";
  }
  SetVariable(ctx, "@OLDINSTSIGN", signature);
  for (const TOldVariable& v : kOldVariables)
    SetVariable(ctx, v.variable, LogHeaderValue(prev.log, v.key));
  prev.groups = GetVariable(ctx, "@OLDGROUPS");
  std::string oldKey = GetVariable(ctx, "@OLDUNINSTKEY");
  prev.hasOldKey = !oldKey.empty();
  prev.sameKey = prev.hasOldKey && TxtSame(oldKey, GetVariable(ctx, "@UNINSTKEY"), 0);
  return !prev.log.empty();
}

std::string ObsoletesList(const TSetupContext& ctx) {
  std::string list = TxtReadKey(ctx.script, "GLOBAL", "Obsoletes", fmtList);
  if (GetVariable(ctx, "@UNINSTKEY").empty()) return list;
  std::string own = ExpandText(ctx, "Key=\xC2\xAB@UNINSTKEY\xC2\xBB\xC3\xB7\xC3\xB7Mode=APPEND");
  // In front, so that the product itself is found first (an equal item
  // already in the list stays where it is).
  TxtAddTkn(list, own, kTxtItemEnd, TknCmp(0));
  return list;
}

#ifdef _WIN32

namespace {

// The folder a log lies in, as a path: FsDirPart ends it with a backslash,
// which a valid path never has beyond the drive's root.
std::string LogFolder(const std::string& logPath) {
  std::string folder = FsDirPart(logPath);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The "UninstallString" text under the uninstall key in the root of the
// install's scope; a script that lets the person choose the scope looks in
// both roots, the run's own first (with Privileges=choose an update runs in
// the scope of the installation it updates: ChosenScope of the wizard's
// start).
bool RegisteredUninstallCommand(const std::string& key, std::string& command, HKEY& found) {
  const std::string subkey = kUninstallKeyPrefix + key;
  const bool both = CurrentInstallMode().privileges == privChoose;
  HKEY own = RegAutoRoot(), other = own == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  for (HKEY root : {own, both ? other : nullptr})
    if (root && RegValueReadStr(root, subkey, "UninstallString", command) && !command.empty()) {
      found = root;
      return true;
    }
  return false;
}

// The log path of the product registered under key, or empty when it is not
// installed: no "UninstallString" text, a program that no longer exists, or a
// log folder that is no path.
std::string RegisteredLogPath(const std::string& key, HKEY& root) {
  if (key.empty()) return std::string();
  std::string command, program, arguments;
  if (!RegisteredUninstallCommand(key, command, root)) return std::string();
  if (!FsSplitCommandLine(command, program, arguments)) return std::string();
  // The quoted form of a complete registration: '"...\QvUninst.exe" "...\Instlog.lsl"'.
  std::string logPath = FsArgumentPath(arguments);
  if (!FsIsValidPath(LogFolder(logPath))) return std::string();
  return logPath;
}

struct TSearch {
  TUpdateState state = updNone;
  bool examined = false;
  bool found = false;
  std::string logPath;
  std::string key;  // the registration found, and its root
  HKEY root = nullptr;
};

bool ExamineItem(TSearch& search, const std::string& item) {
  search.examined = true;
  HKEY root = nullptr;
  std::string key = RecordText(item, "Key");
  std::string logPath = RegisteredLogPath(key, root);
  if (logPath.empty()) return true;
  search.found = true;
  search.logPath = logPath;
  search.key = key;
  search.root = root;
  search.state = UpdateModeValue(RecordText(item, "Mode"));
  return false;
}

// An update keeps the earlier folder and program group: the folder and
// start-menu pages leave the page list.
void KeepEarlierFolders(TSetupContext& ctx, TPreviousInstall& prev) {
  prev.keepFolders = true;
  prev.folder = GetVariable(ctx, "@OLDTGT");
  prev.startGroup = GetVariable(ctx, "@OLDSTART");
  std::string pages = GetVariable(ctx, "@WIZARDPAGES");
  TxtSetTkn(pages, "FLDR", ";", false, TknCmp(0));
  TxtSetTkn(pages, "SHRT", ";", false, TknCmp(0));
  SetVariable(ctx, "@WIZARDPAGES", pages);
}

int32_t AskAboutEarlier(TSetupDialogs& dialogs, TUpdateState state) {
  switch (state) {
    case updNoUpdate: return dialogs.AskPrgrmExistNoUpdate();
    case updReplace:
    case updAppend: return dialogs.AskPrgrmExistUpdate();
    case updNotInstalled: dialogs.AskPrgrmNotExistAbort(); return 0;
    case updAbort: dialogs.AskPrgrmConflictAbort(); return 0;
    case updNone: break;
  }
  return 0;
}

// A log found in the target folder is the earlier installation's only when
// the fingerprint in this product's registration of the scope being
// installed vouches for it: anyone who may write the folder may have put it
// there. One it does not vouch for is forgotten (nothing of it is merged,
// the registration it names is not deleted), and the diagnostic log says so.
bool EarlierLogVouchedFor(TSetupContext& ctx, TPreviousInstall& prev) {
  const std::string key = GetVariable(ctx, "@UNINSTKEY");
  TLogTrust trust = key.empty() ? logNoFingerprint : LogFingerprintCheck(key, FsReadAll(prev.logPath, fsModeRead));
  if (trust == logTrusted) return true;
  DiagLogLine("the install log " + prev.logPath + " in the target folder is not the earlier installation's: " +
              (trust == logChanged ? "it differs from the fingerprint of the registration " + key
                                   : "no fingerprint of this product's registration vouches for it") +
              "; nothing of it is merged and the registration it names is kept");
  TakePreviousLog(ctx, prev, std::string());
  prev.logPath.clear();
  return false;
}

const char kDowngradeText[] =
    "A newer version of \xC2\xAB@PRODUCT\xC2\xBB is already installed "
    "(version \xC2\xAB@OLDVERSION\xC2\xBB). This setup does not replace it with an older version.";

// An update of the product's own registration to a lower version is
// refused before anything changes, unless the script allows it. Answers
// whether the setup may go on.
bool VersionAllowed(TSetupDialogs& dialogs, TPreviousInstall& prev, const TSearch& search) {
  TSetupContext& ctx = dialogs.Context();
  if (!TxtSame(search.key, GetVariable(ctx, "@UNINSTKEY"), 0)) return true;
  RegValueReadStr(search.root, kUninstallKeyPrefix + search.key, "DisplayVersion", prev.version);
  // A registration made by the script's own records names none: the log does.
  if (prev.version.empty()) prev.version = LogHeaderValue(prev.log, kLogVersion);
  std::string ours = ScriptTextExpanded(ctx, "GLOBAL", "Version");
  SetVariable(ctx, "@OLDVERSION", prev.version);
  if (ours.empty() || prev.version.empty()) return true;
  int order = VersionCompare(ours, prev.version);
  DiagLogLine("installed version " + prev.version + ", this setup's " + ours +
              (order == 0 ? ": a repair" : order > 0 ? ": an update" : ": older"));
  if (order >= 0) return true;
  if (ScriptBool(ScriptText(ctx, "GLOBAL", "AllowDowngrade"), false)) {
    DiagLogLine("AllowDowngrade: the older version is installed over the newer one");
    prev.downgrade = true;
    return true;
  }
  prev.downgradeRefused = true;
  std::string text = ScriptTextExpanded(ctx, "DIALOGS", "DowngradeText");
  if (text.empty()) text = ExpandText(ctx, kDowngradeText);
  DiagLogLine("refused: a newer version is installed");
  dialogs.ShowSetupMessage(kSetupErrorCaption, text, dlgIconExclamation, btnsOk);
  return false;
}

}  // namespace

bool ReadPreviousLog(TSetupContext& ctx, TPreviousInstall& prev, const std::string& path) {
  return TakePreviousLog(ctx, prev, path.empty() ? std::string() : LogFileText(FsReadAll(path, fsModeRead)));
}

bool DetectPreviousInstall(TSetupDialogs& dialogs, TPreviousInstall& prev) {
  TSetupContext& ctx = dialogs.Context();
  prev = TPreviousInstall();
  const bool ownKey = !GetVariable(ctx, "@UNINSTKEY").empty();
  TSearch search;
  TxtEnumTkns(ObsoletesList(ctx), kTxtItemEnd, 0,
              [&](const std::string& item, int32_t) { return ExamineItem(search, item); });
  if (search.found) prev.logPath = search.logPath;
  TUpdateState state = search.state;
  bool ask = false;
  if (state > updNone) {
    ask = true;
    ReadPreviousLog(ctx, prev, prev.logPath);
    if (state == updReplace || state == updAppend) {
      if (!VersionAllowed(dialogs, prev, search)) return false;
      ask = ownKey;
      if (!ownKey) state = updAppend;
      KeepEarlierFolders(ctx, prev);
    }
  } else if (search.examined && !ownKey) {
    ask = true;
    state = updNotInstalled;
  }
  prev.state = state;
  SetVariableInt(ctx, "@UPDATESTATE", state);
  if (!ask) return true;
  return AskAboutEarlier(dialogs, state) == dlgYes;
}

bool CheckTargetFolder(TSetupDialogs& dialogs, TPreviousInstall& prev) {
  TSetupContext& ctx = dialogs.Context();
  const std::string target = GetVariable(ctx, "@T");
  bool bareDrive = target.size() == 2 && target[1] == ':' &&
                   ((target[0] | 0x20) >= 'a' && (target[0] | 0x20) <= 'z');
  if (target.empty() || !(bareDrive || FsIsValidPath(target))) {
    dialogs.AskFileNameError();
    return false;
  }
  if (prev.state == updNone || prev.state == updNoUpdate) {
    prev.logPath = ExpandText(ctx, "\xC2\xAB@T\xC2\xBB\\Instlog.lsl");
    if (ReadPreviousLog(ctx, prev, prev.logPath)) {
      if (GetVariable(ctx, "@OLDPRD") == GetVariable(ctx, "@PRODUCT") && prev.state == updNone) {
        if (!EarlierLogVouchedFor(ctx, prev)) return true;
        prev.state = updAppend;
        return true;
      }
      dialogs.AskOwnedFolder();
      return false;
    }
  }
  return true;
}

void UsePreviousInstall(const TPreviousInstall& prev, TInstallRun& run) {
  run.previousLog = prev.log;
  run.logPath = prev.logPath;
  run.updateState = prev.state;
  run.downgrade = prev.downgrade;
}

#endif
