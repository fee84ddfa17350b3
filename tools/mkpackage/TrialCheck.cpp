// mkpackage test: the portable parts of the trial (see Trial.h):
// the report, the machine's state and its comparison, the diagnostic log's
// item lines.
#include <cstdio>
#include <cstdlib>

#include "Strut.h"
#include "TextCodec.h"
#include "Builder.h"
#include "Trial.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = (char)TxtUpCase((uint8_t)c);
  return text;
}

// The path is the prefix or lies below it; "*" in the prefix stands for one
// part of the path.
bool Below(const std::string& upper, const std::string& prefix) {
  size_t i = 0;
  for (size_t j = 0; j < prefix.size(); ++j) {
    if (prefix[j] == '*') {
      while (i < upper.size() && upper[i] != '\\') ++i;
    } else if (i >= upper.size() || upper[i++] != prefix[j]) {
      return false;
    }
  }
  return i == upper.size() || upper[i] == '\\';
}

bool Ignored(const std::string& path) {
  std::string upper = Upper(path);
  for (const std::string& prefix : kPkgTrialIgnored)
    if (Below(upper, prefix)) return true;
  return false;
}

// "KEY\[NAME]" -> "registry value KEY\NAME"; "C:\x" -> "file C:\x" or "folder C:\x".
std::string Describe(const std::string& path, const std::string& what) {
  if (path.size() > 2 && path[1] == ':') return (what == "folder" ? "folder " : "file ") + path;
  size_t open = path.rfind("\\[");
  if (open != std::string::npos && path.back() == ']')
    return "registry value " + path.substr(0, open) + "\\" + path.substr(open + 2, path.size() - open - 3);
  return "registry key " + path;
}

// A registry key that held no value and no key (the path ends where the
// next one in order does not continue it).
bool EmptyKey(const std::map<std::string, std::string>& state, std::map<std::string, std::string>::const_iterator it) {
  if (!it->second.empty() || it->first.find(":\\") == 1) return false;
  auto next = std::next(it);
  return next == state.end() || next->first.compare(0, it->first.size() + 1, it->first + "\\") != 0;
}

void Compare(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
             std::vector<std::string>& out) {
  for (const auto& a : after) {
    if (Ignored(a.first)) continue;
    auto b = before.find(a.first);
    if (b == before.end()) out.push_back("left: " + Describe(a.first, a.second.substr(0, 6)));
    else if (b->second != a.second) out.push_back("changed: " + Describe(a.first, a.second.substr(0, 6)));
  }
  // A key that was empty and is gone held nothing a program could read: the
  // removal tidied it away with the keys it emptied.
  for (auto b = before.begin(); b != before.end(); ++b)
    if (!Ignored(b->first) && !after.count(b->first) && !EmptyKey(before, b))
      out.push_back("gone: " + Describe(b->first, b->second.substr(0, 6)));
}

std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else if ((uint8_t)c < 0x20 && c != '\n' && c != '\t') out += ' ';
    else out += c;
  }
  return out;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// A string of Wine's registry text format from text[pos] up to the closing
// byte, escapes resolved (\x and hex digits: a UTF-16 unit; \ and octal
// digits; \n and the other C escapes; \ before any other byte: that byte),
// in UTF-8. pos ends after the closing byte.
std::string Unescaped(const std::string& text, size_t& pos, char close) {
  std::u16string units;
  while (pos < text.size() && text[pos] != close) {
    char c = text[pos++];
    if (c != '\\' || pos >= text.size()) {
      units += (char16_t)(uint8_t)c;
      continue;
    }
    c = text[pos++];
    static const std::string kNamed = "abtnvfre", kValues = "\a\b\t\n\v\f\r\x1b";
    if (c == 'x') {
      uint32_t u = 0;
      for (int n = 0; n < 4 && pos < text.size() && TxtHexDigit(text[pos]) >= 0; ++n) u = u * 16 + (uint32_t)TxtHexDigit(text[pos++]);
      units += (char16_t)u;
    } else if (c >= '0' && c <= '7') {
      uint32_t u = (uint32_t)(c - '0');
      for (int n = 1; n < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++n) u = u * 8 + (uint32_t)(text[pos++] - '0');
      units += (char16_t)u;
    } else if (kNamed.find(c) != std::string::npos) {
      units += (char16_t)kValues[kNamed.find(c)];
    } else {
      units += (char16_t)(uint8_t)c;
    }
  }
  ++pos;
  return TxtFromUtf16(units);
}

}  // namespace

// What changes in any prefix whoever runs in it: the temporary folders
// (a removal leaves its own copy there for the next restart, as on Windows),
// the scheduled renames that deletes it then, Wine's own keys, and the
// caches the shell and the system rewrite when a program starts.
const std::vector<std::string> kPkgTrialIgnored = {
    "C:\\WINDOWS\\TEMP",
    "C:\\USERS\\*\\TEMP",
    "C:\\USERS\\*\\APPDATA\\LOCAL\\TEMP",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\[PENDINGFILERENAMEOPERATIONS]",
};

