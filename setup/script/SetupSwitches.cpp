// SetupSwitches: see SetupSwitches.h.
#include "SetupSwitches.h"

#include "CmdSwitches.h"
#include "Strut.h"

namespace {

enum : int32_t {
  swSilent, swVerySilent, swDir, swGroup, swNoShortcuts, swType, swComponents, swSet, swLog,
  swNoRestart, swHelp, swScope, swCloseApps, swNoCloseApps, swRestartApps, swNoRestartApps,
  swForceRestart, swSuppressBoxes, swLanguage,
};

const TSwitchDef kSwitches[] = {
    {"SILENT", swFlag, swSilent},         {"VERYSILENT", swFlag, swVerySilent},
    {"S", swFlag, swVerySilent},          {"DIR", swValue, swDir},
    {"D", swRest, swDir},                 {"GROUP", swValue, swGroup},
    {"NOSHORTCUTS", swFlag, swNoShortcuts}, {"NOICONS", swFlag, swNoShortcuts},
    {"TYPE", swValue, swType},
    {"COMPONENTS", swList, swComponents}, {"SET", swKeyValue, swSet},
    {"LOG", swOptValue, swLog},           {"NORESTART", swFlag, swNoRestart},
    {"FORCERESTART", swFlag, swForceRestart}, {"SUPPRESSMSGBOXES", swFlag, swSuppressBoxes},
    {"LANG", swValue, swLanguage},
    {"?", swFlag, swHelp},                {"HELP", swFlag, swHelp},
    // The install scope of Privileges=choose: read by the start mode.
    {"ALLUSERS", swFlag, swScope},        {"CURRENTUSER", swFlag, swScope},
    {"CLOSEAPPLICATIONS", swFlag, swCloseApps}, {"NOCLOSEAPPLICATIONS", swFlag, swNoCloseApps},
    {"RESTARTAPPLICATIONS", swFlag, swRestartApps}, {"NORESTARTAPPLICATIONS", swFlag, swNoRestartApps},
};

const char kHelp[] =
    "/SILENT\tno wizard: only the progress window shows\r\n"
    "/VERYSILENT, /S\tno window at all\r\n"
    "/DIR=path\tthe target folder\r\n"
    "/D=path\tthe target folder; the rest of the line, blanks included\r\n"
    "/GROUP=name\tthe start-menu folder\r\n"
    "/NOSHORTCUTS, /NOICONS\tno shortcuts\r\n"
    "/TYPE=name\tthe setup type\r\n"
    "/COMPONENTS=a,b,...\tthe optional groups to install\r\n"
    "/SET:NAME=value\tsets a user field or variable\r\n"
    "/LOG=file\twrites a diagnostic log (/LOG alone: in %TEMP%)\r\n"
    "/NORESTART\tnever restarts the machine (exit code 3010 instead)\r\n"
    "/FORCERESTART\trestarts the machine after a completed run (exit code 1641)\r\n"
    "/SUPPRESSMSGBOXES\twith /SILENT: no message box waits for an answer\r\n"
    "/LANG=XX\tthe language variant ^XX of the script's texts\r\n"
    "/ALLUSERS, /CURRENTUSER\tthe install scope where the script lets the person choose\r\n"
    "/CLOSEAPPLICATIONS, /NOCLOSEAPPLICATIONS\tclose the programs that hold files to replace, or not\r\n"
    "/RESTARTAPPLICATIONS, /NORESTARTAPPLICATIONS\tstart the closed programs again after the run, or not\r\n"
    "/?, /HELP\tthis list\r\n"
    "\r\n"
    "Exit codes: 0 success, 3010 restart needed, 1641 restart started, 1602 cancelled or refused, "
    "1603 failed and rolled back, "
    "1618 another setup is running, 1620 package damaged, 1639 bad command line.";

// "a,b,,c" as its non-empty names, blanks around them dropped.
void TakeSwitch(TSetupSwitches& s, const TSwitch& sw) {
  switch (sw.id) {
    case swSilent:
      if (s.ui == uiWizard) s.ui = uiSilent;
      break;
    case swVerySilent:
      s.ui = uiVerySilent;
      break;
    case swDir:
      s.hasDir = true;
      s.dir = sw.value;
      break;
    case swGroup:
      s.hasGroup = true;
      s.group = sw.value;
      break;
    case swNoShortcuts:
      s.noShortcuts = true;
      break;
    case swType:
      s.hasType = true;
      s.type = sw.value;
      break;
    case swComponents:
      s.hasComponents = true;
      s.components = TxtTrimmedTkns(sw.value, ",");
      break;
    case swSet:
      s.sets.emplace_back(sw.key, sw.value);
      break;
    case swLog:
      s.logPath = sw.value;
      s.logDefault = sw.value.empty();
      break;
    case swForceRestart:
      s.forceRestart = true;
      break;
    case swSuppressBoxes:
      s.suppressBoxes = true;
      break;
    case swLanguage:
      s.language = sw.value;
      break;
    case swNoRestart:
      s.noRestart = true;
      break;
    case swHelp:
      s.help = true;
      break;
    case swScope:
      break;
    case swCloseApps:
    case swNoCloseApps:
      s.closeApps = sw.id == swCloseApps ? 1 : 0;
      break;
    case swRestartApps:
    case swNoRestartApps:
      s.restartApps = sw.id == swRestartApps ? 1 : 0;
      break;
  }
}

}  // namespace

TSetupSwitches ReadSetupSwitches(const std::string& arguments) {
  TSwitchTable table = {kSwitches, sizeof kSwitches / sizeof kSwitches[0], false};
  TCmdLine line = ParseCmdSwitches(arguments, table);
  TSetupSwitches s;
  s.error = line.error;
  // On a refusal not even the valid switches are taken over; the other fields keep their defaults.
  if (!line.Accepted()) return s;
  for (const TSwitch& sw : line.switches) TakeSwitch(s, sw);
  for (const std::string& word : line.words) s.plainWords += (s.plainWords.empty() ? "" : " ") + word;
  return s;
}

std::string SetupSwitchesHelp() { return kHelp; }

TCloseChoice UnattendedCloseChoice(const TSetupSwitches& s, bool scriptCloses) {
  bool close = s.closeApps < 0 ? scriptCloses : s.closeApps == 1;
  if (!close) return closeNot;
  return s.restartApps == 0 ? closeOnly : closeAndRestart;
}
