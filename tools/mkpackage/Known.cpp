// mkpackage: the sections, keys, record fields, page codes and system
// variables that the setup program and the uninstaller read, and the nearest
// known name for a misspelt one.
#include <algorithm>

#include "Strut.h"
#include "Check.h"

namespace {

// Tells whether a section, key, record field, page code or system variable is in the fixed tables
// below, and looks for a similar name when it is not. The PkgKnown functions clear nearest first
// and fill it only on a miss, by running PkgNearest over the names that could have stood there.
// Keys take one step more: KeysOf picks the table of their section, and KnownIn tests the key
// against it while gathering candidates. The tables are constant and nothing is remembered between
// calls, so the functions can be called in any order.
typedef std::vector<std::string> TNames;

const TNames kPageCodes{"INTR", "READ", "CPYR", "USER", "TYPS", "CUST", "FLDR", "SHRT", "INST", "SEND"};

const TNames kDialogs{"CONFIRMSETUPCANCEL", "DISKFULL", "EXIT", "FILECORRUPTED",
                      "FILELANGUAGEDIFFERS", "FILENAMEERROR", "FILEOLDER", "FILEUSEDBYWINDOWS",
                      "FILEWRITEERROR", "FILEWRITEPROTECTED", "INSTALL", "NOTENOUGHSPACE",
                      "OUTOFMEMORY", "OWNEDFOLDER", "PRGRMCONFLICT_ABORT", "PRGRMEXIST_NOUPDATE",
                      "PRGRMEXIST_UPDATE", "PRGRMNOTEXIST_ABORT", "RUNRESTORED", "LANGUAGE"};

// A key table: fixed names, and prefixes after which any name follows
// ("CPTN_" + a group name).
struct TKeys {
  // KeysOf compares this with the whole section name for the entries of kSections; in kPageSection
  // and kDialogSection it is a label only, as those two are chosen by prefix.
  const char* section;
  TNames names;
  // Something must follow the prefix: "CPTN_" alone is no known key. Prefixes are not offered as
  // the nearest name either, since KnownIn gathers names only.
  TNames prefixes;
};

const TNames kPageKeys{"Title", "Text", "TextMemo", "TextStatus", "TextLink", "BtnPrev",
                       "BtnNext", "BtnCanc", "VPS_Image", "ImageBG", "ImageBG2", "ImageBGHor",
                       "TitleBG", "TitleBG2", "TitleBGHor", "TitleFG",
                       // the licence page's choices (CPYR)
                       "Accept", "TextAccept", "TextDecline"};

// Searched before the general PAGE_ and DLG_ tables. DLG_INSTALL depends on that: INSTALL is also
// in kDialogs, and the general table would refuse its TextFile, TextLink and TextReg.
const TKeys kSections[] = {
    {"GLOBAL",
     {"InfoVersion", "Pages", "PageTitle", "VPS_Title", "FormFont", "FormWidth", "FormHeight",
      "FormTitle", "ImageWidth", "Product", "ProductId", "Uninstall", "Uninstall text",
      "Obsoletes", "Register", "Version", "Publisher", "DisplayIcon", "URLInfoAbout", "HelpLink",
      "Comments", "Architecture", "Privileges", "AllowDowngrade", "CloseApplications", "Languages"},
     {}},
    {"BACKCLOTH", {"Enabled", "UPColor", "DWColor", "ColorHor", "Title", "Text", "VPS_Title", "VPS_Text"}, {}},
    {"SUMMARY", {"Text"}, {}},
    {"USER_FIELDS", {"Fields"}, {"CPTN_", "INIT_"}},
    {"FILES_GROUPS", {"Groups", "Types", "GRPS_Fix"}, {"GRPS_", "CPTN_", "DESC_", "LIST_", "EXSZ_"}},
    {"FILES", {"DefaultPath", "DefaultDir", "List"}, {}},
    {"MENU", {"DefaultDir", "List"}, {}},
    {"REGISTER", {"List"}, {}},
    {"EXECUTE", {"List"}, {"DESC_"}},
    {"DIALOGS",
     {"DlgBtnAll", "DlgBtnYes", "DlgBtnNo", "DlgBtnSkip", "DlgBtnCancel", "DlgBtnOk", "DlgBtnBrowse",
      "DlgBtnAllUsers", "DlgBtnCurrentUser", "ScopeTitle", "ScopeText", "ScopeTwiceText",
      "DowngradeText"},
     {}},
    {"DLG_INSTALL", {"Title", "TextFile", "TextLink", "TextReg"}, {}},
    {"DLG_FILESINUSE", {"Title", "Text", "Close", "DontClose", "Restart"}, {}},
    {"UNINSTALLCMD",
     {"CustomUninstall", "Title", "PAGE1", "PAGE2", "PAGE3", "DLGCANCEL", "DLGSTART",
      "DLGDLLREMOVE", "DLGENDOK", "DLGENDOKNC", "UNBTNPREV", "UNBTNNEXT", "UNBTNCANC",
      "UNBTNSTART", "UNBTNAUTO", "UNBTNCUSTOM", "UNBTNSELALL"},
     {}},
};

// One table serves all page codes, so the licence keys pass on each page and not just on
// PAGE_CPYR.
const TKeys kPageSection{"PAGE_", kPageKeys, {}};
const TKeys kDialogSection{"DLG_", {"Title", "Text"}, {}};

struct TFields {
  const char* list;
  TNames names;
};

// A list without an entry here has its fields accepted unchecked by PkgKnownField, so a new list
// is checked only once it is added.
const TFields kFields[] = {
    {"FILES", {"Groups", "Name", "Source", "Pack id", "Size", "Time", "Attributes", "Shared", "InstMode", "LogWritten"}},
    {"REGISTER", {"Groups", "Key", "Name", "Type", "Data", "InstMode", "LogWritten"}},
    {"MENU", {"Groups", "Name", "Link", "Args", "WorkDir", "InstMode", "LogWritten"}},
    {"EXECUTE", {"Groups", "Caption", "Command", "Args"}},
    {"Obsoletes", {"Key", "Mode"}},
};

// The names keep their "@", and PkgSystemVariable compares whole names, so callers must pass the
// "@" and the exact extent of the variable.
const TNames kSystemVariables{
    "@WINVERMAJ", "@WINVERMIN", "@WINPLTFRMN", "@WINPLTFRM", "@WINVERSION", "@LANGUAGE",
    "@LANGCODE", "@KEYCLASS", "@KEYCUSER", "@KEYUSERS", "@KEYLM", "@KEYCUSW", "@KEYAUTO", "@STARTMENU",
    "@SMPROGRAMS", "@SMSTARTUP", "@SMFAVORITES", "@DESKTOP", "@SENDTO", "@FONTS", "@W", "@S",
    "@CF", "@PF", "@MEDIAF", "@CFGF", "@DVCF", "@WINUSER", "@TIME", "@DATE", "@HTIME", "@T",
    "@INSTSIGN", "@PRODUCT", "@PRODUCTID", "@UNINSTKEY", "@UNINSTDSP", "@WIZARDPAGES",
    "@GROUPS", "@INSTGROUPS", "@INSTTYPE", "@INSTAMOUNT", "@DISKSIZE", "@DISKFREE",
    "@SMFOLDERSUB", "@SMFOLDER", "@INSTITEM", "@SETUPRESULT", "@UPDATESTATE", "@OLDTGT",
    "@OLDSTART", "@OLDPRD", "@OLDPRDID", "@OLDGROUPS", "@OLDDATE", "@OLDTIME",
    "@OLDINSTSIGN", "@OLDUNINSTKEY", "@UNATTENDED"};

bool Same(const std::string& a, const std::string& b) { return TxtSame(a, b, 0); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  // The strict ">" refuses a text that is just the prefix, so the callers' substr behind it is not
  // empty.
  return text.size() > prefix.size() && Same(text.substr(0, prefix.size()), prefix);
}

bool InTable(const std::string& name, const TNames& table) {
  return std::any_of(table.begin(), table.end(), [&](const std::string& t) { return Same(t, name); });
}

// Edit distance with transpositions, ASCII case ignored.
size_t Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the fewest edits that turn the first i bytes of a into the first j bytes of b; the
  // extra row and column stand for the empty beginnings.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = TxtUpCase((uint8_t)a[i - 1]) == TxtUpCase((uint8_t)b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours cost one edit instead of two: "Titel" against "Title" reaches
      // d[3][3] + 1 = 1. The test for i and j above 1 keeps the indexes i - 2 and j - 2 in range.
      if (i > 1 && j > 1 && TxtUpCase((uint8_t)a[i - 1]) == TxtUpCase((uint8_t)b[j - 2]) &&
          TxtUpCase((uint8_t)a[i - 2]) == TxtUpCase((uint8_t)b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// Null means that no key table exists, which is also the answer for DEFAULT and VARIABLES; callers
// treat those two themselves.
const TKeys* KeysOf(const std::string& section) {
  for (const TKeys& k : kSections)
    if (Same(k.section, section)) return &k;
  if (StartsWith(section, "PAGE_") && InTable(section.substr(5), kPageCodes)) return &kPageSection;
  if (StartsWith(section, "DLG_") && InTable(section.substr(4), kDialogs)) return &kDialogSection;
  return nullptr;
}

TNames SectionNames() {
  TNames names{"DEFAULT", "VARIABLES"};
  for (const TKeys& k : kSections) names.push_back(k.section);
  for (const std::string& c : kPageCodes) names.push_back("PAGE_" + c);
  for (const std::string& d : kDialogs) names.push_back("DLG_" + d);
  return names;
}

// Appends to candidates and does not clear them, so that several calls in a row build one pool for
// PkgNearest.
bool KnownIn(const TKeys& keys, const std::string& key, TNames& candidates) {
  candidates.insert(candidates.end(), keys.names.begin(), keys.names.end());
  if (InTable(key, keys.names)) return true;
  for (const std::string& p : keys.prefixes)
    if (StartsWith(key, p)) return true;
  return false;
}

}  // namespace

std::string PkgPlainKey(const std::string& key) {
  // Cuts a "^" and the two characters behind it off the end: "Title^xy" has 8 bytes, the caret is
  // looked for at 5, and "Title" remains. A caret at another place stays part of the key.
  size_t caret = key.size() >= 3 ? key.size() - 3 : std::string::npos;
  return caret != std::string::npos && key[caret] == '^' ? key.substr(0, caret) : key;
}

std::string PkgNearest(const std::string& name, const TNames& table) {
  std::string best;
  // Names of up to 4 bytes may differ by one edit, longer ones by two; otherwise almost any short
  // name would resemble another. With the strict "<" below, the first of equally near names wins,
  // and an empty result means none was near enough.
  size_t bestDistance = name.size() <= 4 ? 2 : 3;  // nearer than this
  for (const std::string& t : table) {
    size_t d = Distance(name, t);
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

bool PkgKnownSection(const std::string& section, std::string& nearest) {
  nearest.clear();
  if (Same(section, "DEFAULT") || Same(section, "VARIABLES") || KeysOf(section)) return true;
  // "FILE" has 4 bytes and is one edit from "FILES", so "FILES" is proposed.
  nearest = PkgNearest(section, SectionNames());
  return false;
}

bool PkgKnownKey(const std::string& section, const std::string& key, std::string& nearest) {
  nearest.clear();
  std::string plain = PkgPlainKey(key);
  if (Same(section, "VARIABLES")) return true;
  TNames candidates;
  if (Same(section, "DEFAULT")) {  // the fallback of every section's lookup
    // The "||" skips tables only after a hit. On a miss each table has been asked, so candidates
    // then holds the names of them all.
    bool known = KnownIn(kPageSection, plain, candidates) || KnownIn(kDialogSection, plain, candidates);
    for (const TKeys& k : kSections) known = KnownIn(k, plain, candidates) || known;
    if (known) return true;
  } else {
    const TKeys* keys = KeysOf(section);
    // Keys of an unknown section pass, because there is no table to judge them by; PkgKnownSection
    // is what reports the section name itself.
    if (!keys || KnownIn(*keys, plain, candidates)) return true;
  }
  nearest = PkgNearest(plain, candidates);
  return false;
}

bool PkgKnownField(const std::string& list, const std::string& field, std::string& nearest) {
  nearest.clear();
  for (const TFields& f : kFields) {
    if (!Same(f.list, list)) continue;
    if (InTable(field, f.names)) return true;
    nearest = PkgNearest(field, f.names);
    return false;
  }
  return true;
}

bool PkgKnownPageCode(const std::string& code, std::string& nearest) {
  nearest.clear();
  if (InTable(code, kPageCodes)) return true;
  nearest = PkgNearest(code, kPageCodes);
  return false;
}

bool PkgSystemVariable(const std::string& name) { return InTable(name, kSystemVariables); }