void TTrialReport::Add(const std::string& name, bool passed, const std::string& detail, double seconds) {
  checks.push_back(TTrialCheck{name, passed, detail, seconds});
  gPkgOut(passed ? "ok   " + name + "\n" : "FAIL " + name + (detail.empty() ? "" : ": " + detail) + "\n");
}

size_t TTrialReport::Failed() const {
  size_t n = 0;
  for (const TTrialCheck& c : checks) n += c.passed ? 0 : 1;
  return n;
}

std::string PkgJUnit(const TTrialReport& r, const std::string& suite) {
  double total = 0;
  for (const TTrialCheck& c : r.checks) total += c.seconds;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites tests=\"" + std::to_string(r.checks.size()) + "\" failures=\"" +
         std::to_string(r.Failed()) + "\" time=\"" + Seconds(total) + "\">\n";
  xml += "  <testsuite name=\"" + Xml(suite) + "\" tests=\"" + std::to_string(r.checks.size()) +
         "\" failures=\"" + std::to_string(r.Failed()) + "\" errors=\"0\" time=\"" + Seconds(total) + "\">\n";
  for (const TTrialCheck& c : r.checks) {
    xml += "    <testcase classname=\"" + Xml(suite) + "\" name=\"" + Xml(c.name) + "\" time=\"" +
           Seconds(c.seconds) + "\"";
    if (c.passed) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n      <failure message=\"" + Xml(c.detail) + "\">" + Xml(c.detail) + "</failure>\n    </testcase>\n";
  }
  return xml + "  </testsuite>\n</testsuites>\n";
}

void PkgReadSavedKey(const std::string& text, const std::string& root, std::map<std::string, std::string>& into) {
  std::string key;
  std::vector<std::string> lines = PkgSplit(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A value's data goes on over lines that end in a backslash.
    while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
      line.pop_back();
      const std::string& next = lines[++i];
      line += next.substr(std::min(next.find_first_not_of(' '), next.size()));
    }
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    size_t pos = 1;
    if (line[0] == '[') {
      std::string path = Unescaped(line, pos, ']');
      key = path.empty() ? root : root + "\\" + path;
      into[key] = "";
    } else if ((line[0] == '"' || line[0] == '@') && !key.empty()) {
      std::string name = line[0] == '@' ? "" : Unescaped(line, pos, '"');
      if (line[0] == '@') pos = 1;
      if (pos < line.size() && line[pos] == '=') into[key + "\\[" + name + "]"] = line.substr(pos + 1);
    }
  }
}

std::vector<std::string> PkgStateChanges(const TTrialState& before, const TTrialState& after) {
  std::vector<std::string> out;
  Compare(before.files, after.files, out);
  Compare(before.registry, after.registry, out);
  return out;
}

bool PkgRegistryValue(const TTrialState& s, bool view64, const std::string& key, const std::string& name,
                      std::string& text) {
  const auto& map = view64 ? s.registry64 : s.registry32;
  auto it = map.find(Upper(key + "\\[" + name + "]"));
  if (it == map.end()) return false;
  const std::string& data = it->second;
  size_t pos = 0;
  if (data.compare(0, 7, "str(2):") == 0) pos = 7;
  if (pos < data.size() && data[pos] == '"') {
    ++pos;
    text = Unescaped(data, pos, '"');
  } else if (data.compare(0, 6, "dword:") == 0) {
    text = std::to_string(std::strtoul(data.c_str() + 6, nullptr, 16));
  } else {
    text = data;
  }
  return true;
}

std::vector<TTrialItem> PkgDiagItems(const std::string& diagLog) {
  static const char* const kKinds[] = {"file ", "registry value ", "shortcut "};
  std::vector<TTrialItem> items;
  for (std::string line : PkgSplit(diagLog, '\n')) {
    // "2026-12-18 23:45:01.123 " before the text.
    size_t text = line.find(' ', line.find(' ') + 1);
    if (text == std::string::npos) continue;
    line.erase(0, text + 1);
    for (const char* kind : kKinds) {
      std::string k = kind;
      if (line.compare(0, k.size(), k) != 0) continue;
      size_t colon = line.rfind(": ");
      // The status is the upper-case word after the last ": " that is followed by one.
      while (colon != std::string::npos && colon > k.size() && !(line[colon + 2] >= 'A' && line[colon + 2] <= 'Z'))
        colon = line.rfind(": ", colon - 1);
      if (colon == std::string::npos || colon <= k.size()) break;
      TTrialItem item;
      item.kind = k.substr(0, k.size() - 1);
      item.target = line.substr(k.size(), colon - k.size());
      item.status = line.substr(colon + 2);
      size_t entry = item.target.rfind(" (entry ");
      if (entry != std::string::npos && item.target.back() == ')') {
        item.entry = item.target.substr(entry + 8, item.target.size() - entry - 9);
        item.target.resize(entry);
      }
      items.push_back(item);
      break;
    }
  }
  return items;
}
