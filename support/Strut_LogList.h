// Record lists of the install log: a key of a section/key text whose value
// holds one record per continuation line, each record preceded by CR LF and
// the byte 0x22. The setup program builds such lists, the uninstaller
// rewrites them; both add records through these functions.
#pragma once
#include <string>

// What stands before each record of a stored list.
const char kLogRecordStart[] = "\r\n\x22";

// Adds record at the end of a stored list value.
void LogListAdd(std::string& listValue, const std::string& record);

// Appends record under list `list` of section `section`: the list's stored
// value, CR LF, the byte 0x22 and the record.
void LogAppendRecord(std::string& log, const std::string& section, const std::string& list,
                     const std::string& record);
