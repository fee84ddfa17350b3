// Record lists of the install log: a key of a section/key text whose value
// holds one record per continuation line, each record preceded by CR LF and
// the byte 0x22. The setup program builds such lists, the uninstaller
// rewrites them; both add records through these functions.
#pragma once
#include <string>
#include <vector>

// What stands before each record of a stored list.
const char kLogRecordStart[] = "\r\n\x22";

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
