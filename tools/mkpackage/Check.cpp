// mkpackage: the checks of the written script. Each names the line it found
// the mistake on; a name close to a known one is offered as "did you mean".
#include <algorithm>

#include "InstallMode.h"
#include "PathRules.h"
#include "Strut.h"
#include "Builder.h"
#include "Check.h"

namespace {

// Checks a parsed setup script against what the setup program can read and records each mistake as
// a finding tied to its line. PkgCheckScript, at the end, bundles the model, the input and the
// findings into one TChecker and hands it to the checks in turn; they read the model without
// changing it and share nothing but the growing list of findings. An error does not stop the later
// checks, so one run can show several mistakes. The list and variable checks first gather the
// declared names (groups, entries, variables) and then hold each record or reference against them.
const char* const kLists[] = {"FILES", "REGISTER", "MENU", "EXECUTE"};
const std::string kFieldEnd = kTxtFieldEnd;
const std::string kOpen = kTxtRefOpen, kClose = kTxtRefClose;
// CheckReferences looks only at places where this one byte stands and tests for both marks there.
// In UTF-8 « is C2 AB and » is C2 BB, so one search finds both; with different first bytes the
// closing marks would be passed over and no reference would be checked.
static_assert(kTxtRefOpen[0] == kTxtRefClose[0], "the reference marks open with one byte");

// Holds references only, so the model, the input and the findings must outlive it.
struct TChecker {
  const TPkgScriptModel& m;
  const TPkgScriptInput& in;
  TPkgFindings& f;

  void Add(TPkgLevel level, int line, const std::string& text) { PkgAdd(f, level, PkgAt(in.path, line), text); }
};

bool Same(const std::string& a, const std::string& b) { return TxtSame(a, b, 0); }

std::string Trimmed(std::string s) {
  TxtTrimSpaces(s);
  return s;
}

// Answers the empty text when there is no near name, so callers can append it unconditionally.
// With nearest FILES and the marks "[" and "]" it gives "; did you mean [FILES]?".
std::string DidYouMean(const std::string& nearest, const std::string& open, const std::string& close) {
  return nearest.empty() ? "" : "; did you mean " + open + nearest + close + "?";
}

// The items of a ";" list, trimmed, empty ones left out.
std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  size_t at = 0;
  for (;;) {
    size_t end = list.find(';', at);
    // The last piece has no ";" after it and runs to the end of the text; it is stored before the
    // loop returns. "a; ;b" gives a and b, and an empty list gives no items.
    std::string item = Trimmed(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (!item.empty()) items.push_back(item);
    if (end == std::string::npos) return items;
    at = end + 1;
  }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Same(n, name); });
}

void CheckVersion(TChecker& c) {
  const TPkgKey* k = PkgFindKey(PkgFindSection(c.m, "GLOBAL"), "InfoVersion");
  std::string version = k ? Trimmed(k->value) : "";
  // Covers a missing key as well as a blank value, hence the place is the file without a line. It
  // also guarantees that k is not null below.
  if (version.empty()) return PkgAdd(c.f, levelError, c.in.path, "no \"InfoVersion\" in [GLOBAL]: not a setup script");
  // An exact comparison, unlike the key names, which go through Same.
  if (version != "QV10C")
    c.Add(levelError, k->line, "\"InfoVersion\" is " + version + "; the setup program runs only QV10C scripts");
}

void CheckKeys(TChecker& c, const TPkgSection& s) {
  for (size_t i = 0; i < s.keys.size(); ++i) {
    const TPkgKey& k = s.keys[i];
    if (s.line == 0) {
      c.Add(levelWarning, k.line, "key \"" + k.name + "\" stands before any section: nothing reads it");
      continue;
    }
    std::string nearest;
    if (!PkgKnownKey(s.name, k.name, nearest))
      c.Add(levelError, k.line, "unknown key \"" + k.name + "\" in [" + s.name + "]" + DidYouMean(nearest, "\"", "\""));
    // Names are compared as written, language suffix included, so "Title" and "Title^DE" do not
    // count as duplicates.
    for (size_t j = 0; j < i; ++j)
      if (Same(s.keys[j].name, k.name))
        c.Add(levelWarning, k.line, "a second \"" + k.name + "\" in [" + s.name + "]: only the one of line " +
                                        PkgNum(s.keys[j].line) + " counts");
  }
}

