// mkpackage: the written script becomes the script to pack. Comment lines go,
// "@file:" values take the named file's text, and a FILES record whose
// Source names a folder or a wildcard becomes one record per file. Every
// line of the result remembers the written line it comes from, so that later
// messages name the line the publisher wrote.
#include "Strut.h"
#include "TextCodec.h"
#include "Builder.h"
#include "Check.h"

namespace {

const std::string kFieldEnd = kTxtFieldEnd;
const std::string kItemEnd = kTxtItemEnd;
const std::string kFilePrefix = "@file:";

typedef std::vector<std::pair<std::string, std::string>> TFields;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t FirstByte(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && (uint8_t)line[n] <= 0x20) ++n;
  return n;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A text for one script line: bars doubled, line ends and tabs as escapes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '|') out += "||";
    else if (c == '\t') out += "|t";
    else if (c == '\r' || c == '\n') {
      out += "|n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else out += c;
  }
  return out;
}

struct TExpander {
  const TPkgScriptInput& in;
  TPkgFindings& f;
  TPkgPrepared out;

  void Emit(const std::string& text, int origin) {
    if (!out.script.empty() || out.origin.size() > 1) out.script += "\r\n";
    out.script += text;
    out.origin.push_back(origin);
  }

  // "key=@file:NAME": the file's text as UTF-8, escaped.
  std::string FileValue(const std::string& name, int line) {
    std::string path = name;
    if (path.empty() || !(IsSeparator(path[0]) || path.find(':') != std::string::npos))
      path = FolderOf(in.path) + "/" + name;
    std::string text;
    if (!PkgReadText(path, text)) {
      PkgAdd(f, levelError, PkgAt(in.path, line), "the text file " + path + " (" + kFilePrefix + name + ") not found");
      return "";
    }
    PkgDecodeText(text, path, f);
    return Escaped(text);
  }

  std::string Key(const std::string& line, int number) {
    size_t first = FirstByte(line);
    size_t eq = line.find('=', first);
    if (eq == std::string::npos) return line;
    std::string value = line.substr(eq + 1);
    TxtTrimSpaces(value);
    if (value.compare(0, kFilePrefix.size(), kFilePrefix) != 0) return line;
    return line.substr(0, eq + 1) + FileValue(value.substr(kFilePrefix.size()), number);
  }

  // What a folder or wildcard Source stands for: the files (paths below the
  // root with "/") and the part of their paths that the record's Name folder
  // replaces. False when the source names one file.
  struct TMatch {
    std::string common;
    std::vector<std::string> files;
  };

  bool Matches(const std::string& source, int line, TMatch& m) {
    std::string s = source;
    for (char& ch : s) if (ch == '\\') ch = '/';
    size_t slash = s.find_last_of('/');
    std::string last = slash == std::string::npos ? s : s.substr(slash + 1);
    bool wild = last.find_first_of("*?") != std::string::npos;
    m.common = !wild ? (s.back() == '/' ? s : s + "/") : slash == std::string::npos ? "" : s.substr(0, slash + 1);
    std::string folder = PkgBelow(in.root, m.common.empty() ? "." : m.common);
    if (!wild && (folder.empty() || !PkgIsFolder(folder))) return false;
    if (m.common == "./") m.common.clear();
    std::string where = PkgAt(in.path, line);
    if (m.common.find_first_of("*?") != std::string::npos || folder.empty()) {
      PkgAdd(f, levelError, where, "\"Source\" " + source + ": a wildcard may stand only in the last part, below the root");
      return true;
    }
    std::vector<std::string> all;
    if (!PkgListFolder(folder, !wild, all)) {
      PkgAdd(f, levelError, where, "cannot read the folder " + folder);
      return true;
    }
    for (const std::string& name : all) {
      // The name goes into the script and the install log as it is: it
      // must be UTF-8, as every text of theirs.
      if (!TxtIsUtf8(name)) {
        PkgAdd(f, levelError, where, "the file name " + PkgShownName(folder + "/" + name) +
                                         " (found for \"Source\" " + source + ") is not valid UTF-8");
        continue;
      }
      if (!wild || PkgWildcardMatch(last, name)) m.files.push_back(m.common + name);
    }
    if (m.files.empty()) PkgAdd(f, levelError, where, "\"Source\" " + source + " matches no file");
    return true;
  }

