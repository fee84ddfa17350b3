// engine: completing the install log: the merge with a previous log, the
// uninstaller's texts, and writing the file.
#include <unordered_set>

#include "Engine.h"
#include "UninstallTexts.h"

#ifdef _WIN32
#include "FilesUt.h"
#endif

namespace {

const std::string kRecordStart(kLogRecordStart);

const char* const kUninstallTextKeys[] = {
    "CustomUninstall", "Title",      "PAGE1",      "PAGE2",       "PAGE3",      "DLGCANCEL",
    "DLGSTART",        "DLGDLLREMOVE", "DLGENDOK", "DLGENDOKNC",  "UNBTNPREV",  "UNBTNNEXT",
    "UNBTNCANC",       "UNBTNSTART", "UNBTNAUTO",  "UNBTNCUSTOM", "UNBTNSELALL",
};

// A removal list being merged: the earlier log's list followed by every
// record of the new one that is not yet in it (ASCII case ignored), each
// once. A set of the records seen keeps this linear in the number of records.
struct TMergedList {
  std::string value;
  std::unordered_set<std::string> seen;
};

bool SeeRecord(const std::string& record, void* context) {
  ((TMergedList*)context)->seen.insert(UpperKey(record));
  return true;
}

bool AddUnseenRecord(const std::string& record, void* context) {
  TMergedList& m = *(TMergedList*)context;
  if (m.seen.insert(UpperKey(record)).second) LogListAdd(m.value, record);
  return true;
}

}  // namespace

void ReplaceAllText(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

void MergePreviousList(TInstallRun& run, const std::string& list) {
  std::string& log = run.log.Text();
  const std::string& prev = run.previousLog;
  std::string old = TxtReadKey(prev, LogSectionName(logAdded), list, fmtRaw);
  if (!old.empty()) {
    std::string date = TxtReadKey(prev, "", kLogDate, fmtText);
    std::string time = TxtReadKey(prev, "", kLogTime, fmtText);
    LogAppendRecord(log, LogSectionName(logAdded), list,
                    "List of the items previously installed at " + date + " " + time + " :" + old);
  }
  TMergedList merged;
  merged.value = TxtReadKey(prev, kLogUninstall, list, fmtRaw);
  if (merged.value.empty()) return;
  WalkLogList(prev, kLogUninstall, list, SeeRecord, &merged);
  WalkLogList(log, kLogUninstall, list, AddUnseenRecord, &merged);
  TxtWriteKey(log, kLogUninstall, list, merged.value, fmtRaw);
}

void CopyUninstallTexts(TInstallRun& run) {
  std::string& log = run.log.Text();
  for (const char* key : kUninstallTextKeys) {
    std::string value = ScriptTextExpanded(run.ctx, "UNINSTALLCMD", key);
    // A key the script leaves out gets the built-in text: the uninstaller
    // needs them all.
    if (value.empty()) value = ExpandText(run.ctx, BuiltInUninstallText(key, run.ctx.suffix));
    if (value.empty()) continue;
    ReplaceAllText(value, "\r\n", kRecordStart);
    TxtWriteKey(log, kLogTexts, key, value, fmtRaw);
  }
}

#ifdef _WIN32

TSysResult WriteInstallLog(const std::string& logPath, const std::string& text) {
  // The new log is written beside the old one and takes its place only when
  // it is complete, so a failed write never costs the old log.
  const std::string fresh = logPath + ".new";
  // A run that installed nothing into the target folder still leaves its log
  // there.
  FsForceDirs(FsDirPart(logPath));
  FsDelete(fresh);
  if (!FsWriteAll(fresh, text, fsModeReadWriteRO)) {
    TSysResult failed = SysLastError();
    FsDelete(fresh);
    return failed;
  }
  DWORD oldAttr = GetFileAttributesA(logPath.c_str());
  if (oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(logPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExA(fresh.c_str(), logPath.c_str(), MOVEFILE_REPLACE_EXISTING)) return SysOk();
  TSysResult failed = SysLastError();
  if (oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(logPath.c_str(), oldAttr);
  FsDelete(fresh);
  return failed;
}

#endif
