// Uuninst: the rows of the selection page and the working and kept logs built
// from their selection.
#include "Removal.h"

namespace {

// The row prefixes and the lists of "UNINSTALL" they stand for, in row order.
const struct {
  const char* prefix;
  const char* list;
} kRowKinds[] = {
    {"FILE", kListFiles},
    {"SHORTCUT", kListLinks},
    {"REGISTER", kListRegisters},
};

const char kRowSeparator[] = ": ";

// The list that a row prefix stands for; null for any other prefix.
const char* ListOfPrefix(const std::string& prefix) {
  for (const auto& kind : kRowKinds)
    if (prefix == kind.prefix) return kind.list;
  return nullptr;
}

}  // namespace

void UninstallBegin(TUninstallState& state, const std::string& logPath, const std::string& fullLog) {
  state = TUninstallState();
  state.logPath = logPath;
  state.fullLog = fullLog;
  SelectEverything(state);
}

void SelectEverything(TUninstallState& state) {
  state.workingLog = state.fullLog;
  state.keptLog.clear();
  state.everythingSelected = true;
}

std::vector<std::string> SelectionRows(const std::string& fullLog) {
  std::vector<std::string> rows;
  for (const auto& kind : kRowKinds)
    for (const std::string& record : LogListRecords(fullLog, kLogUninstall, kind.list))
      rows.push_back(std::string(kind.prefix) + kRowSeparator + record);
  return rows;
}

void RemoveSelection(const std::vector<TSelectionRow>& rows, TUninstallState& state) {
  state.workingLog.clear();
  state.keptLog.clear();
  // Each list is gathered whole and written once: appending to the log text
  // record by record would rewrite the whole list for every record
  // (thousands of files).
  TLogLists working, kept;
  for (const TSelectionRow& row : rows) {
    size_t split = row.text.find(kRowSeparator);
    if (split == std::string::npos) continue;
    const char* list = ListOfPrefix(row.text.substr(0, split));
    if (!list) continue;
    std::string record = row.text.substr(split + sizeof kRowSeparator - 1);
    if (row.selected)
      working.Add(state.workingLog, kLogUninstall, list, record);
    else
      kept.Add(state.keptLog, kLogUninstall, list, record);
  }
  working.WriteInto(state.workingLog);
  kept.WriteInto(state.keptLog);
  state.everythingSelected = state.keptLog.empty();
}
