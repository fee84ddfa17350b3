// InstallLog: the names of the log's sections and lists and the list format.
#include "InstallLog.h"

namespace {

// In the order of the log section indices: LogSectionName looks names up by position.
const char* const kSectionNames[logSectionCount] = {
    "ADDED", "UPDATED", "SKIPPED", "CORRUPTED", "OLD", "UNINSTALL", "UNINSTALLREG",
};

}  // namespace

std::string LogSectionName(int32_t index) {
  // The check keeps an index such as -1 or 7 from reading outside the table.
  return (index >= 0 && index < logSectionCount) ? kSectionNames[index] : std::string();
}

const char* const kLogUninstall = kSectionNames[logUninstall];
const char* const kLogUninstallReg = kSectionNames[logUninstallReg];
const char* const kLogTexts = "UNINSTALLCMD";
const char* const kListFiles = "Files";
const char* const kListLinks = "Links";
const char* const kListRegisters = "Registers";

// The CR LF join must match kLineList below, since WalkLogList splits with that text what this
// format joins.
const TTxtKeyFmt fmtLogList = {0x5B, 0x5D, 0x3D, 0x22, {0x0D, 0x0A}, {0x0D, 0x0A},
                               keyContinue | keyStripLead};
const char* const kLineList = "\r\n";