void CheckSections(TChecker& c) {
  for (const TPkgSection& s : c.m.sections) {
    if (s.line > 0) {
      std::string nearest;
      // A name close to a known one is taken for a typing mistake and is an error; one that
      // resembles nothing is only a warning. In both cases the keys inside are not checked.
      if (!PkgKnownSection(s.name, nearest)) {
        if (!nearest.empty())
          c.Add(levelError, s.line, "unknown section [" + s.name + "]" + DidYouMean(nearest, "[", "]"));
        else
          c.Add(levelWarning, s.line, "section [" + s.name + "] is not read by the setup program");
        continue;
      }
      const TPkgSection* first = PkgFindSection(c.m, s.name);
      // Compares addresses, not contents: the loop variable must stay a reference into
      // c.m.sections, since a copy would make every section look like a second one.
      if (first != &s)
        c.Add(levelWarning, s.line, "a second [" + s.name + "]: only the one of line " + PkgNum(first->line) + " counts");
    }
    CheckKeys(c, s);
  }
  for (const TPkgLine& l : c.m.strays)
    c.Add(levelWarning, l.number, "neither a section, a key, a continuation (\") nor a comment (;): nothing reads it");
}

void CheckPages(TChecker& c) {
  const TPkgKey* k = PkgFindKey(PkgFindSection(c.m, "GLOBAL"), "Pages");
  if (!k) return;
  for (const std::string& code : Items(k->value)) {
    std::string nearest;
    if (!PkgKnownPageCode(code, nearest))
      c.Add(levelError, k->line, "unknown page code " + code + DidYouMean(nearest, "", "") +
                                     " (pages: INTR READ CPYR USER TYPS CUST FLDR SHRT INST SEND)");
  }
}

// [GLOBAL] "Architecture" and "Privileges": the setup program refuses a
// package whose value it does not know, on every machine.
void CheckInstallMode(TChecker& c) {
  const TPkgSection* global = PkgFindSection(c.m, "GLOBAL");
  bool x64 = false;
  // A missing key is accepted here and for "Privileges" below; only a value that is given must be
  // one the parser knows. x64 merely receives the parser's result and is not used.
  if (const TPkgKey* k = PkgFindKey(global, "Architecture"))
    if (!ArchitectureFromText(Trimmed(k->value), x64))
      c.Add(levelError, k->line, "\"Architecture\" is " + Trimmed(k->value) + "; the setup program knows x86 and x64");
  if (const TPkgKey* k = PkgFindKey(global, "Privileges"))
    if (PrivilegesFromText(Trimmed(k->value)) == privInvalid)
      c.Add(levelError, k->line,
            "\"Privileges\" is " + Trimmed(k->value) + "; the setup program knows admin, user and choose");
}

// The first field of that name wins. given tells a field with an empty value from one that is
// absent, as both answer the empty text.
std::string Field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name,
                  bool& given) {
  for (const auto& fv : fields)
    if (Same(fv.first, name)) {
      given = true;
      return fv.second;
    }
  given = false;
  return "";
}

// The entry names that the package will hold: --entry names and the
// Pack ids of records that name a Source.
std::vector<std::string> EntryNames(TChecker& c) {
  std::vector<std::string> names = c.in.entries;
  const TPkgKey* list = PkgFindKey(PkgFindSection(c.m, "FILES"), "List");
  if (!list) return names;
  for (const TPkgRecord& r : PkgListRecords(*list)) {
    auto fields = PkgRecordFields(r.text);
    bool source, id;
    Field(fields, "Source", source);
    std::string name = Field(fields, "Pack id", id);
    // A record with a Pack id but no Source stores nothing; it refers to an entry that must come
    // from elsewhere, which CheckFileRecord verifies. A Source without a Pack id gets its number
    // only when the script is rewritten, so there is no name to collect yet.
    if (source && id) names.push_back(name);
  }
  return names;
}

