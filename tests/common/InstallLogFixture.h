// Install logs written by hand in the setup program's layout: ten header
// lines, sections each after an empty line, list keys with one record per
// line behind the byte 0x22, record fields joined by U+00F7 twice (UTF-8), every line
// ended by CR LF. Used to feed the uninstaller's engine in tests.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace logfx {

const std::string kFieldJoin = "\xC3\xB7\xC3\xB7";

// 'Name=C:\a' 0xF7 0xF7 'Time=x' from {{"Name", "C:\a"}, {"Time", "x"}}.
inline std::string Rec(std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::string record;
  for (const auto& field : fields) {
    if (!record.empty()) record += kFieldJoin;
    record += std::string(field.first) + "=" + field.second;
  }
  return record;
}

inline std::string FileRec(const std::string& path) { return Rec({{"Name", path}}); }
inline std::string RegRec(const std::string& key, const std::string& name) {
  return Rec({{"Key", key}, {"Name", name}});
}

// The header as the setup program writes it.
inline std::string Header(const std::string& installFolder, const std::string& uninstallKey = "QvTest") {
  return "Signature=QV10C\r\nLanguage=^EN\r\nProduct=Removal Test\r\nProductId=RT1\r\n"
         "Date=12/31/00\r\nTime=5:33:24 PM\r\nPath=" + installFolder +
         "\r\nStart=Removal Test\r\nGroups=BASE\r\nUninstall=" + uninstallKey + "\r\n";
}

struct List {
  std::string name;                  // "Files", "Registers", "Links"
  std::vector<std::string> records;  // empty: the list is not written
};

// One section: an empty line, the header, then each non-empty list.
inline std::string Section(const std::string& name, const std::vector<List>& lists) {
  std::string text = "\r\n[" + name + "]\r\n";
  for (const List& list : lists) {
    if (list.records.empty()) continue;
    text += list.name + "=\r\n";
    for (const std::string& record : list.records) text += "\"" + record + "\r\n";
  }
  return text;
}

// The uninstaller's texts; a value of several lines goes on over lines
// starting with 0x22.
inline std::string Texts(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string text = "\r\n[UNINSTALLCMD]\r\n";
  for (const auto& key : keys) {
    std::string value = key.second;
    for (size_t at = value.find("\r\n"); at != std::string::npos; at = value.find("\r\n", at + 3))
      value.insert(at + 2, "\"");
    text += key.first + "=" + value + "\r\n";
  }
  return text;
}

// The texts the engine shows, then any further keys.
inline std::string StandardTexts(std::vector<std::pair<std::string, std::string>> more = {}) {
  std::vector<std::pair<std::string, std::string>> keys = {
      {"CustomUninstall", "1"},
      {"Title", "Uninstall Removal Test"},
      {"DLGDLLREMOVE", "No program uses %FILE% any more. Remove %FILE%?"},
      {"DLGENDOK", "Removal Test was removed."},
      {"DLGENDOKNC", "Some items were kept."}};
  keys.insert(keys.end(), more.begin(), more.end());
  return Texts(keys);
}

}  // namespace logfx
