// BuiltInTexts: the language files' reader, the choice of a language, and
// the table compiled into the program.
#include "BuiltInTexts.h"

#include <zstd.h>

#include "Strut.h"

extern const uint8_t kBuiltInTextsPacked[];
extern const size_t kBuiltInTextsPackedSize;
extern const size_t kBuiltInTextsSize;

namespace {

bool Same(const std::string& a, const std::string& b) { return TxtSame(a, b, 0); }

std::vector<std::string> Items(const std::string& list) { return TxtTrimmedTkns(list, ";"); }

// "0x0C07" or "3079"; false for anything else or a value above 0xFFFF.
bool ParseLangId(const std::string& item, uint16_t& id) {
  const bool hex = item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X');
  size_t i = hex ? 2 : 0;
  if (i >= item.size()) return false;
  uint32_t value = 0;
  for (; i < item.size(); ++i) {
    char c = item[i];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + (uint32_t)digit;
    if (value > 0xFFFF) return false;
  }
  id = (uint16_t)value;
  return true;
}

// A Language line; false for a name the files do not use.
bool TakeLanguageLine(TTextsLanguage& lang, const TTextEntry& e, std::vector<TTextsError>& errors) {
  if (Same(e.key, "Name")) lang.name = e.text;
  else if (Same(e.key, "EnglishName")) lang.englishName = e.text;
  else if (Same(e.key, "Aliases")) lang.aliases = Items(e.text);
  else if (Same(e.key, "LangIds")) {
    for (const std::string& item : Items(e.text)) {
      uint16_t id = 0;
      if (ParseLangId(item, id)) lang.langIds.push_back(id);
      else errors.push_back({e.line, "Language.LangIds: \"" + item + "\" is no language identifier"});
    }
  } else return false;
  return true;
}

void CheckLanguage(const TTextsLanguage& lang, int line, std::vector<TTextsError>& errors) {
  const char* missing = lang.name.empty()          ? "Language.Name"
                        : lang.englishName.empty() ? "Language.EnglishName"
                        : lang.langIds.empty()     ? "Language.LangIds"
                                                   : nullptr;
  if (missing) errors.push_back({line, "language " + lang.code + " has no " + missing});
}

// One "Section.Key=text" line; false when it is none.
bool SplitLine(const std::string& line, TTextEntry& e) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  std::string name = line.substr(0, eq);
  TxtTrimSpaces(name);
  size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  e.section = name.substr(0, dot);
  e.key = name.substr(dot + 1);
  e.text = line.substr(eq + 1);
  while (!e.text.empty() && (e.text.back() == ' ' || e.text.back() == '\t')) e.text.pop_back();
  return true;
}

void TakeEntry(std::vector<TTextsLanguage>& languages, int& started, const TTextEntry& e,
               std::vector<TTextsError>& errors) {
  if (e.text.empty()) return errors.push_back({e.line, e.section + "." + e.key + ": empty text"});
  if (Same(e.section, "Language") && Same(e.key, "Code")) {
    if (!languages.empty()) CheckLanguage(languages.back(), started, errors);
    languages.emplace_back();
    languages.back().code = e.text;
    started = e.line;
    return;
  }
  if (languages.empty()) return errors.push_back({e.line, "a text before the first Language.Code"});
  TTextsLanguage& lang = languages.back();
  if (Same(e.section, "Language")) {
    if (!TakeLanguageLine(lang, e, errors))
      errors.push_back({e.line, "unknown language line Language." + e.key});
    return;
  }
  if (TextsFind(lang, e.section, e.key))
    return errors.push_back({e.line, e.section + "." + e.key + " given twice"});
  lang.texts.push_back(e);
}

// A line of the table that starts with "Language." (ASCII case ignored,
// blanks before it allowed): the only lines the choice of a language reads.
bool IsLanguageLine(const std::string& source, size_t start, size_t end) {
  static const char kPrefix[] = "language.";
  while (start < end && (source[start] == ' ' || source[start] == '\t')) ++start;
  if (end - start < sizeof kPrefix - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kPrefix; ++i) {
    char c = source[start + i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != kPrefix[i]) return false;
  }
  return true;
}

// The table compiled into the program, decompressed on first use: what each
// language's Language lines say, for the choice of a language, and where its
// lines are. A language's texts are read when it is first asked for (a run
// needs its own and English), not all sixteen at start-up.
struct TBuiltInPart {
  size_t begin, end;                  // the language's bytes of the source
  std::vector<TTextsLanguage> whole;  // the language with its texts, once read
};

struct TBuiltInTable {
  std::string source;
  std::vector<TTextsLanguage> described;  // Language lines only
  std::vector<TBuiltInPart> parts;        // in the same order
  TTextsLanguage none;                    // when the table does not decode
};

