// Uinstall: completing the install log: the merge with a previous log, the
// uninstaller's texts, and writing the file.
#include <unordered_set>

#include "Strut_LogList.h"
#include "Uinstall_Engine.h"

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

// Calls proc for each record of a stored list (the texts between the
// occurrences of CR LF 0x22), empty ones skipped.
template <typename Proc>
void EachStoredRecord(const std::string& list, Proc proc) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find(kRecordStart, pos);
    if (end == std::string::npos) end = list.size();
    if (end > pos) proc(list.substr(pos, end - pos));
    pos = end + kRecordStart.size();
  }
}

// old followed by every record of added that is not yet in it (ASCII case
// ignored), each once. A set of the records seen keeps this linear in the
// number of records.
std::string MergeRemovalList(const std::string& old, const std::string& added) {
  std::string merged = old;
  std::unordered_set<std::string> seen;
  EachStoredRecord(old, [&](const std::string& r) { seen.insert(UpperKey(r)); });
  EachStoredRecord(added, [&](const std::string& r) {
    if (seen.insert(UpperKey(r)).second) LogListAdd(merged, r);
  });
  return merged;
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
  std::string old = TxtReadKey(prev, "ADDED", list, fmtRaw);
  if (!old.empty()) {
    std::string date = TxtReadKey(prev, "", "Date", fmtText);
    std::string time = TxtReadKey(prev, "", "Time", fmtText);
    LogAppendRecord(log, "ADDED", list,
                    "List of the items previously installed at " + date + " " + time + " :" + old);
  }
  old = TxtReadKey(prev, "UNINSTALL", list, fmtRaw);
  if (!old.empty())
    TxtWriteKey(log, "UNINSTALL", list,
                MergeRemovalList(old, TxtReadKey(log, "UNINSTALL", list, fmtRaw)), fmtRaw);
}

void CopyUninstallTexts(TInstallRun& run) {
  std::string& log = run.log.Text();
  for (const char* key : kUninstallTextKeys) {
    std::string value = ScriptTextExpanded(run.ctx, "UNINSTALLCMD", key);
    if (value.empty()) continue;
    ReplaceAllText(value, "\r\n", kRecordStart);
    TxtWriteKey(log, "UNINSTALLCMD", key, value, fmtRaw);
  }
}

#ifdef _WIN32

bool WriteInstallLog(const std::string& logPath, const std::string& text) {
  // The new log is written beside the old one and takes its place only when
  // it is complete, so a failed write never costs the old log.
  const std::string fresh = logPath + ".new";
  // A run that installed nothing into the target folder still leaves its log
  // there.
  FsForceDirs(FsDirPart(logPath));
  FsDelete(fresh);
  if (!FsWriteAll(fresh, text, fsModeReadWriteRO)) {
    FsDelete(fresh);
    return false;
  }
  DWORD oldAttr = GetFileAttributesA(logPath.c_str());
  if (oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(logPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExA(fresh.c_str(), logPath.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  if (oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(logPath.c_str(), oldAttr);
  FsDelete(fresh);
  return false;
}

#endif