// The system variables that hold a full folder path.
bool FolderVariable(const std::string& name) {
  static const char* const kFolders[] = {"@T", "@W", "@S", "@CF", "@PF", "@MEDIAF", "@CFGF", "@DVCF",
                                         "@STARTMENU", "@SMPROGRAMS", "@SMSTARTUP", "@SMFAVORITES",
                                         "@DESKTOP", "@SENDTO", "@FONTS", "@SMFOLDER", "@OLDTGT"};
  for (const char* f : kFolders)
    if (Same(name, f)) return true;
  return false;
}

// Whether a FILES Name is a full path once expanded, as far as the builder
// can tell: its leading reference is replaced by what it holds (a folder
// variable by a full folder, a [VARIABLES] key by its value); a reference
// whose value comes only at run time (a user field, an empty [VARIABLES]
// key that /SET or the setup library fills, a reference built of
// references) is taken as a full path.
bool ExpandsToFullPath(const TPkgScriptModel& m, const std::string& name, int depth = 0) {
  // Without a leading reference the name is judged as it stands.
  if (name.compare(0, kOpen.size(), kOpen) != 0) return !FsCanonicalPath(name).empty();
  size_t close = name.find(kClose);
  if (close == std::string::npos) return false;
  // For «@T»\bin\a.exe inner is @T and rest is \bin\a.exe.
  std::string inner = name.substr(kOpen.size(), close - kOpen.size()), rest = name.substr(close + kClose.size());
  // The search stops at the first closing mark, so for ««B»» inner is «B. The opening mark left in
  // it shows that the name is built at run time.
  if (inner.find(kOpen) != std::string::npos) return true;
  // C:\x stands in for the unknown folder, so only the rest can spoil the path: «@T»\bin\a.exe is
  // tested as C:\x\bin\a.exe.
  if (FolderVariable(inner)) return !FsCanonicalPath("C:\\x" + rest).empty();
  // Must follow the folder test: what is left here are system variables that hold no folder and so
  // cannot start a full path.
  if (PkgSystemVariable(inner)) return false;
  const TPkgKey* value = PkgFindKey(PkgFindSection(m, "VARIABLES"), inner);
  // An undefined name passes here because CheckReferences reports it. The depth limit ends a chain
  // of keys that refer to each other in a circle, which would otherwise recurse without end; such
  // a name passes too.
  if (!value || Trimmed(value->value).empty() || depth > 8) return true;
  // With DIR=«@T»\app, «DIR»\a.txt becomes «@T»\app\a.txt, and the next round settles it through
  // the folder variable.
  return ExpandsToFullPath(m, Trimmed(value->value) + rest, depth + 1);
}

void CheckFileRecord(TChecker& c, const TPkgRecord& r, const std::vector<std::string>& entries) {
  auto fields = PkgRecordFields(r.text);
  bool name, source, id;
  std::string target = Trimmed(Field(fields, "Name", name));
  Field(fields, "Source", source);
  std::string pack = Field(fields, "Pack id", id);
  if (!name) c.Add(levelError, r.line, "a FILES record without \"Name\": the setup program would not know where to put it");
  // Tested only when a Name is given, so a record without one gets a single message about it.
  if (name && !ExpandsToFullPath(c.m, target))
    c.Add(levelError, r.line, "the FILES \"Name\" " + target +
                                  " is no full path (start it with a folder such as " + kOpen + "@T" + kClose + "\\ or a drive)");
  if (!source && !id) c.Add(levelError, r.line, "a FILES record with neither \"Source\" nor \"Pack id\"");
  // With a Source the record brings its own entry, so only a bare Pack id has to match a name
  // gathered by EntryNames or given with --entry.
  if (!source && id && !Contains(entries, pack)) {
    std::string hint = Same(pack, "[UNINSTALLER]") ? " (give --entry [UNINSTALLER]=qvuninst.exe)"
                                                    : " (give it a \"Source\", or --entry " + pack + "=FILE)";
    c.Add(levelError, r.line, "\"Pack id\" " + pack + " names no entry of the package" + hint);
  }
}

