// engine: the REGISTER list: one registry value per record.
#include "Engine.h"

#ifdef _WIN32

#include "RegUt.h"

namespace {

void PutValueFields(std::string& record, const std::string& type, const std::string& data) {
  PutRecordField(record, "Type", type);
  PutRecordField(record, "Data", data);
}

}  // namespace

void InstallRegisters(TInstallRun& run) {
  run.dialogs.SetProgressTextKey("TextReg");
  WalkInstallList(run, "REGISTER", InstallRegisterItem);
}

namespace {

void WriteRegisterItem(TInstallRun& run) {
  ResetItem(run);
  const std::string& rec = run.item.record;
  const std::string fullKey = RecordText(rec, "Key");
  HKEY root;
  std::string subkey;
  RegSplitKey(fullKey, root, subkey);
  const std::string name = RecordText(rec, "Name");
  const std::string loggedKey = RegRootName(root) + "\\" + subkey;
  const bool logWritten = RecordBool(rec, "LogWritten", true);
  PutRecordField(run.item.statusRec, "Key", loggedKey);
  PutRecordField(run.item.statusRec, "Name", name);

  SetVariable(run.ctx, "@INSTITEM", loggedKey + "\\" + name);
  run.dialogs.ShowProgressItem();

  int32_t instMode = RecordInt(rec, "InstMode", 3);
  std::string oldData, oldType;
  const bool existed = RegValueReadText(root, subkey, name, oldData, oldType);
  if (existed) {
    if (!(instMode & 1)) {
      run.item.why = "not written: the value exists and InstMode leaves it";
      return;
    }
    run.item.status = logUpdated;
    PutValueFields(run.item.statusRec, oldType, oldData);
    if (logWritten) run.log.Append(logOld, "Registers", run.item.statusRec);
  } else if (!(instMode & 2)) {
    run.item.why = "not written: InstMode writes only over a value that exists";
    return;
  }
  bool below = RegBelowUninstallKeys(subkey);
  if (below || run.item.status == logAdded) {
    run.item.removal = below ? logUninstallReg : logUninstall;
    PutRecordField(run.item.removalRec, "Key", loggedKey);
    PutRecordField(run.item.removalRec, "Name", name);
  }
  run.journal.Value(loggedKey, name, existed, oldType, oldData);
  if (!RegValueWriteText(root, subkey, name, true, RecordText(rec, "Data"),
                         RecordText(rec, "Type"))) {
    run.item.why = "not written: the registry refused it";
    return;
  }
  std::string data, type;
  RegValueReadText(root, subkey, name, data, type);
  PutValueFields(run.item.statusRec, type, data);
  if (logWritten) {
    AppendStatusRecord(run, "Registers");
    AppendRemovalRecord(run, "Registers");
  }
}

}  // namespace

void InstallRegisterItem(TInstallRun& run) {
  // Its early returns end up here too, so skipped and refused records are also reported.
  WriteRegisterItem(run);
  const std::string& rec = run.item.record;
  LogItemDecision(run, "registry value", RecordText(rec, "Key") + "\\" + RecordText(rec, "Name"));
}

#endif
