// Strut: adding records to the record lists of the install log.
#include "Strut_LogList.h"

#include "Strut.h"

void LogListAdd(std::string& listValue, const std::string& record) {
  listValue += kLogRecordStart;
  listValue += record;
}

void LogAppendRecord(std::string& log, const std::string& section, const std::string& list,
                     const std::string& record) {
  std::string value = TxtReadKey(log, section, list, fmtRaw);
  LogListAdd(value, record);
  TxtWriteKey(log, section, list, value, fmtRaw);
}
