// engine: the earlier version's items that an update leaves out, removed
// through the journal.
#include "Dropped.h"

#ifdef _WIN32

#include <unordered_set>

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "PathRules.h"
#include "RegUt.h"

namespace {

enum { dropFiles, dropRegisters, dropLinks, dropKinds };

const char* ListName(int32_t kind) {
  return kind == dropFiles ? kListFiles : kind == dropRegisters ? kListRegisters : kListLinks;
}

// The name an item is known by, ASCII upper case: a file's or shortcut's
// path, a registry value's real root, subkey and name.
std::string ItemName(int32_t kind, const std::string& record) {
  if (kind != dropRegisters) return UpperKey(RecordText(record, "Name"));
  std::string key = RecordText(record, "Key");
  HKEY root;
  std::string subkey;
  if (RegSplitKey(key, root, subkey)) key = RegRootName(root) + "\\" + subkey;
  return UpperKey(key + "\\" + RecordText(record, "Name"));
}

struct TDropped {
  TInstallRun& run;
  std::unordered_set<std::string> kept[dropKinds];  // what this run names
  std::unordered_set<std::string> gone[dropKinds];  // what is no longer the product's
  std::string target, menu;
  std::string folders, keys, menuFolders;  // left empty, perhaps; each once
};

// Every item this run logged in any status, and every selected record of its
// lists (a record that writes no log still names an item of this version).
void NoteKept(TDropped& d, const std::string& runLog) {
  for (int32_t kind = 0; kind < dropKinds; ++kind)
    for (int32_t section = logAdded; section <= logOld; ++section)
      for (const std::string& record : LogListRecords(runLog, LogSectionName(section), ListName(kind)))
        d.kept[kind].insert(ItemName(kind, record));
  EachSelectedItem(d.run, "FILES",
                   [&](TInstallRun& run) { d.kept[dropFiles].insert(ItemName(dropFiles, run.item.record)); });
  EachSelectedItem(d.run, "REGISTER", [&](TInstallRun& run) {
    d.kept[dropRegisters].insert(ItemName(dropRegisters, run.item.record));
  });
  EachSelectedItem(d.run, "MENU", [&](TInstallRun& run) {
    d.kept[dropLinks].insert(UpperKey(RecordText(run.item.record, "Name") + ".lnk"));
  });
}

void Remember(std::string& names, const std::string& name) {
  TxtAddTkn(names, name, kLineList, tknAppend | TknCmp(0));
}

enum TOnDisk { onDiskNone, onDiskPlain, onDiskOther };

// A plain file reached through no junction or link, something else (a
// folder, a device, a link on the way: never touched), or nothing.
TOnDisk OnDisk(const std::string& path) {
  const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  DWORD attr = FsChainAttributes(path);
  if (attr != INVALID_FILE_ATTRIBUTES && !(attr & notPlain)) return onDiskPlain;
  return GetFileAttributesW(FsWidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES ? onDiskNone : onDiskOther;
}

// Kept aside in the journal (every run keeps one); a failure when the file
// could not go (in use): it stays, and so does its record.
TSysResult TakeAway(TInstallRun& run, const std::string& path) {
  if (!run.journal.BackUp(path).empty()) return SysOk();
  return SysLastError();
}

// A shared library loses this product's count; it goes only when no other
// installation counts it. A per-user product never counted it: any count is
// another's.
bool SharedFileStays(TDropped& d, const std::string& path) {
  int32_t count = SharedFileCount(path);
  if (count <= 0) return false;
  if (CurrentInstallMode().scope == scopeCurrentUser) return true;
  LowerSharedCount(d.run, path, count);
  return count > 1;
}

void DropFile(TDropped& d, const std::string& record) {
  const std::string path = RecordText(record, "Name");
  const std::string name = UpperKey(path);
  if (path.empty() || d.kept[dropFiles].count(name)) return;
  if (!d.run.previousTrusted && !FsPathInside(path, d.target)) {
    DiagLogLine("update: left out by this version, kept (outside the target folder): " + path);
    return;
  }
  TOnDisk there = OnDisk(path);
  if (there == onDiskOther) {
    DiagLogLine("update: left out by this version, kept (not a plain file, or a link on its way): " + path);
    return;
  }
  if (there == onDiskPlain) {
    if (SharedFileStays(d, path)) {
      DiagLogLine("update: left out by this version, kept (other installations count it): " + path);
    } else if (TSysResult taken = TakeAway(d.run, path)) {
      DiagLogLine("update: left out by this version, removed: " + path);
      Remember(d.folders, FsDirPart(path));
    } else {
      DiagLogFailure("update: left out by this version, could not be removed: " + path, taken);
      return;
    }
  }
  d.gone[dropFiles].insert(name);
}

// Registry values are removed only where the earlier log is vouched for.
void DropValue(TDropped& d, const std::string& record) {
  const std::string name = ItemName(dropRegisters, record);
  if (d.kept[dropRegisters].count(name) || !d.run.previousTrusted) return;
  HKEY root;
  std::string subkey, data, type;
  const std::string value = RecordText(record, "Name");
  if (!RegSplitKey(RecordText(record, "Key"), root, subkey)) return;
  const std::string key = RegRootName(root) + "\\" + subkey;
  if (RegValueReadText(root, subkey, value, data, type)) {
    d.run.journal.Value(key, value, true, type, data);
    if (!RegValueDelete(root, subkey, value)) {
      DiagLogLine("update: left out by this version, could not be deleted: " + key + "\\" + value);
      return;
    }
    DiagLogLine("update: left out by this version, deleted: " + key + "\\" + value);
    Remember(d.keys, key);
  }
  d.gone[dropRegisters].insert(name);
}

void DropLink(TDropped& d, const std::string& record) {
  const std::string path = RecordText(record, "Name");
  const std::string name = UpperKey(path);
  if (path.empty() || d.kept[dropLinks].count(name)) return;
  if (!d.run.previousTrusted && !FsPathInside(path, d.menu)) return;
  TOnDisk there = OnDisk(path);
  if (there == onDiskOther) return;
  if (there == onDiskPlain) {
    TSysResult taken = TakeAway(d.run, path);
    if (!taken) {
      DiagLogFailure("update: left out by this version, could not be removed: " + path, taken);
      return;
    }
    DiagLogLine("update: left out by this version, removed: " + path);
    Remember(d.menuFolders, FsDirPart(path));
  }
  d.gone[dropLinks].insert(name);
}

// Subfolders (and subkeys) before their parents.
void RemoveEmptied(std::string& names, TFuncRef<void(const std::string& name)> remove) {
  TxtSortTkns(names, kLineList, tknDescending | TknCmp(0));
  TxtEnumTkns(names, kLineList, 0, [&](const std::string& name, int32_t) {
    remove(name);
    return true;
  });
}

// Each record of the earlier log's list, in log order.
void EachEarlierRecord(TDropped& d, const char* section, const char* list,
                       void (*drop)(TDropped& d, const std::string& record)) {
  for (const std::string& record : LogListRecords(d.run.previousLog, section, list)) drop(d, record);
}

// The earlier log's lists without the records of what went.
void ForgetGone(TDropped& d) {
  std::string& prev = d.run.previousLog;
  const std::string sections[] = {LogSectionName(logAdded), kLogUninstall, kLogUninstallReg};
  for (int32_t kind = 0; kind < dropKinds; ++kind) {
    if (d.gone[kind].empty()) continue;
    for (const std::string& section : sections) {
      std::string value;
      bool changed = false;
      for (const std::string& record : LogListRecords(prev, section, ListName(kind))) {
        if (d.gone[kind].count(ItemName(kind, record))) {
          changed = true;
          continue;
        }
        LogListAdd(value, record);
      }
      if (changed) TxtWriteKey(prev, section, ListName(kind), value, fmtRaw);
    }
  }
}

}  // namespace

void RemoveDroppedItems(TInstallRun& run, const std::string& runLog) {
  if (run.previousLog.empty()) return;
  TDropped d{run};
  d.target = GetVariable(run.ctx, "@T");
  d.menu = GetVariable(run.ctx, "@SMFOLDER");
  NoteKept(d, runLog);
  {
    TNativeFileSystem native;
    EachEarlierRecord(d, kLogUninstall, kListFiles, DropFile);
    RemoveEmptied(d.folders, [&](const std::string& folder) { FsRemoveEmptyDirs(folder, d.target); });
  }
  EachEarlierRecord(d, kLogUninstall, kListRegisters, DropValue);
  EachEarlierRecord(d, kLogUninstallReg, kListRegisters, DropValue);
  RemoveEmptied(d.keys, [](const std::string& key) { RegDeleteEmptyKeys(key); });
  EachEarlierRecord(d, kLogUninstall, kListLinks, DropLink);
  RemoveEmptied(d.menuFolders, [&](const std::string& folder) { FsRemoveEmptyDirs(folder, d.menu); });
  ForgetGone(d);
}

#endif