void DescribeLanguages(TBuiltInTable& table) {
  const std::string& source = table.source;
  std::string header;
  for (size_t start = 0; start < source.size();) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    TTextEntry e;
    if (IsLanguageLine(source, start, end) && SplitLine(source.substr(start, end - start), e)) {
      if (Same(e.key, "Code")) {
        if (!table.parts.empty()) table.parts.back().end = start;
        table.parts.push_back({start, source.size(), {}});
      }
      header.append(source, start, end - start).push_back('\n');
    }
    start = end + 1;
  }
  std::vector<TTextsError> errors;
  // The build made the table from files that the tests read: it decodes.
  TextsParse(header, table.described, errors);
  if (table.described.size() != table.parts.size()) {
    table.described.clear();
    table.parts.clear();
  }
}

TBuiltInTable DecodeBuiltIn() {
  TBuiltInTable table;
  table.source.assign(kBuiltInTextsSize, '\0');
  size_t got = ZSTD_decompress(&table.source[0], table.source.size(), kBuiltInTextsPacked,
                               kBuiltInTextsPackedSize);
  if (!ZSTD_isError(got) && got == table.source.size()) DescribeLanguages(table);
  return table;
}

TBuiltInTable& BuiltInTable() {
  static TBuiltInTable table = DecodeBuiltIn();
  return table;
}

}  // namespace

bool TextsParse(const std::string& source, std::vector<TTextsLanguage>& languages,
                std::vector<TTextsError>& errors) {
  const size_t before = errors.size();
  int number = 0, started = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    TTextEntry e;
    e.line = number;
    if (!SplitLine(line, e)) {
      errors.push_back({number, "not a Section.Key=text line"});
      continue;
    }
    TakeEntry(languages, started, e, errors);
  }
  if (!languages.empty()) CheckLanguage(languages.back(), started, errors);
  return errors.size() == before;
}

const std::string* TextsFind(const TTextsLanguage& language, const std::string& section,
                             const std::string& key) {
  for (const TTextEntry& e : language.texts)
    if (Same(e.key, key) && Same(e.section, section)) return &e.text;
  return nullptr;
}

size_t TextsLanguageForLangId(const std::vector<TTextsLanguage>& languages, uint16_t langId) {
  const uint16_t kPrimaryMask = 0x3FF;
  for (size_t i = 0; i < languages.size(); ++i)
    for (uint16_t id : languages[i].langIds)
      if ((id & ~kPrimaryMask) != 0 && id == langId) return i;
  for (size_t i = 0; i < languages.size(); ++i)
    for (uint16_t id : languages[i].langIds)
      if ((id & ~kPrimaryMask) == 0 && id == (langId & kPrimaryMask)) return i;
  size_t english = 0;
  TextsLanguageForCode(languages, "EN", english);
  return english;
}

bool TextsLanguageForCode(const std::vector<TTextsLanguage>& languages, const std::string& code,
                          size_t& index) {
  std::string wanted = code;
  TxtTrimSpaces(wanted);
  for (char& c : wanted)
    if (c == '_') c = '-';
  if (wanted.empty()) return false;
  for (size_t i = 0; i < languages.size(); ++i) {
    bool match = Same(languages[i].code, wanted);
    for (const std::string& alias : languages[i].aliases) match = match || Same(alias, wanted);
    if (match) {
      index = i;
      return true;
    }
  }
  return false;
}

const std::vector<TTextsLanguage>& BuiltInLanguages() { return BuiltInTable().described; }

const TTextsLanguage& BuiltInLanguage(size_t language) {
  TBuiltInTable& table = BuiltInTable();
  if (table.parts.empty()) return table.none;
  if (language >= table.parts.size()) language = 0;
  TBuiltInPart& part = table.parts[language];
  if (part.whole.empty()) {
    std::vector<TTextsError> errors;
    TextsParse(table.source.substr(part.begin, part.end - part.begin), part.whole, errors);
  }
  return part.whole.size() == 1 ? part.whole[0] : table.described[language];
}

std::string BuiltInText(size_t language, const std::string& section, const std::string& key) {
  const std::string* text = TextsFind(BuiltInLanguage(language), section, key);
  if (!text) text = TextsFind(BuiltInLanguage(0), section, key);
  return text ? *text : std::string();
}

size_t BuiltInLanguageForLangId(uint16_t langId) {
  return TextsLanguageForLangId(BuiltInLanguages(), langId);
}

bool BuiltInLanguageForCode(const std::string& code, size_t& index) {
  return TextsLanguageForCode(BuiltInLanguages(), code, index);
}
