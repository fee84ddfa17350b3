// InstallLog: the format of the install log "Instlog.lsl", the contract
// between the setup program (which builds and writes it, merges it with an
// earlier log and rolls a stopped run back from it) and the uninstaller
// (which reads it, selects from it and writes it back after a partial
// removal). Both programs name its parts and walk its records only through
// this header.
//
// The log is a section/key text. Its status sections ("ADDED", "UPDATED",
// "SKIPPED", "CORRUPTED", "OLD") and removal sections ("UNINSTALL",
// "UNINSTALLREG") hold record lists under the keys "Files", "Registers" and
// "Links": the key's value goes on over continuation lines, each CR LF, the
// byte 0x22 and one record value (Record.h, fields joined by kTxtFieldEnd). "UNINSTALLCMD" holds the
// uninstaller's texts; the header keys before the first section (below)
// hold the log's format, the product, the run's date and time, the install
// folder, the groups and the registration's name, and, closing the header,
// the install mode's lines (InstallMode.h).
//
//   InstallLog_Names.cpp    section and list names, the list format
//   InstallLog_Records.cpp  reading records: fields, walking a list
//   InstallLog_Lists.cpp    adding records: one at a time or gathered
//   InstallLog_File.cpp     the file's form: UTF-8 behind its mark, or Windows-1252
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FuncRef.h"
#include "Record.h"
#include "Strut.h"

// ---- the file's form --------------------------------------------------------
//
// Inside the programs the log is a UTF-8 text. Its file is that text behind
// the UTF-8 byte-order mark EF BB BF, the marker that tells it from every log
// written before, which is Windows-1252 without one (the older "QV10" form
// included). Every program writes the log and reads it only through these.

// The file's bytes for a log text.
std::string LogFileBytes(const std::string& text);
// The log text of a file's bytes: behind the mark as it is, else read as
// Windows-1252.
std::string LogFileText(const std::string& bytes);

// ---- names ----------------------------------------------------------------

// Status and removal sections, by index.
enum TLogSection : int32_t {
  logNone = -1,  // no section (an item without a removal record)
  logAdded = 0,
  logUpdated = 1,
  logSkipped = 2,
  logCorrupted = 3,
  logOld = 4,
  logUninstall = 5,
  logUninstallReg = 6,
  logSectionCount = 7,
};

// The section name of an index ("ADDED" ... "UNINSTALLREG"); empty when none.
std::string LogSectionName(int32_t index);

extern const char* const kLogUninstall;     // "UNINSTALL"
extern const char* const kLogUninstallReg;  // "UNINSTALLREG"
extern const char* const kLogTexts;         // "UNINSTALLCMD"
extern const char* const kListFiles;        // "Files"
extern const char* const kListLinks;        // "Links"
extern const char* const kListRegisters;    // "Registers"

// The header's keys, one line each before the first section, in the order
// the setup program writes them; a log the uninstaller trusts has them all.
enum : int32_t { logHeaderKeyCount = 10 };
extern const char* const kLogHeaderKeys[logHeaderKeyCount];
extern const char* const kLogSignature;     // "Signature": the format, "QV10C" (older logs "QV10")
extern const char* const kLogLanguage;      // "Language": the run's language code
extern const char* const kLogProduct;       // "Product"
extern const char* const kLogProductId;     // "ProductId"
extern const char* const kLogDate;          // "Date" of the run
extern const char* const kLogTime;          // "Time" of the run
extern const char* const kLogPath;          // "Path": the install folder
extern const char* const kLogStart;         // "Start": the shortcuts' folder below the programs
extern const char* const kLogGroups;        // "Groups": the groups installed
extern const char* const kLogUninstallKey;  // "Uninstall": the registration's key name
// Optional: the product's [GLOBAL] "Version", last in the header, written
// only when the script names one.
extern const char* const kLogVersion;  // "Version"
// A header key's value as stored (fmtRaw); empty when it is missing.
std::string LogHeaderValue(const std::string& log, const char* key);

// What stands before each record of a stored list.
const char kLogRecordStart[] = "\r\n\x22";

// Reads a list key of the log with its records joined by CR LF (as fmtList
// reads it, but with a join that no record can hold: records are single lines,
// while the kTxtItemEnd of fmtList may stand in a file name).
extern const TTxtKeyFmt fmtLogList;
// The join of fmtLogList; also a safe separator for lists of remembered
// names, for the same reason.
extern const char* const kLineList;

// ---- reading records --------------------------------------------------------

// Called with each record of a list; false stops the walk.
typedef TFuncRef<bool(const std::string& record)> TLogRecordVisit;
// Walks the records of list `list` in section `section`, in log order, empty
// items skipped.
void WalkLogList(const std::string& log, const std::string& section, const std::string& list,
                 TLogRecordVisit visit);
// The records of a list, in log order (empty items skipped).
std::vector<std::string> LogListRecords(const std::string& log, const std::string& section,
                                        const std::string& list);

// ---- adding records -----------------------------------------------------------

// Adds record at the end of a stored list value.
void LogListAdd(std::string& listValue, const std::string& record);

// Appends record under list `list` of section `section`: the list's stored
// value, CR LF, the byte 0x22 and the record.
void LogAppendRecord(std::string& log, const std::string& section, const std::string& list,
                     const std::string& record);

// Record lists gathered in memory and written into a log text at once:
// appending to the text record by record would rewrite a whole list for
// every record.
class TLogLists {
 public:
  // Appends record to list `list` of section `section`; a list that text
  // already holds goes on from its value there.
  void Add(const std::string& text, const std::string& section, const std::string& list,
           const std::string& record);
  // Writes every gathered list into text, each where its first append would
  // have put it (lists in the order of their first appends, sections in the
  // order of their first lists, each new one at the end), and forgets them.
  void WriteInto(std::string& text);
  void Clear() { lists_.clear(); }

 private:
  struct TList {
    std::string section;
    std::string name;
    std::string value;
  };
  std::vector<TList> lists_;  // in the order of their first append
};
