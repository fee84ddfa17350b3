// engine: the check of a per-user run before anything is written: no FILES
// record may target a machine folder and no REGISTER record may write under
// HKEY_LOCAL_MACHINE. The first such record is named and the run ends.
#include "Engine.h"

#ifdef _WIN32

#include "InstallMode.h"
#include "RegUt.h"

namespace {

struct TScopeCheck {
  std::vector<std::string> machineFolders;
  std::string refused;  // the first record refused, as the message names it
};

TScopeCheck* g_check = nullptr;

void CheckFileItem(TInstallRun& run) {
  const std::string name = RecordText(run.item.record, "Name");
  const std::string folder = FolderHolding(name, g_check->machineFolders);
  if (folder.empty()) return;
  g_check->refused = "FILES: " + name + " (in " + folder + ")";
  run.Stop();
}

void CheckRegisterItem(TInstallRun& run) {
  const std::string key = RecordText(run.item.record, "Key");
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(key, root, subkey) || root != HKEY_LOCAL_MACHINE) return;
  g_check->refused = "REGISTER: " + key + "\\" + RecordText(run.item.record, "Name");
  run.Stop();
}

}  // namespace

bool PerUserRecordsAllowed(TInstallRun& run) {
  if (CurrentInstallMode().scope != scopeCurrentUser) return true;
  TScopeCheck check;
  check.machineFolders = MachineFolders();
  g_check = &check;
  run.Resume();
  WalkInstallList(run, "FILES", CheckFileItem);
  WalkInstallList(run, "REGISTER", CheckRegisterItem);
  g_check = nullptr;
  run.Resume();
  if (check.refused.empty()) return true;
  run.dialogs.ShowSetupMessage(
      "Setup",
      "This setup installs only for you: it may not write into the machine's folders\r\n"
      "or registry. Nothing was installed. Refused:\r\n" + check.refused,
      dlgIconExclamation, btnsOk);
  return false;
}

#endif
