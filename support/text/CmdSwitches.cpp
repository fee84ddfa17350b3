// CmdSwitches: see CmdSwitches.h.
#include "CmdSwitches.h"

#include <functional>

#include "Strut.h"

namespace {

// The blanks between words, and what ends a switch's name on the raw text.
const char kWordEnds[] = " \t\r\n\"";
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One word of the line: where it starts and its text with the quotes dropped.
struct TWord {
  size_t start = 0;
  std::string text;
  bool unterminated = false;  // a quote was opened and not closed
};

// The word starting at pos (no blank there); pos moves behind it.
TWord ReadWord(const std::string& line, size_t& pos) {
  TWord w;
  w.start = pos;
  bool quoted = false;
  for (; pos < line.size() && (quoted || !IsBlank(line[pos])); ++pos) {
    if (line[pos] == '"')
      quoted = !quoted;
    else
      w.text += line[pos];
  }
  w.unterminated = quoted;
  return w;
}

void SkipBlanks(const std::string& line, size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
}

// The text from pos to the end without surrounding blanks and one pair of
// enclosing quotes.
std::string RestOfLine(const std::string& line, size_t pos) {
  size_t end = line.size();
  while (end > pos && IsBlank(line[end - 1])) --end;
  SkipBlanks(line, pos);
  if (end >= pos + 2 && line[pos] == '"' && line[end - 1] == '"') return line.substr(pos + 1, end - pos - 2);
  return line.substr(pos, end - pos);
}

bool KeyCharOk(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '@' || c == '.' || c == '-';
}

bool KeyOk(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!KeyCharOk(c)) return false;
  return true;
}

// The table row whose name the switch text (behind "/") opens with, up to
// "=", ":" or its end.
const TSwitchDef* FindDef(const TSwitchTable& table, const std::string& body) {
  size_t end = body.find_first_of("=:");
  std::string name = body.substr(0, end);
  for (size_t i = 0; i < table.count; ++i)
    if (!name.empty() && TxtSame(name, table.defs[i].name, 0)) return &table.defs[i];
  return nullptr;
}

// Reads the switch word (its body behind "/") by its row. Answers the error
// text, empty when it fits.
std::string ReadSwitch(const TSwitchDef& def, const std::string& body, TSwitch& out) {
  size_t nameEnd = std::string(def.name).size();
  char sep = nameEnd < body.size() ? body[nameEnd] : '\0';
  std::string after = sep ? body.substr(nameEnd + 1) : std::string();
  out.id = def.id;
  switch (def.form) {
    case swFlag:
      return sep ? "takes no value" : "";
    case swOptValue:
      if (!sep) return "";
      if (sep != '=') return "needs =value";
      if (after.empty()) return "needs a value";
      out.value = after;
      return "";
    case swValue:
    case swList:
      if (sep != '=') return "needs =value";
      if (def.form == swValue && after.empty()) return "needs a value";
      out.value = after;
      return "";
    case swKeyValue: {
      size_t eq = after.find('=');
      if (sep != ':' || eq == std::string::npos) return "needs :NAME=value";
      out.key = after.substr(0, eq);
      out.value = after.substr(eq + 1);
      return KeyOk(out.key) ? "" : "has a malformed name";
    }
    case swRest:
      break;  // read on the raw line before the word was taken
  }
  return "needs =value";
}

// Where the switches that close the line begin, behind a path that starts
// at start: the first of the words (after the path's first) from which on
// every word is a switch of the table; the end of the text when none is.
size_t TrailingSwitchesStart(const std::string& text, size_t start, const TSwitchTable& table) {
  size_t pos = start, found = text.size();
  bool first = true;
  for (SkipBlanks(text, pos); pos < text.size(); SkipBlanks(text, pos)) {
    size_t at = pos;
    TWord w = ReadWord(text, pos);
    bool isSwitch = !first && w.text.size() > 1 && w.text[0] == '/' && FindDef(table, w.text.substr(1));
    if (!isSwitch)
      found = text.size();
    else if (found == text.size())
      found = at;
    first = false;
  }
  return found;
}

}  // namespace

