// Uinstall: the install log being built: appends in place, the text on demand.
#include "Uinstall_Engine.h"

#include "Strut_LogList.h"

namespace {

const char* const kSectionNames[logSectionCount] = {
    "ADDED", "UPDATED", "SKIPPED", "CORRUPTED", "OLD", "UNINSTALL", "UNINSTALLREG",
};

}  // namespace

std::string LogSectionName(int32_t index) {
  return (index >= 0 && index < logSectionCount) ? kSectionNames[index] : std::string();
}

void TInstallLog::Start(const std::string& header) {
  text_ = header;
  lists_.clear();
}

void TInstallLog::Append(int32_t section, const std::string& list, const std::string& record) {
  std::string sectionName = LogSectionName(section);
  if (sectionName.empty()) return;
  TList* entry = nullptr;
  for (TList& l : lists_)
    if (l.section == section && l.name == list) entry = &l;
  if (!entry) {
    // A list that is already in the text goes on from its value there.
    lists_.push_back(TList{section, list, TxtReadKey(text_, sectionName, list, fmtRaw)});
    entry = &lists_.back();
  }
  LogListAdd(entry->value, record);
}

std::string& TInstallLog::Text() {
  // Each list is written where its first append would have put it: lists in
  // the order of their first appends, sections in the order of their first
  // lists, each new one at the end.
  for (const TList& l : lists_) TxtWriteKey(text_, LogSectionName(l.section), l.name, l.value, fmtRaw);
  lists_.clear();
  return text_;
}
