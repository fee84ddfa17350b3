// UninstallSwitches: see UninstallSwitches.h.
#include "UninstallSwitches.h"

#include "CmdSwitches.h"

namespace {

enum : int32_t { swQuiet, swLog, swNoRestart };

const TSwitchDef kSwitches[] = {
    {"S", swFlag, swQuiet},
    {"SILENT", swFlag, swQuiet},
    {"VERYSILENT", swFlag, swQuiet},
    {"LOG", swValue, swLog},
    // The uninstaller never restarts the machine: the switch of a
    // deployment line is taken and changes nothing.
    {"NORESTART", swFlag, swNoRestart},
};

}  // namespace

TUninstallSwitches ReadUninstallSwitches(const std::string& arguments) {
  TSwitchTable table = {kSwitches, sizeof kSwitches / sizeof kSwitches[0], true};
  TCmdLine line = ParseCmdSwitches(arguments, table);
  TUninstallSwitches s;
  s.error = line.error;
  // A refused line leaves only error set; unattended stays false even after /S, so the caller asks
  // UninstallLineQuiet.
  if (!line.Accepted()) return s;
  s.unattended = line.Find(swQuiet) != nullptr;
  if (const TSwitch* log = line.Find(swLog)) s.diagLog = log->value;
  s.installLog = line.rest;
  return s;
}

bool UninstallLineQuiet(const std::string& arguments) {
  // These names must match the swQuiet rows of kSwitches.
  return CmdLineHasFlag(arguments, {"S", "SILENT", "VERYSILENT"});
}
