// engine: the check of a per-user run before anything is written: no FILES
// record may target a machine folder and no REGISTER record may write under
// HKEY_LOCAL_MACHINE. The first such record is named and the run ends.
#include "Engine.h"

#ifdef _WIN32

#include "InstallMode.h"
#include "RegUt.h"

namespace {

// The first record refused, as the message names it; the walk stops there.
void CheckFileItem(TInstallRun& run, const std::vector<std::string>& machineFolders, std::string& refused) {
  const std::string name = RecordText(run.item.record, "Name");
  const std::string folder = FolderHolding(name, machineFolders);
  if (folder.empty()) return;
  refused = "FILES: " + name + " (in " + folder + ")";
  run.Stop();
}

void CheckRegisterItem(TInstallRun& run, std::string& refused) {
  const std::string key = RecordText(run.item.record, "Key");
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(key, root, subkey) || root != HKEY_LOCAL_MACHINE) return;
  refused = "REGISTER: " + key + "\\" + RecordText(run.item.record, "Name");
  run.Stop();
}

}  // namespace

bool PerUserRecordsAllowed(TInstallRun& run) {
  if (CurrentInstallMode().scope != scopeCurrentUser) return true;
  const std::vector<std::string> machineFolders = MachineFolders();
  std::string refused;
  run.Resume();
  WalkInstallList(run, "FILES", [&](TInstallRun& r) { CheckFileItem(r, machineFolders, refused); });
  WalkInstallList(run, "REGISTER", [&](TInstallRun& r) { CheckRegisterItem(r, refused); });
  run.Resume();
  if (refused.empty()) return true;
  run.dialogs.ShowSetupMessage(
      "Setup",
      "This setup installs only for you: it may not write into the machine's folders\r\n"
      "or registry. Nothing was installed. Refused:\r\n" + refused,
      dlgIconExclamation, btnsOk);
  return false;
}

#endif
