// engine: undoing a stopped install run from the records it logged.
#include "Engine.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "RegUt.h"
#include "SharedCounts.h"

namespace {

// Remembered folders and keys are joined by CR LF, which no name holds.
const std::string kNameDelim(kLineList);

struct TRollBack {
  TInstallRun& run;
  std::string names;  // remembered folders or keys, each once, joined by kNameDelim
};

void Remember(TRollBack& rb, const std::string& name) {
  TxtAddTkn(rb.names, name, kNameDelim, tknAppend | TknCmp(0));
}

bool RestoreOldValue(const std::string& record, void*) {
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(RecordText(record, "Key"), root, subkey)) return true;
  RegValueWriteText(root, subkey, RecordText(record, "Name"), true, RecordText(record, "Data"),
                    RecordText(record, "Type"));
  DiagLogLine("roll-back: registry value restored: " + RecordText(record, "Key") + "\\" +
              RecordText(record, "Name"));
  return true;
}

bool DeleteAddedValue(const std::string& record, void* context) {
  TRollBack& rb = *(TRollBack*)context;
  HKEY root;
  std::string subkey;
  std::string key = RecordText(record, "Key");
  if (!RegSplitKey(key, root, subkey)) return true;
  RegValueDelete(root, subkey, RecordText(record, "Name"));
  DiagLogLine("roll-back: registry value deleted: " + key + "\\" + RecordText(record, "Name"));
  Remember(rb, RegRootName(root) + "\\" + subkey);
  return true;
}

// Only a file this run put where none was is deleted (where the run put it,
// which for a shared library stopped before it was counted is not the logged
// name), and only a count this run raised is lowered: a shared library is
// logged as added also when it replaced a copy that was there before.
bool DeleteAddedFile(const std::string& record, void* context) {
  TRollBack& rb = *(TRollBack*)context;
  std::string name = RecordText(record, "Name");
  if (name.empty()) return true;
  auto created = rb.run.createdFiles.find(UpperKey(name));
  if (created != rb.run.createdFiles.end()) {
    FsDelete(created->second);
    DiagLogLine("roll-back: file deleted: " + created->second);
  }
  if (rb.run.raisedCounts.count(UpperKey(name))) {
    CountSharedFile(rb.run, name, -1);
    DiagLogLine("roll-back: shared count lowered: " + name);
  }
  Remember(rb, FsDirPart(name));
  return true;
}

bool DeleteAddedLink(const std::string& record, void* context) {
  TRollBack& rb = *(TRollBack*)context;
  std::string name = RecordText(record, "Name");
  if (name.empty()) return true;
  FsDelete(name);
  DiagLogLine("roll-back: shortcut deleted: " + name);
  Remember(rb, FsDirPart(name));
  return true;
}

struct TRemoveDirs {
  std::string stop;
};

bool RemoveDirs(const std::string& folder, int32_t, void* context) {
  FsRemoveEmptyDirs(folder, ((TRemoveDirs*)context)->stop);
  return true;
}

bool DeleteEmptyKeys(const std::string& key, int32_t, void*) {
  RegDeleteEmptyKeys(key);
  return true;
}

void EachRecord(const std::string& logText, int32_t section, const std::string& list,
                void* context, TLogRecordProc proc) {
  WalkLogList(logText, LogSectionName(section), list, proc, context);
}

// The remembered names in descending order (subfolders before their parents).
void EachRemembered(TRollBack& rb, void* context, TTxtEnumTknProc proc) {
  TxtSortTkns(rb.names, kNameDelim, tknDescending | TknCmp(0));
  TxtEnumTkns(rb.names, kNameDelim, 0, context, proc);
  rb.names.clear();
}

}  // namespace

void RollBackInstall(TInstallRun& run, const std::string& logText) {
  DiagLogLine("roll-back of the stopped run");
  TRollBack rb{run, std::string()};
  EachRecord(logText, logOld, kListRegisters, &rb, RestoreOldValue);
  EachRecord(logText, logAdded, kListRegisters, &rb, DeleteAddedValue);
  EachRemembered(rb, nullptr, DeleteEmptyKeys);

  TRemoveDirs target{GetVariable(run.ctx, "@T")};
  EachRecord(logText, logAdded, kListFiles, &rb, DeleteAddedFile);
  EachRemembered(rb, &target, RemoveDirs);

  TRemoveDirs menu{GetVariable(run.ctx, "@SMFOLDER")};
  EachRecord(logText, logAdded, kListLinks, &rb, DeleteAddedLink);
  EachRemembered(rb, &menu, RemoveDirs);

  // Then the journal: what the log does not name (files outside it, the
  // services' temporary files, the folders made) goes, and what the run
  // replaced or removed comes back, each after the new file at its place went.
  run.journal.RollBack();
  if (run.createdCountsKey) SharedCountsKeyRemoveIfEmpty();
}

#endif
