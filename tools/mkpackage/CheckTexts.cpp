// mkpackage: the texts a script must give itself. Every text the programs
// show has a built-in one in each of their languages (BuiltInTexts.h) except
// those only the publisher can write: the read-me and the licence, the
// captions of setup types, optional groups and user fields, and the
// product's name that the built-in texts show. Each missing one that a
// listed page needs is a warning naming the page; a language of
// "Languages" without built-in texts is one too.
#include "BuiltInTexts.h"
#include "Strut.h"
#include "Check.h"

namespace {

struct TTextChecker {
  const TPkgScriptModel& m;
  const std::string& path;
  TPkgFindings& f;
  void Warn(int line, const std::string& text) { PkgAdd(f, levelWarning, PkgAt(path, line), text); }
};

std::string Trimmed(std::string s) {
  TxtTrimSpaces(s);
  return s;
}

std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  std::string item;
  for (int32_t i = 0, n = TxtCountTkns(list, ";"); i < n; ++i) {
    TxtGetTkn(list, item, ";", i, 0);
    TxtTrimSpaces(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// Whether the section gives the key in some language (or [DEFAULT] does,
// where the setup program looks next), with a value.
bool GivenIn(const TPkgSection* s, const std::string& key) {
  if (!s) return false;
  for (const TPkgKey& k : s->keys)
    if (TxtSame(PkgPlainKey(k.name), key, 0) && (!Trimmed(k.value).empty() || !k.continued.empty())) return true;
  return false;
}
bool Given(const TPkgScriptModel& m, const std::string& section, const std::string& key) {
  return GivenIn(PkgFindSection(m, section), key) || GivenIn(PkgFindSection(m, "DEFAULT"), key);
}

std::string Value(const TPkgScriptModel& m, const std::string& section, const std::string& key, int& line) {
  const TPkgKey* k = PkgFindKey(PkgFindSection(m, section), key);
  line = k ? k->line : 0;
  return k ? Trimmed(k->value) : std::string();
}

bool Listed(const std::vector<std::string>& pages, const char* code) {
  for (const std::string& p : pages)
    if (TxtSame(p, code, 0)) return true;
  return false;
}

void CheckMemo(TTextChecker& c, const std::vector<std::string>& pages, int line, const char* code,
               const char* what) {
  if (!Listed(pages, code) || Given(c.m, std::string("PAGE_") + code, "TextMemo")) return;
  c.Warn(line, std::string("page ") + code + " shows " + what + " without [PAGE_" + code +
                   "] \"TextMemo\": it has no built-in text");
}

// The captions of a list's items: each item needs CPTN_<item>.
void CheckCaptions(TTextChecker& c, const std::string& section, const std::vector<std::string>& items,
                   int line, const std::string& what) {
  for (const std::string& item : items)
    if (!Given(c.m, section, "CPTN_" + item))
      c.Warn(line, what + " " + item + " has no caption (\"CPTN_" + item + "\" in [" + section +
                       "]): its line is blank");
}

// The optional groups ("?" items) of every setup type, once each.
std::vector<std::string> OptionalGroups(const TPkgScriptModel& m, const std::vector<std::string>& types) {
  std::vector<std::string> groups;
  int line = 0;
  for (const std::string& type : types)
    for (const std::string& g : Items(Value(m, "FILES_GROUPS", "GRPS_" + type, line))) {
      if (g[0] != '?' || g.size() < 2) continue;
      std::string name = Trimmed(g.substr(1));
      bool seen = false;
      for (const std::string& o : groups) seen = seen || TxtSame(o, name, 0);
      if (!seen) groups.push_back(name);
    }
  return groups;
}

void CheckPageTexts(TTextChecker& c) {
  int pagesLine = 0, line = 0;
  const std::vector<std::string> pages = Items(Value(c.m, "GLOBAL", "Pages", pagesLine));
  CheckMemo(c, pages, pagesLine, "READ", "an empty read-me box");
  CheckMemo(c, pages, pagesLine, "CPYR", "an empty licence");
  if (Listed(pages, "USER")) {
    const std::vector<std::string> fields = Items(Value(c.m, "USER_FIELDS", "Fields", line));
    CheckCaptions(c, "USER_FIELDS", fields, line, "page USER: the user field");
  }
  const std::vector<std::string> types = Items(Value(c.m, "FILES_GROUPS", "Types", line));
  if (Listed(pages, "TYPS")) CheckCaptions(c, "FILES_GROUPS", types, line, "page TYPS: the setup type");
  if (Listed(pages, "CUST"))
    CheckCaptions(c, "FILES_GROUPS", OptionalGroups(c.m, types), line, "page CUST: the optional group");
}

void CheckLanguages(TTextChecker& c) {
  int line = 0;
  for (const std::string& code : Items(Value(c.m, "GLOBAL", "Languages", line))) {
    size_t index = 0;
    if (!BuiltInLanguageForCode(code, index))
      c.Warn(line, "\"Languages\": " + code +
                       " has no built-in texts: where the script gives no ^" + code.substr(0, 2) +
                       " text of its own, English is shown");
  }
}

}  // namespace

void PkgCheckTexts(const TPkgScriptModel& m, const TPkgScriptInput& in, TPkgFindings& f) {
  TTextChecker c{m, in.path, f};
  int line = 0;
  if (Value(m, "GLOBAL", "Product", line).empty() && PkgFindSection(m, "GLOBAL"))
    c.Warn(PkgFindSection(m, "GLOBAL")->line,
           "no \"Product\" in [GLOBAL]: the built-in texts of the wizard and its dialogs name the product");
  CheckPageTexts(c);
  CheckLanguages(c);
}
