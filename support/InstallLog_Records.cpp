// InstallLog: reading records: a record's fields and the walk over a list.
#include "InstallLog.h"

std::string RecordText(const std::string& record, const std::string& key) {
  // A record is itself parsed as key text, with no section named.
  return TxtReadKey(record, "", key, fmtRecord);
}

namespace {

bool CollectRecord(const std::string& record, void* context) {
  ((std::vector<std::string>*)context)->push_back(record);
  // True for each record, so the whole list is gathered.
  return true;
}

}  // namespace

void WalkLogList(const std::string& log, const std::string& section, const std::string& list,
                 TLogRecordProc handler, void* context) {
  if (!handler) return;
  TxtEnumTkns(TxtReadKey(log, section, list, fmtLogList), kLineList, 0,
              [&](const std::string& item, int32_t) { return handler(item, context); });
}

std::vector<std::string> LogListRecords(const std::string& log, const std::string& section,
                                        const std::string& list) {
  std::vector<std::string> records;
  WalkLogList(log, section, list, CollectRecord, &records);
  return records;
}
