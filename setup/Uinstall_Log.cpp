// Uinstall: the install log being built: appends in place, the text on demand.
#include "Uinstall_Engine.h"

namespace {

// Indexed by section number, so the order here must follow the section constants.
const char* const kSectionNames[logSectionCount] = {
    "ADDED", "UPDATED", "SKIPPED", "CORRUPTED", "OLD", "UNINSTALL", "UNINSTALLREG",
};

}  // namespace

std::string LogSectionName(int32_t index) {
  return (index >= 0 && index < logSectionCount) ? kSectionNames[index] : std::string();
}

void TInstallLog::Start(const std::string& header) {
  text_ = header;
  lists_.Clear();
}

// A section outside the table has an empty name, and its record is dropped without a sign.
void TInstallLog::Append(int32_t section, const std::string& list, const std::string& record) {
  std::string sectionName = LogSectionName(section);
  if (!sectionName.empty()) lists_.Add(text_, sectionName, list, record);
}

// Callers get the log's own text, not a copy: what MergePreviousList writes through this reference
// stays in the log.
std::string& TInstallLog::Text() {
  lists_.WriteInto(text_);
  return text_;
}