void CheckRecord(TChecker& c, const std::string& list, const TPkgRecord& r,
                 const std::vector<std::string>& groups, const std::vector<std::string>& entries) {
  // A record with a single field legitimately has no separator, so it takes a second "=" to raise
  // suspicion. Returning at once avoids follow-up messages about fields that were never split.
  if (r.text.find(kFieldEnd) == std::string::npos && std::count(r.text.begin(), r.text.end(), '=') > 1)
    return c.Add(levelError, r.line, "a " + list + " record without field separators (" + kFieldEnd +
                                     ", U+00F7 twice): is the script saved in another code page "
                                     "than UTF-8 or Windows-1252?");
  auto fields = PkgRecordFields(r.text);
  for (const auto& fv : fields) {
    std::string nearest;
    if (!PkgKnownField(list, fv.first, nearest))
      c.Add(levelError, r.line, "unknown field \"" + fv.first + "\" in a " + list + " record" + DidYouMean(nearest, "\"", "\""));
  }
  // Obsoletes records get only the field name check; groups and files do not apply to them.
  if (list == "Obsoletes") return;
  bool given;
  // An absent "Groups" field reads as the empty text, which yields no items, so the record passes.
  for (const std::string& g : Items(Field(fields, "Groups", given)))
    if (!Contains(groups, g))
      c.Add(levelError, r.line, "group " + g + " is not declared in [FILES_GROUPS] \"Groups\"");
  if (list == "FILES") CheckFileRecord(c, r, entries);
}

void CheckLists(TChecker& c) {
  const TPkgKey* declared = PkgFindKey(PkgFindSection(c.m, "FILES_GROUPS"), "Groups");
  std::vector<std::string> groups = declared ? Items(declared->value) : std::vector<std::string>();
  // Gathered from the whole FILES list before any record is checked, so a Pack id may refer to an
  // entry that a later record brings.
  std::vector<std::string> entries = EntryNames(c);
  for (const char* list : kLists) {
    const TPkgKey* k = PkgFindKey(PkgFindSection(c.m, list), "List");
    if (k)
      for (const TPkgRecord& r : PkgListRecords(*k)) CheckRecord(c, list, r, groups, entries);
  }
  // This list is a key of [GLOBAL] rather than a "List" key in a section of its own, so the loop
  // over kLists cannot reach it.
  const TPkgKey* obsoletes = PkgFindKey(PkgFindSection(c.m, "GLOBAL"), "Obsoletes");
  if (obsoletes)
    for (const TPkgRecord& r : PkgListRecords(*obsoletes)) CheckRecord(c, "Obsoletes", r, groups, entries);
}

// Variables the script defines: [VARIABLES] keys (language variants
// included) and user fields.
std::vector<std::string> DefinedVariables(const TPkgScriptModel& m) {
  std::vector<std::string> names;
  if (const TPkgSection* v = PkgFindSection(m, "VARIABLES"))
    for (const TPkgKey& k : v->keys) names.push_back(PkgPlainKey(k.name));
  if (const TPkgKey* fields = PkgFindKey(PkgFindSection(m, "USER_FIELDS"), "Fields"))
    for (const std::string& f : Items(fields->value)) names.push_back(f);
  return names;
}

