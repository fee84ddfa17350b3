// engine: the earlier installation's files and whether they are unchanged.
#include "EarlierFiles.h"

#ifdef _WIN32

#include "FilesUt.h"
#include "InstallMode.h"
#include "Sha256.h"
#include "TimeUt.h"

void ReadEarlierFiles(TInstallRun& run) {
  // Needed because emplace never overwrites: entries left from a former call would win over the
  // present log's.
  run.earlierFiles.clear();
  for (int32_t section : {logAdded, logUpdated})
    for (const std::string& record : LogListRecords(run.previousLog, LogSectionName(section), kListFiles)) {
      std::string name = RecordText(record, "Name");
      // A name in both sections keeps its logAdded record, since that section is read first.
      if (!name.empty()) run.earlierFiles.emplace(UpperKey(name), record);
    }
}

bool EarlierFileUnchanged(const TInstallRun& run, const std::string& name, const std::string& path) {
  auto found = run.earlierFiles.find(UpperKey(name));
  if (found == run.earlierFiles.end()) return false;
  const std::string& record = found->second;
  std::string digest = RecordText(record, "Digest");
  // A recorded digest decides alone: after a mismatch the time is not tried, even if it would
  // match.
  if (!digest.empty()) {
    TNativeFileSystem native;
    return Sha256Hex(FsReadAll(path, fsModeRead)) == digest;
  }
  std::string time = RecordText(record, "Time");
  FILETIME local;
  // The order matters: local is uninitialized until FsGetTime succeeds.
  return !time.empty() && FsGetTime(path, local) && TimeFileText(local) == time;
}

#endif
