// Uuninst: the uninstaller's texts and flags in the install log and the install
// folder.
#include "RegUt.h"
#include "Removal.h"

std::string UninstallText(const std::string& fullLog, const std::string& key) {
  std::string text = TxtReadKey(fullLog, kLogTexts, key, fmtText);
  TxtUnescape(text, 0, -1, escCrLf, '|');
  return text;
}

std::string UninstallReplace(std::string text, const std::string& holder, const std::string& value) {
  // An empty holder is found at every position, so the loop below would never end.
  if (holder.empty()) return text;
  // The search resumes behind the inserted value: "%s" replaced by "a%s" gives "a%s" once, not an
  // endless growth.
  for (size_t at = text.find(holder); at != std::string::npos; at = text.find(holder, at + value.size()))
    text.replace(at, holder.size(), value);
  return text;
}

int32_t UninstallInt(const std::string& fullLog, const std::string& key) {
  int32_t value = 0;
  RegTextToInt(TxtReadKey(fullLog, kLogTexts, key, fmtText), value);
  return value;
}

// Any number but 0 sets the flag, a negative one too.
bool UninstallTestFlag(const std::string& fullLog) { return UninstallInt(fullLog, "OnTest") != 0; }

std::string UninstallFolder(const std::string& fullLog) {
  return LogHeaderValue(fullLog, kLogPath);
}

// When this is empty, NotesReleases answers false and no lowered counts are noted.
std::string UninstallKeyName(const std::string& fullLog) {
  return LogHeaderValue(fullLog, kLogUninstallKey);
}

