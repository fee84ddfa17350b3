// mkpackage: the build-time rewrite of the setup script's [FILES] list. Each
// record that names a "Source" file becomes a package entry; the record
// keeps everything else and gains "Pack id", "Size" and "Time".
#include <algorithm>
#include <cstdio>

#include "Strut.h"
#include "Builder.h"

namespace {

const std::string kLineEnd = "\r\n";
const std::string kFieldEnd = kTxtFieldEnd;
const std::string kItemEnd = kTxtItemEnd;

bool Taken(const std::vector<std::string>& taken, const std::string& name) {
  return std::find(taken.begin(), taken.end(), name) != taken.end();
}

// The next "[nnnn]" that is not taken, counting up from *next.
std::string NextFreeName(const std::vector<std::string>& taken, int& next) {
  for (;; ++next) {
    char name[32];
    std::snprintf(name, sizeof name, "[%.4d]", next);
    if (!Taken(taken, name)) {
      ++next;
      return name;
    }
  }
}

bool HasField(const std::string& record, const std::string& key) {
  return TxtLocateKey(record, "", key, fmtRecord).valueStart >= 0;
}

// 1-based number of the line that holds the byte at pos.
int LineAt(const std::string& text, int32_t pos) {
  int line = 1;
  for (size_t at = text.find(kLineEnd); at != std::string::npos && at < (size_t)pos;
       at = text.find(kLineEnd, at + 2))
    ++line;
  return line;
}

std::string Where(int line) { return "line " + std::to_string(line); }

// Length of what opens the list's value or one of its lines: at the value's
// start the blanks (line ends too) and continuation bytes that the setup
// program strips, on a continuation line the blanks and the one continuation
// byte.
size_t LeadLength(const std::string& line, bool first) {
  size_t n = 0;
  while (n < line.size() && (uint8_t)line[n] <= 0x20) ++n;
  if (first) {
    while (n < line.size() && ((uint8_t)line[n] <= 0x20 || line[n] == '"')) ++n;
  } else if (n < line.size() && line[n] == '"') {
    ++n;
  }
  return n;
}

// Fills in one record that names a source file and turns it into a job.
std::string RewriteRecord(std::string& record, const std::string& root, int line,
                          std::vector<std::string>& taken, int& next, TPkgJob& job) {
  std::string source = TxtReadKey(record, "", "Source", fmtRecord);
  if (source.empty()) return Where(line) + ": empty \"Source\"";
  job.path = PkgBelow(root, source);
  if (job.path.empty()) return Where(line) + ": \"Source\" " + source + " is not a path below the root";
  TPkgStat st = PkgStatPath(job.path);
  if (!st.exists || !st.isFile) return Where(line) + ": source file " + job.path + " not found";
  if (!PkgFitsEntry(st.size)) return Where(line) + ": " + job.path + " is larger than an entry can hold (4 GB - 1)";
  job.size = st.size;
  job.origin = Where(line);
  job.name = TxtReadKey(record, "", "Pack id", fmtRecord);
  if (job.name.empty()) {
    job.name = NextFreeName(taken, next);
    TxtWriteKey(record, "", "Pack id", job.name, fmtRecord);
  }
  if (!HasField(record, "Size")) TxtWriteKey(record, "", "Size", PkgNum(st.size), fmtRecord);
  if (!HasField(record, "Time")) TxtWriteKey(record, "", "Time", st.time, fmtRecord);
  TxtWriteKey(record, "", "Source", "", fmtRecord);
  // Removing a leading field leaves its field end in front.
  if (record.compare(0, kFieldEnd.size(), kFieldEnd) == 0) record.erase(0, kFieldEnd.size());
  taken.push_back(job.name);
  return "";
}

// One record of the list as stored: what precedes it (the line end and the
// line's opening bytes, or the item delimiter) and the record itself.
struct TListLine {
  std::string lead, record;
  int line;
};

// The records of the [FILES] list as stored. The setup program reads the list
// as items joined by kTxtItemEnd, so a line that holds that byte holds several records.
// It strips the value's opening blanks and continuation bytes, line ends
// included: after an empty key line the first record starts on a later line.
std::vector<TListLine> ListLines(const std::string& script, TTxtKeyPos& pos) {
  std::vector<TListLine> lines;
  pos = TxtLocateKey(script, "FILES", "List", fmtRaw);
  if (pos.valueStart < 0) return lines;
  std::string raw = script.substr((size_t)pos.valueStart, (size_t)pos.valueLen);
  const size_t first = LeadLength(raw, true);
  int line = LineAt(script, pos.valueStart + (int32_t)first);
  for (size_t at = first;; ++line) {
    size_t end = raw.find(kLineEnd, at);
    std::string text = raw.substr(at, end == std::string::npos ? std::string::npos : end - at);
    size_t lead = lines.empty() ? 0 : LeadLength(text, false);
    std::string before = lines.empty() ? raw.substr(0, first) : kLineEnd + text.substr(0, lead);
    std::string items = text.substr(lead);
    int32_t n = TxtCountTkns(items, kItemEnd);
    for (int32_t i = 0; i < n; ++i) {
      std::string record;
      TxtGetTkn(items, record, kItemEnd, i, 0);
      lines.push_back(TListLine{i ? kItemEnd : before, record, line});
    }
    if (end == std::string::npos) break;
    at = end + kLineEnd.size();
  }
  return lines;
}

}  // namespace

void PkgNormalizeLineEnds(std::string& script) {
  for (size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1)) {
    if (at == 0 || script[at - 1] != '\r') script.insert(at++, 1, '\r');
  }
}

std::string PkgRewriteScript(std::string& script, const std::string& root,
                             std::vector<std::string>& taken, std::vector<TPkgJob>& jobs,
                             const std::vector<int>* origin) {
  TTxtKeyPos pos;
  std::vector<TListLine> lines = ListLines(script, pos);
  if (origin)
    for (TListLine& l : lines)
      if (l.line > 0 && (size_t)l.line < origin->size()) l.line = (*origin)[(size_t)l.line];
  // Every name the list refers to stays out of the numbering, so that no
  // record gets another one's data.
  std::vector<std::string> named;
  for (const TListLine& l : lines) {
    std::string id = TxtReadKey(l.record, "", "Pack id", fmtRecord);
    if (!id.empty()) named.push_back(id);
  }
  std::vector<std::string> numbering = taken;
  numbering.insert(numbering.end(), named.begin(), named.end());
  int next = 0;
  bool changed = false;
  for (TListLine& l : lines) {
    if (!HasField(l.record, "Source")) continue;
    std::string id = TxtReadKey(l.record, "", "Pack id", fmtRecord);
    if (!id.empty() && Taken(taken, id)) {
      const TPkgJob* first = nullptr;
      for (const TPkgJob& j : jobs)
        if (j.name == id) first = &j;
      return Where(l.line) + ": duplicate entry name " + id +
             (first ? " (also stored for " + first->origin + ")" : std::string());
    }
    TPkgJob job;
    std::string error = RewriteRecord(l.record, root, l.line, numbering, next, job);
    if (!error.empty()) return error;
    taken.push_back(job.name);
    jobs.push_back(job);
    changed = true;
  }
  if (!changed) return "";
  std::string raw;
  for (const TListLine& l : lines) raw += l.lead + l.record;
  TxtReplace(script, raw, pos.valueStart, pos.valueLen);
  return "";
}
