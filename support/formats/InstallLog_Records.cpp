// InstallLog: reading records: a record's fields and the walk over a list.
#include "InstallLog.h"

// Reads records back from a log: WalkLogList fetches a list joined by kLineList, splits it there
// and hands each piece to the visitor, LogListRecords collects those pieces, and RecordText takes
// one field out of a record.
std::string RecordText(const std::string& record, const std::string& key) {
  return TxtReadKey(record, "", key, fmtRecord);
}

void WalkLogList(const std::string& log, const std::string& section, const std::string& list,
                 TLogRecordVisit visit) {
  if (!visit) return;
  TxtEnumTkns(TxtReadKey(log, section, list, fmtLogList), kLineList, 0,
              [&](const std::string& item, int32_t) { return visit(item); });
}

std::vector<std::string> LogListRecords(const std::string& log, const std::string& section,
                                        const std::string& list) {
  std::vector<std::string> records;
  WalkLogList(log, section, list, [&](const std::string& record) {
    records.push_back(record);
    // Keeps the walk going, since false would end it after the first record.
    return true;
  });
  return records;
}
