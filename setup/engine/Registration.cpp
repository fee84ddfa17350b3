// engine: the registration for removal that Register=True asks for.
#include "Registration.h"

#ifdef _WIN32

#include <cstdlib>

#include "RegUt.h"
#include "Strut.h"

namespace {

const char kUninstallerEntry[] = "[UNINSTALLER]";

// What the selected FILES records install: the uninstaller's path (the Name
// of the first record of the [UNINSTALLER] entry) and the bytes of all.
struct TInstalled {
  std::string uninstaller;
  uint64_t bytes = 0;
};

TInstalled SelectedFiles(TInstallRun& run) {
  TInstalled found;
  const std::string list = ScriptList(run.ctx, "FILES", "List");
  const std::string selected = GetVariable(run.ctx, "@GROUPS");
  int32_t n = TxtCountTkns(list, kTxtItemEnd);
  for (int32_t i = 0; i < n; ++i) {
    std::string item;
    TxtGetTkn(list, item, kTxtItemEnd, i, 0);
    if (!ItemSelected(item, selected)) continue;
    // Sizes go up to 4 GB - 1, beyond a 32-bit signed number.
    found.bytes += std::strtoull(RecordText(item, "Size").c_str(), nullptr, 10);
    if (found.uninstaller.empty() && TxtSame(RecordText(item, "Pack id"), kUninstallerEntry, 0))
      found.uninstaller = RecordText(ExpandText(run.ctx, item), "Name");
  }
  return found;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

struct TValue {
  const char* name;
  const char* type;
  std::string data;
};

// One value through the REGISTER item, as if the script listed it.
void WriteValue(TInstallRun& run, const std::string& key, const TValue& v) {
  if (v.data.empty() || run.Stopped()) return;
  std::string record;
  PutRecordField(record, "Key", key);
  PutRecordField(record, "Name", v.name);
  PutRecordField(record, "Type", v.type);
  PutRecordField(record, "Data", v.data);
  run.item.record = record;
  InstallRegisterItem(run);
}

std::string GlobalText(const TInstallRun& run, const char* key) {
  return ScriptTextExpanded(run.ctx, "GLOBAL", key);
}

// The date of the registration's first write (YYYYMMDD): an update or a
// downgrade keeps the one the registration (or the earlier installation's)
// already holds.
std::string InstallDate(const TInstallRun& run, const std::string& subkey) {
  std::string date, type;
  if (RegValueReadText(RegAutoRoot(), subkey, "InstallDate", date, type) && !date.empty()) return date;
  std::string oldKey = TxtReadKey(run.previousLog, "", "Uninstall", fmtText);
  TxtTrimSpaces(oldKey);
  if (!oldKey.empty() &&
      RegValueReadText(RegAutoRoot(), std::string(kUninstallKeyPrefix) + oldKey, "InstallDate", date, type) &&
      !date.empty())
    return date;
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string text;
  TxtAppendDecimal(text, now.wYear, 4);
  TxtAppendDecimal(text, now.wMonth, 2);
  TxtAppendDecimal(text, now.wDay, 2);
  return text;
}

}  // namespace

bool RegistrationWanted(const TSetupContext& ctx) {
  return ScriptBool(ScriptText(ctx, "GLOBAL", "Register"), false) && !GetVariable(ctx, "@UNINSTKEY").empty();
}

void InstallRegistration(TInstallRun& run) {
  if (!RegistrationWanted(run.ctx)) return;
  // The root of the install's scope (HKEY_CURRENT_USER for a per-user one);
  // the log records the real root's name.
  const std::string subkey = std::string(kUninstallKeyPrefix) + GetVariable(run.ctx, "@UNINSTKEY");
  const std::string key = RegRootName(RegAutoRoot()) + "\\" + subkey;
  // Without an installed uninstaller there is nothing to register.
  const TInstalled installed = SelectedFiles(run);
  const std::string& uninstaller = installed.uninstaller;
  if (uninstaller.empty()) return;
  const std::string log = Quoted(InstallLogPath(run));
  std::string name = GetVariable(run.ctx, "@UNINSTDSP");
  std::string icon = GlobalText(run, "DisplayIcon");
  const TValue values[] = {
      {"DisplayName", "TEXT", name.empty() ? GetVariable(run.ctx, "@PRODUCT") : name},
      {"DisplayVersion", "TEXT", GlobalText(run, "Version")},
      {"Publisher", "TEXT", GlobalText(run, "Publisher")},
      {"DisplayIcon", "TEXT", icon.empty() ? uninstaller : icon},
      {"InstallLocation", "TEXT", GetVariable(run.ctx, "@T")},
      {"EstimatedSize", "INTEGER", std::to_string((installed.bytes + 1023) / 1024)},
      {"UninstallString", "TEXT", Quoted(uninstaller) + " " + log},
      {"QuietUninstallString", "TEXT", Quoted(uninstaller) + " /S " + log},
      {"InstallDate", "TEXT", InstallDate(run, subkey)},
      {"URLInfoAbout", "TEXT", GlobalText(run, "URLInfoAbout")},
      {"HelpLink", "TEXT", GlobalText(run, "HelpLink")},
      {"Comments", "TEXT", GlobalText(run, "Comments")},
      {"NoModify", "INTEGER", "1"},
      {"NoRepair", "INTEGER", "1"},
  };
  for (const TValue& v : values) WriteValue(run, key, v);
}

#endif