  // One record per file, each under the record's Name folder.
  std::vector<std::string> Expand(const std::string& record, int line) {
    TFields fields = PkgRecordFields(record);
    std::string source, name;
    bool hasSource = false;
    for (const auto& fv : fields) {
      if (TxtSame(fv.first, "Source", 0)) source = fv.second, hasSource = true;
      if (TxtSame(fv.first, "Name", 0)) name = fv.second;
    }
    TMatch m;
    if (!hasSource || source.empty() || !Matches(source, line, m)) return {record};
    for (const auto& fv : fields)
      if (TxtSame(fv.first, "Pack id", 0) || TxtSame(fv.first, "Size", 0) || TxtSame(fv.first, "Time", 0))
        PkgAdd(f, levelError, PkgAt(in.path, line),
               "\"Source\" " + source + " names several files: give no \"" + fv.first + "\" (each file gets its own)");
    std::vector<std::string> records;
    for (const std::string& file : m.files) {
      std::string below = file.substr(m.common.size());
      for (char& ch : below) if (ch == '/') ch = '\\';
      std::string rec;
      for (const auto& fv : fields) {
        std::string value = fv.second;
        if (TxtSame(fv.first, "Source", 0)) value = file;
        if (TxtSame(fv.first, "Name", 0)) value = name + (name.empty() || IsSeparator(name.back()) ? "" : "\\") + below;
        rec += (rec.empty() ? "" : kFieldEnd) + fv.first + "=" + value;
      }
      records.push_back(rec);
    }
    return records;
  }

  // A line of the FILES list: its opening (key or continuation byte) and
  // items, each expanded; expanded records continue on lines of their own.
  void ListLine(const std::string& line, size_t lead, int number) {
    std::string head = line.substr(0, lead);
    std::string items = line.substr(lead);
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
      size_t end = items.find(kItemEnd, at);
      parts.push_back(items.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + kItemEnd.size();
    }
    std::string text = head;
    for (size_t p = 0; p < parts.size(); ++p) {
      std::vector<std::string> records = Expand(parts[p], number);
      for (size_t r = 0; r < records.size(); ++r) {
        if (r > 0) {
          Emit(text, number);
          text = "\"";
        } else if (p > 0) {
          text += kItemEnd;
        }
        text += records[r];
      }
    }
    Emit(text, number);
  }
};

}  // namespace

TPkgPrepared PkgExpandScript(const std::vector<TPkgLine>& lines, const TPkgScriptInput& in,
                             TPkgFindings& f) {
  TExpander x{in, f, TPkgPrepared{"", {0}}};
  std::string section;
  bool inList = false;  // the lines of [FILES] List
  for (const TPkgLine& l : lines) {
    size_t first = FirstByte(l.text);
    if (PkgIsComment(l.text)) continue;
    char c = first < l.text.size() ? l.text[first] : 0;
    if (c == 0) inList = false;
    if (c == '[' && l.text.find(']', first) != std::string::npos) {
      section = l.text.substr(first + 1, l.text.find(']', first) - first - 1);
      inList = false;
      x.Emit(l.text, l.number);
      continue;
    }
    if (c == '"' && inList) {
      x.ListLine(l.text, first + 1, l.number);
      continue;
    }
    if (c == 0 || c == '"') {
      x.Emit(l.text, l.number);
      continue;
    }
    size_t eq = l.text.find('=', first);
    inList = TxtSame(section, "FILES", 0) && eq != std::string::npos && TxtSame(l.text.substr(first, eq - first), "List", 0);
    if (inList) {
      size_t lead = eq + 1;
      while (lead < l.text.size() && ((uint8_t)l.text[lead] <= 0x20 || l.text[lead] == '"')) ++lead;
      x.ListLine(l.text, lead, l.number);
    } else {
      x.Emit(x.Key(l.text, l.number), l.number);
    }
  }
  return x.out;
}

bool PkgPrepareScript(const TPkgScriptInput& in, TPkgFindings& f, TPkgPrepared& out) {
  std::string text;
  if (!PkgReadText(in.path, text)) {
    PkgAdd(f, levelError, in.path, "script not found");
    return false;
  }
  size_t before = f.list.size();
  PkgDecodeText(text, in.path, f);
  for (size_t i = before; i < f.list.size(); ++i)
    if (f.list[i].level == levelError) return false;  // the checks would only repeat the mistake
  PkgNormalizeLineEnds(text);
  std::vector<TPkgLine> lines = PkgSplitLines(text);
  PkgCheckScript(PkgReadModel(lines), in, f);
  out = PkgExpandScript(lines, in, f);
  return !PkgFindingsStop(f);
}
