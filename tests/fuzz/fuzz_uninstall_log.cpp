// Fuzzes what the uninstaller reads from a log before it removes anything: the
// selection rows, the working and kept logs built from them and the texts.
// Every selected row must come back from the working log and every other row
// from the kept log.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PathRules.h"
#include "Removal.h"

namespace {

// The rows with the bytes dropped that the store strips from the start of a
// list value (blanks and continuation bytes), rows left empty removed, sorted:
// a list's first record loses those bytes when it is read back. Records the
// setup program writes never start so.
std::vector<std::string> Normalised(const std::vector<std::string>& rows) {
  std::vector<std::string> result;
  for (const std::string& row : rows) {
    size_t split = row.find(": ") + 2, start = split;
    while (start < row.size() && ((uint8_t)row[start] <= 0x20 || row[start] == '"')) ++start;
    if (start < row.size()) result.push_back(row.substr(0, split) + row.substr(start));
  }
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  // The first byte picks which rows stay selected (bit i of it for row i mod 8).
  uint8_t pattern = data[0];
  std::string log((const char*)data + 1, size - 1);

  std::vector<std::string> texts = SelectionRows(log);
  std::vector<TSelectionRow> rows;
  for (size_t i = 0; i < texts.size(); ++i) rows.push_back({texts[i], ((pattern >> (i % 8)) & 1) != 0});
  TUninstallState state;
  UninstallBegin(state, "C:\\x\\Instlog.lsl", log);
  RemoveSelection(rows, state);

  std::vector<std::string> selected, unselected;
  for (const TSelectionRow& row : rows) (row.selected ? selected : unselected).push_back(row.text);
  if (Normalised(SelectionRows(state.workingLog)) != Normalised(selected)) std::abort();
  if (Normalised(SelectionRows(state.keptLog)) != Normalised(unselected)) std::abort();
  if (state.everythingSelected != unselected.empty()) std::abort();

  // The rewritten log (as a partial removal writes it) lists the kept rows.
  std::string rewritten = log;
  TxtWriteKey(rewritten, kLogUninstall, "", TxtReadKey(state.keptLog, kLogUninstall, "", fmtRaw), fmtRaw);
  UninstallText(log, "DLGENDOK");
  UninstallTestFlag(log);
  // A whole log ends its lines in CR LF and names its install folder.
  if (UninstallLogIntact(log) && (log.size() < 2 || log.compare(log.size() - 2, 2, "\r\n") != 0 ||
                                  UninstallFolder(log).empty()))
    std::abort();
  // A path inside a folder, once canonical, is longer than the folder and goes
  // on with '\'.
  const std::string folder = UninstallFolder(log);
  for (const std::string& row : texts) {
    std::string path = RecordText(row.substr(row.find(": ") + 2), "Name");
    if (FsPathInside(path, folder, strictlyInside) &&
        (FsCanonicalPath(path).size() <= FsCanonicalPath(folder).size() ||
         (FsCanonicalPath(folder).back() != '\\' &&
          FsCanonicalPath(path)[FsCanonicalPath(folder).size()] != '\\')))
      std::abort();
  }
  return 0;
}
