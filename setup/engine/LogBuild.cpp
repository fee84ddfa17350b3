// engine: the install log being built: appends in place, the text on demand.
#include "Engine.h"

void TInstallLog::Start(const std::string& header) {
  text_ = header;
  lists_.Clear();
}

void TInstallLog::Append(int32_t section, const std::string& list, const std::string& record) {
  std::string sectionName = LogSectionName(section);
  if (!sectionName.empty()) lists_.Add(text_, sectionName, list, record);
}

std::string& TInstallLog::Text() {
  lists_.WriteInto(text_);
  return text_;
}
