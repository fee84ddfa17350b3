// mkpackage: the written script as sections, keys and list records, each with
// the line it stands on, read the way the setup program reads the script.
#include "Check.h"

#include "Strut.h"

namespace {

const std::string kLineEnd = "\r\n";
const std::string kFieldEnd = kTxtFieldEnd;
const std::string kItemEnd = kTxtItemEnd;

size_t FirstByte(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && (uint8_t)line[n] <= 0x20) ++n;
  return n;
}

// The items of a list line split at kTxtItemEnd, empty ones left out.
void AddItems(const std::string& items, int line, std::vector<TPkgRecord>& records) {
  size_t at = 0;
  for (;;) {
    size_t end = items.find(kItemEnd, at);
    std::string item = items.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!item.empty()) records.push_back(TPkgRecord{item, line});
    if (end == std::string::npos) return;
    at = end + kItemEnd.size();
  }
}

struct TModelReader {
  TPkgScriptModel model;
  bool open = false;  // the last key of the last section takes continuation lines

  TPkgSection& Current() {
    if (model.sections.empty()) model.sections.push_back(TPkgSection{"", 0, {}});
    return model.sections.back();
  }

  void Line(const TPkgLine& l) {
    size_t first = FirstByte(l.text);
    if (first == l.text.size()) {  // a blank line ends a continued value
      open = false;
      return;
    }
    char c = l.text[first];
    if (c == ';') return;
    if (c == '"' && open) {
      Current().keys.back().continued.push_back(l);
      return;
    }
    open = false;
    size_t close = l.text.find(']', first);
    if (c == '[' && close != std::string::npos) {
      model.sections.push_back(TPkgSection{l.text.substr(first + 1, close - first - 1), l.number, {}});
      return;
    }
    size_t eq = l.text.find('=', first);
    if (c == '"' || c == '[' || eq == std::string::npos) {
      model.strays.push_back(l);
      return;
    }
    Current().keys.push_back(TPkgKey{l.text.substr(first, eq - first), l.text.substr(eq + 1), {}, l.number});
    open = true;
  }
};

bool SameName(const std::string& a, const std::string& b) { return TxtSame(a, b, 0); }

}  // namespace

bool PkgIsComment(const std::string& line) {
  size_t first = FirstByte(line);
  return first < line.size() && line[first] == ';';
}

std::vector<TPkgLine> PkgSplitLines(const std::string& script) {
  std::vector<TPkgLine> lines;
  size_t at = 0;
  for (int number = 1;; ++number) {
    size_t end = script.find(kLineEnd, at);
    lines.push_back(TPkgLine{script.substr(at, end == std::string::npos ? std::string::npos : end - at), number});
    if (end == std::string::npos) break;
    at = end + kLineEnd.size();
  }
  return lines;
}

TPkgScriptModel PkgReadModel(const std::vector<TPkgLine>& lines) {
  TModelReader r;
  for (const TPkgLine& l : lines) r.Line(l);
  return r.model;
}

const TPkgSection* PkgFindSection(const TPkgScriptModel& m, const std::string& name) {
  for (const TPkgSection& s : m.sections)
    if (s.line > 0 && SameName(s.name, name)) return &s;
  return nullptr;
}

const TPkgKey* PkgFindKey(const TPkgSection* s, const std::string& name) {
  if (!s) return nullptr;
  for (const TPkgKey& k : s->keys)
    if (SameName(k.name, name)) return &k;
  return nullptr;
}

std::vector<TPkgRecord> PkgListRecords(const TPkgKey& key) {
  std::vector<TPkgRecord> records;
  // The setup program strips the blanks and quotes at the start of the value,
  // line ends included: until the first record, every quote goes.
  bool started = false;
  auto line = [&](const std::string& text, size_t lead, int number) {
    if (!started)
      while (lead < text.size() && ((uint8_t)text[lead] <= 0x20 || text[lead] == '"')) ++lead;
    started = started || lead < text.size();
    AddItems(text.substr(lead), number, records);
  };
  line(key.value, 0, key.line);
  for (const TPkgLine& l : key.continued) line(l.text, FirstByte(l.text) + 1, l.number);
  return records;
}

std::vector<std::pair<std::string, std::string>> PkgRecordFields(const std::string& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t at = 0;
  for (;;) {
    size_t end = record.find(kFieldEnd, at);
    std::string field = record.substr(at, end == std::string::npos ? std::string::npos : end - at);
    size_t eq = field.find('=');
    if (!field.empty())
      fields.emplace_back(field.substr(0, eq), eq == std::string::npos ? "" : field.substr(eq + 1));
    if (end == std::string::npos) return fields;
    at = end + kFieldEnd.size();
  }
}
