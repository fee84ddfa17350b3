// InstallLog: adding records to the log's record lists.
#include "InstallLog.h"

// Builds a list's stored value by putting kLogRecordStart before each record. LogAppendRecord does
// this directly in the log text and rewrites the whole value each time, while TLogLists gathers
// values and leaves the text untouched until WriteInto.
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

void TLogLists::Add(const std::string& text, const std::string& section, const std::string& list,
                    const std::string& record) {
  TList* entry = nullptr;
  for (TList& l : lists_)
    if (l.section == section && l.name == list) entry = &l;
  if (!entry) {
    // Only a list's first append reads the text; later ones extend the value held here, which
    // WriteInto then writes over whatever the list holds.
    lists_.push_back(TList{section, list, TxtReadKey(text, section, list, fmtRaw)});
    entry = &lists_.back();
  }
  LogListAdd(entry->value, record);
}

void TLogLists::WriteInto(std::string& text) {
  for (const TList& l : lists_) TxtWriteKey(text, l.section, l.name, l.value, fmtRaw);
  lists_.clear();
}