// The innermost references of a line: «NAME» holding no other reference
// (an outer one of ««B»» takes its name from B at run time).
void CheckReferences(TChecker& c, const std::string& text, int line, const std::vector<std::string>& defined,
                     bool library) {
  // Positions of opening marks still waiting for their closing mark, innermost last. In ««B»» the
  // first closing mark pairs with the second opening one and gives B, which is checked; the next
  // gives «B», which is skipped because it contains marks.
  std::vector<size_t> opens;
  // Both marks open with the same byte: only those places are looked at.
  for (size_t at = text.find(kOpen[0]); at != std::string::npos; at = text.find(kOpen[0], at + 1)) {
    if (text.compare(at, kOpen.size(), kOpen) == 0) opens.push_back(at);
    // A closing mark with nothing open is ordinary text.
    if (text.compare(at, kClose.size(), kClose) != 0 || opens.empty()) continue;
    size_t from = opens.back() + kOpen.size();
    opens.pop_back();
    std::string name = text.substr(from, at - from);
    if (name.empty() || name.find(kOpen) != std::string::npos || name.find(kClose) != std::string::npos) continue;
    if (PkgSystemVariable(name) || Contains(defined, name)) continue;
    // A leading "@" is reserved for system variables, so this stays an error even with a setup
    // library. The name is not empty here, as that was ruled out above.
    if (name[0] == '@') {
      c.Add(levelError, line, kOpen + name + kClose + " is no system variable");
    } else {
      c.Add(library ? levelWarning : levelError, line,
            kOpen + name + kClose + " is neither a system variable nor defined in [VARIABLES] or [USER_FIELDS]" +
                std::string(library ? " (unless the setup library sets it)" : ""));
    }
  }
}

void CheckVariables(TChecker& c) {
  std::vector<std::string> defined = DefinedVariables(c.m);
  // A setup library given as an entry may define variables at run time, which the script cannot
  // show; unknown names then become warnings.
  bool library = Contains(c.in.entries, "[SETUPDLL]");
  for (const TPkgSection& s : c.m.sections)
    for (const TPkgKey& k : s.keys) {
      CheckReferences(c, k.value, k.line, defined, library);
      // Continuation lines are checked one by one so that each finding names its own line instead
      // of the key's.
      for (const TPkgLine& l : k.continued) CheckReferences(c, l.text, l.number, defined, library);
    }
}

// Register=True registers the uninstaller under the product's key: both
// must be there.
void CheckRegistration(TChecker& c) {
  const TPkgSection* global = PkgFindSection(c.m, "GLOBAL");
  const TPkgKey* k = PkgFindKey(global, "Register");
  std::string value = k ? Trimmed(k->value) : "";
  // Anything but True or 1 counts as not registering, and the two requirements below do not apply.
  if (!k || !(Same(value, "True") || value == "1")) return;
  const TPkgKey* key = PkgFindKey(global, "Uninstall");
  if (!key || Trimmed(key->value).empty())
    c.Add(levelError, k->line, "\"Register\" needs the registration key's name in \"Uninstall\"");
  const TPkgKey* list = PkgFindKey(PkgFindSection(c.m, "FILES"), "List");
  bool uninstaller = false;
  if (list)
    for (const TPkgRecord& r : PkgListRecords(*list)) {
      bool given;
      // Once found, the flag stays set whatever the later records hold.
      uninstaller = uninstaller || Same(Field(PkgRecordFields(r.text), "Pack id", given), "[UNINSTALLER]");
    }
  if (!uninstaller)
    c.Add(levelError, k->line, "\"Register\" needs a FILES record that installs the uninstaller (Pack id=[UNINSTALLER])");
}

}  // namespace

void PkgCheckScript(const TPkgScriptModel& m, const TPkgScriptInput& in, TPkgFindings& f) {
  // The order of the calls is the order in which the findings are listed. No check uses another's
  // result, but ExpandsToFullPath leaves undefined names to CheckVariables, so dropping that call
  // would let them through unreported.
  TChecker c{m, in, f};
  CheckVersion(c);
  CheckSections(c);
  CheckPages(c);
  CheckInstallMode(c);
  CheckLists(c);
  CheckVariables(c);
  CheckRegistration(c);
  PkgCheckTexts(m, in, f);
}
