// Uuninst: reading the install log (uninstaller texts and flags, the install
// folder, record fields and record lists) and appending records to it.
#include "RegUt.h"
#include "Uuninst.h"

const char* const kLogUninstall = "UNINSTALL";
const char* const kLogUninstallReg = "UNINSTALLREG";
const char* const kLogTexts = "UNINSTALLCMD";
const char* const kListFiles = "Files";
const char* const kListLinks = "Links";
const char* const kListRegisters = "Registers";

const TTxtKeyFmt fmtLogList = {0x5B, 0x5D, 0x3D, 0x22, {0x0D, 0x0A}, {0x0D, 0x0A},
                               keyContinue | keyStripLead};
const char* const kLineList = "\r\n";

std::string UninstallText(const std::string& fullLog, const std::string& key) {
  std::string text = TxtReadKey(fullLog, kLogTexts, key, fmtText);
  TxtUnescape(text, 0, -1, escCrLf, '|');
  return text;
}

std::string UninstallReplace(std::string text, const std::string& holder, const std::string& value) {
  // An empty holder matches at every position, so the loop would never end.
  if (holder.empty()) return text;
  // The search resumes behind the inserted value, so a value containing the holder is not expanded
  // again: "%s" replaced by "a%s" gives "a%s" and stops.
  for (size_t at = text.find(holder); at != std::string::npos; at = text.find(holder, at + value.size()))
    text.replace(at, holder.size(), value);
  return text;
}

int32_t UninstallInt(const std::string& fullLog, const std::string& key) {
  int32_t value = 0;
  RegTextToInt(TxtReadKey(fullLog, kLogTexts, key, fmtText), value);
  return value;
}

// With any nonzero value PerformUninstall removes nothing but still shows the closing message.
bool UninstallTestFlag(const std::string& fullLog) { return UninstallInt(fullLog, "OnTest") != 0; }

// PerformUninstall takes this folder only from a trusted log, else the one the log lies in.
std::string UninstallFolder(const std::string& fullLog) {
  return TxtReadKey(fullLog, "", "Path", fmtRaw);
}

std::string RecordField(const std::string& record, const std::string& field) {
  return TxtReadKey(record, "", field, fmtRecord);
}

namespace {

struct TWalk {
  TLogRecordProc handler;
  void* context;
};

bool WalkItem(const std::string& item, int32_t, void* context) {
  TWalk& walk = *(TWalk*)context;
  return walk.handler(item, walk.context);
}

}  // namespace

void WalkLogList(const std::string& log, const std::string& section, const std::string& list,
                 TLogRecordProc handler, void* context) {
  if (!handler) return;
  TWalk walk = {handler, context};
  TxtEnumTkns(TxtReadKey(log, section, list, fmtLogList), kLineList, 0, &walk, WalkItem);
}
