// InstallLog: the names of the log's sections and lists and the list format.
#include "InstallLog.h"

namespace {

// Supplies the names by which the log's sections, lists and header keys are addressed, and the
// format that reads a record list. The entries here stand in the order of TLogSection, whose
// values index them.
const char* const kSectionNames[logSectionCount] = {
    "ADDED", "UPDATED", "SKIPPED", "CORRUPTED", "OLD", "UNINSTALL", "UNINSTALLREG",
};

}  // namespace

std::string LogSectionName(int32_t index) {
  // logNone (-1) and logSectionCount (7) both fall outside the table and give an empty name.
  return (index >= 0 && index < logSectionCount) ? kSectionNames[index] : std::string();
}

const char* const kLogHeaderKeys[logHeaderKeyCount] = {
    "Signature", "Language", "Product", "ProductId", "Date", "Time", "Path", "Start", "Groups", "Uninstall",
};
// These names take their table entries by number, so a key inserted into kLogHeaderKeys shifts the
// ones after it.
const char* const kLogSignature = kLogHeaderKeys[0];
const char* const kLogLanguage = kLogHeaderKeys[1];
const char* const kLogProduct = kLogHeaderKeys[2];
const char* const kLogProductId = kLogHeaderKeys[3];
const char* const kLogDate = kLogHeaderKeys[4];
const char* const kLogTime = kLogHeaderKeys[5];
const char* const kLogPath = kLogHeaderKeys[6];
const char* const kLogStart = kLogHeaderKeys[7];
const char* const kLogGroups = kLogHeaderKeys[8];
const char* const kLogUninstallKey = kLogHeaderKeys[9];
// Stands outside kLogHeaderKeys because a log may lack it, while the keys of that table are
// required.
const char* const kLogVersion = "Version";

std::string LogHeaderValue(const std::string& log, const char* key) {
  return TxtReadKey(log, "", key, fmtRaw);
}

const char* const kLogUninstall = kSectionNames[logUninstall];
const char* const kLogUninstallReg = kSectionNames[logUninstallReg];
const char* const kLogTexts = "UNINSTALLCMD";
const char* const kListFiles = "Files";
const char* const kListLinks = "Links";
const char* const kListRegisters = "Registers";

const TTxtKeyFmt fmtLogList = {0x5B, 0x5D, 0x3D, 0x22, {0x0D, 0x0A}, {0x0D, 0x0A},
                               keyContinue | keyStripLead};
// WalkLogList splits at these bytes what fmtLogList has joined, so the two must stay equal.
const char* const kLineList = "\r\n";