const TSwitch* TCmdLine::Find(int32_t id) const {
  for (size_t i = switches.size(); i-- > 0;)
    if (switches[i].id == id) return &switches[i];
  return nullptr;
}

TCmdLine ParseCmdSwitches(const std::string& text, const TSwitchTable& table) {
  TCmdLine result;
  size_t pos = 0;
  for (SkipBlanks(text, pos); pos < text.size(); SkipBlanks(text, pos)) {
    size_t start = pos;
    // A switch that takes the rest of the line is recognised on the raw text,
    // before quotes are dropped.
    const TSwitchDef* rawDef =
        text[pos] == '/' ? FindDef(table, text.substr(start + 1, text.find_first_of(kWordEnds, start) - start - 1))
                         : nullptr;
    if (rawDef && rawDef->form == swRest) {
      size_t valueStart = start + 1 + std::string(rawDef->name).size();
      if (valueStart >= text.size() || text[valueStart] != '=') {
        result.error = text.substr(start, valueStart - start) + ": needs =value";
        break;
      }
      TSwitch sw;
      sw.id = rawDef->id;
      sw.value = RestOfLine(text, valueStart + 1);
      if (sw.value.empty()) {
        result.error = text.substr(start, valueStart + 1 - start) + ": needs a value";
        break;
      }
      result.switches.push_back(sw);
      break;
    }
    TWord w = ReadWord(text, pos);
    if (w.text.empty() || w.text[0] != '/') {
      if (table.restAfterSwitches && result.rest.empty()) {
        // The path may be followed by switches too.
        size_t end = TrailingSwitchesStart(text, start, table);
        result.rest = RestOfLine(text.substr(0, end), start);
        pos = end;
        continue;
      }
      if (w.unterminated) {
        result.error = "\"" + w.text + "\": a quote is not closed";
        break;
      }
      result.words.push_back(w.text);
      continue;
    }
    std::string body = w.text.substr(1);
    const TSwitchDef* def = FindDef(table, body);
    std::string why = w.unterminated ? "a quote is not closed"
                      : !def         ? "is no switch of this program"
                                     : "";
    TSwitch sw;
    if (why.empty()) why = ReadSwitch(*def, body, sw);
    if (!why.empty()) {
      result.error = w.text + ": " + why;
      break;
    }
    result.switches.push_back(sw);
  }
  if (!result.error.empty()) result.switches.clear();
  return result;
}

namespace {

// The first word of text (quotes dropped) for which match answers true.
bool AnyWord(const std::string& text, const std::function<bool(const std::string&)>& match) {
  size_t pos = 0;
  for (SkipBlanks(text, pos); pos < text.size(); SkipBlanks(text, pos))
    if (match(ReadWord(text, pos).text)) return true;
  return false;
}

}  // namespace

bool CmdLineHasFlag(const std::string& text, const std::vector<std::string>& names) {
  return AnyWord(text, [&](const std::string& word) {
    for (const std::string& name : names)
      if (TxtSame(word, "/" + name, 0)) return true;
    return false;
  });
}

std::string CmdLineLooseValue(const std::string& text, const std::string& name) {
  std::string prefix = "/" + name + "=", value;
  AnyWord(text, [&](const std::string& word) {
    if (word.size() <= prefix.size() || !TxtSame(word.substr(0, prefix.size()), prefix, 0)) return false;
    value = word.substr(prefix.size());
    return true;
  });
  return value;
}

std::string CmdLineMasked(const std::string& text, const std::string& name) {
  const std::string prefix = "/" + name + ":";
  std::string out;
  size_t pos = 0, copied = 0;
  for (SkipBlanks(text, pos); pos < text.size(); SkipBlanks(text, pos)) {
    size_t start = pos;
    TWord w = ReadWord(text, pos);
    if (w.text.size() < prefix.size() || !TxtSame(w.text.substr(0, prefix.size()), prefix, 0)) continue;
    size_t eq = text.find('=', start);
    if (eq == std::string::npos || eq >= pos) continue;
    out += text.substr(copied, eq + 1 - copied) + "***";
    copied = pos;
  }
  return out + text.substr(copied);
}
