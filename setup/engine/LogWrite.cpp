// engine: completing the install log: the merge with a previous log, the
// uninstaller's texts, and writing the file beside the old one and putting it
// in its place (the order with the fingerprint and the commit: Run.cpp).
#include <unordered_set>

#include "Engine.h"
#include "UninstallTexts.h"

#ifdef _WIN32
#include "FilesUt.h"
#include "Owned.h"
#include "PathRules.h"
#include "SysResult.h"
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

bool SeeRecord(TMergedList& m, const std::string& record) {
  m.seen.insert(UpperKey(record));
  return true;
}

bool AddUnseenRecord(TMergedList& m, const std::string& record) {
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
  WalkLogList(prev, kLogUninstall, list, [&](const std::string& r) { return SeeRecord(merged, r); });
  WalkLogList(log, kLogUninstall, list, [&](const std::string& r) { return AddUnseenRecord(merged, r); });
  TxtWriteKey(log, kLogUninstall, list, merged.value, fmtRaw);
}

void CopyUninstallTexts(TInstallRun& run) {
  std::string& log = run.log.Text();
  for (const char* key : kUninstallTextKeys) {
    std::string value = ScriptTextExpanded(run.ctx, "UNINSTALLCMD", key);
    // A key the script leaves out gets the built-in text: the uninstaller
    // needs them all.
    if (value.empty()) value = ExpandText(run.ctx, BuiltInUninstallText(key, run.ctx.textsLanguage));
    if (value.empty()) continue;
    ReplaceAllText(value, "\r\n", kRecordStart);
    TxtWriteKey(log, kLogTexts, key, value, fmtRaw);
  }
}

#ifdef _WIN32

std::string InstallLogFreshPath(const std::string& logPath) { return logPath + ".new"; }

TSysResult WriteInstallLogBeside(const std::string& fresh, const std::string& text) {
  // A run that installed nothing into the target folder still leaves its log
  // there.
  FsForceDirs(FsDirPart(fresh));
  const std::wstring path = FsWidePath(fresh);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  TOwnedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_READONLY,
                                nullptr));
  if (!file) return SysLastError();
  const std::string bytes = LogFileBytes(text);
  DWORD written = 0;
  // On the disk before the log takes its place and the run commits: a power
  // cut after the commit finds the whole log.
  return SysCheck(WriteFile(file.Get(), bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(file.Get()));
}

TSysResult PutInstallLogInPlace(const std::string& fresh, const std::string& logPath) {
  const std::wstring from = FsWidePath(fresh), to = FsWidePath(logPath);
  DWORD oldAttr = GetFileAttributesW(to.c_str());
  if (oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  TSysResult moved = SysCheck(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  if (!moved && oldAttr != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(to.c_str(), oldAttr);
  return moved;
}

#endif
