// The built-in texts: every language file against English (keys, variable
// references, line breaks, accelerators), the table compiled from them, the
// choice of a language and the reader's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BuiltInTexts.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {

// ReadFiles fills the name and the bytes; lang stays empty until ParsedFiles has parsed them, and
// remains so for a file that yields no language.
struct TLangFile {
  std::string name;  // "de.lang"
  std::string bytes;
  TTextsLanguage lang;
};

std::vector<TLangFile> ReadFiles() {
  std::vector<TLangFile> files;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "support" / "languages")) {
    if (entry.path().extension() != ".lang") continue;
    // Binary, so that CR LF and every byte reach TextsParse and TxtIsUtf8 as they stand in the
    // file.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files.push_back({entry.path().filename().string(), s.str(), {}});
  }
  // A directory is listed in no promised order, and the tests rely on this one: files[0] is
  // English, and position i here is language i of the compiled table. Comparing en.lang with
  // itself gives false, as std::sort demands of its comparison.
  std::sort(files.begin(), files.end(), [](const TLangFile& a, const TLangFile& b) {
    if (a.name == "en.lang" || b.name == "en.lang") return a.name == "en.lang" && b.name != "en.lang";
    return a.name < b.name;
  });
  return files;
}

// Every file parsed; failures of the parse are the test's own.
std::vector<TLangFile> ParsedFiles() {
  std::vector<TLangFile> files = ReadFiles();
  for (TLangFile& f : files) {
    std::vector<TTextsLanguage> langs;
    std::vector<TTextsError> errors;
    // EXPECT and not ASSERT, which can only leave a function that returns void. A file that fails
    // keeps its place in the list, so the positions of the others do not shift.
    EXPECT_TRUE(TextsParse(f.bytes, langs, errors)) << f.name;
    for (const TTextsError& e : errors) ADD_FAILURE() << f.name << ":" << e.line << ": " << e.what;
    EXPECT_EQ(langs.size(), 1u) << f.name << ": one language per file";
    if (!langs.empty()) f.lang = langs[0];
  }
  return files;
}

// The references («NAME», %FILE%) and escapes (|n ...) of a text, sorted.
std::multiset<std::string> Markers(const std::string& text) {
  // A multiset, because a translation may move its references about but must hold each one as
  // often as English does.
  std::multiset<std::string> found;
  const std::string open = "\xC2\xAB", close = "\xC2\xBB";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    size_t end = text.find(close, at);
    // The closing mark is two bytes long, hence end + 2. A reference that is never closed takes
    // the whole rest of the text, so it differs from a properly closed one.
    found.insert(text.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at));
  }
  for (size_t at = text.find("%FILE%"); at != std::string::npos; at = text.find("%FILE%", at + 1))
    found.insert("%FILE%");
  // The search resumes behind both characters of an escape, so in "||n" the second bar does not
  // start another: the result is "||" alone, not "||" and "|n". A bar at the very end of a text
  // has no partner and is not counted.
  for (size_t at = text.find('|'); at != std::string::npos && at + 1 < text.size();
       at = text.find('|', at + 2))
    found.insert(text.substr(at, 2));
  return found;
}

// The accelerators of a text: the character after each single & (&& is an
// ampersand), ASCII letters as capitals.
std::vector<std::string> Accelerators(const std::string& text) {
  std::vector<std::string> keys;
  // An ampersand that ends the text has no character after it and counts for nothing.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Together with the loop's own step this passes both ampersands, so "&&&N" gives the single
      // accelerator N.
      ++i;
      continue;
    }
    // The lead byte tells how many bytes the UTF-8 character takes, so a Cyrillic or accented
    // accelerator is kept whole instead of being cut to its first byte.
    size_t len = 1;
    unsigned char c = (unsigned char)text[i + 1];
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    std::string key = text.substr(i + 1, len);
    if (len == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = (char)(key[0] - 32);
    keys.push_back(key);
  }
  return keys;
}

bool Cjk(const std::string& code) { return code == "JA" || code == "KO" || code == "ZH" || code == "TW"; }

// The form a key has in the .lang files and in the window groups below. Its case is kept, so
// comparing two names is stricter than looking a key up.
std::string Name(const TTextEntry& e) { return e.section + "." + e.key; }

}  // namespace

TEST(BuiltInTexts, FilesAreUtf8AndParse) {
  std::vector<TLangFile> files = ParsedFiles();
  // Without a minimum, an empty or wrong directory would let the loop below pass with nothing
  // checked. Sixteen is the number of codes listed at the end of this test.
  ASSERT_GE(files.size(), 16u);
  std::set<std::string> codes;
  for (const TLangFile& f : files) {
    size_t bad = 0;
    EXPECT_TRUE(TxtIsUtf8(f.bytes, &bad)) << f.name << ": not UTF-8 at byte " << bad;
    EXPECT_TRUE(codes.insert(f.lang.code).second) << f.name << ": code " << f.lang.code << " twice";
  }
  for (const char* code : {"EN", "DE", "FR", "ES", "IT", "PT", "NL", "PL", "CS", "RU", "UK", "TR",
                           "JA", "KO", "ZH", "TW"})
    EXPECT_TRUE(codes.count(code)) << "no language " << code;
}

// Every language has English's keys in English's order, no others, and in
// each text the same references, escapes and number of accelerators; the
// CJK languages write an accelerator as "(&N)" with English's letter.
TEST(BuiltInTexts, EveryLanguageMatchesEnglish) {
  std::vector<TLangFile> files = ParsedFiles();
  ASSERT_FALSE(files.empty());
  const TTextsLanguage& en = files[0].lang;
  ASSERT_EQ(en.code, "EN");
  for (size_t n = 1; n < files.size(); ++n) {
    const TLangFile& f = files[n];
    const TTextsLanguage& l = f.lang;
    // Looking up in both directions shows a missing key and a surplus one by name; the walk by
    // position further down then needs to judge the order only.
    for (const TTextEntry& e : en.texts)
      EXPECT_TRUE(TextsFind(l, e.section, e.key)) << f.name << ": no " << Name(e);
    for (const TTextEntry& e : l.texts)
      EXPECT_TRUE(TextsFind(en, e.section, e.key)) << f.name << ":" << e.line << ": " << Name(e)
                                                   << " is no key of English";
    for (size_t i = 0; i < l.texts.size() && i < en.texts.size(); ++i) {
      const TTextEntry& e = en.texts[i];
      const TTextEntry& t = l.texts[i];
      if (Name(e) != Name(t)) {
        ADD_FAILURE() << f.name << ":" << t.line << ": " << Name(t) << " where English has " << Name(e);
        // After the first key out of place the later pairs would be mismatched too, so one report
        // per file is enough.
        break;
      }
      EXPECT_EQ(Markers(t.text), Markers(e.text)) << f.name << ":" << t.line << ": " << Name(t);
      std::vector<std::string> ea = Accelerators(e.text), ta = Accelerators(t.text);
      EXPECT_EQ(ta.size(), ea.size()) << f.name << ":" << t.line << ": accelerators of " << Name(t);
      // With exactly one accelerator on each side it is clear which letter belongs to which.
      // English "&Next >" gives N, so the Japanese text must contain "(&N)".
      if (!Cjk(l.code) || ea.size() != 1 || ta.size() != 1) continue;
      EXPECT_NE(t.text.find("(&" + ea[0] + ")"), std::string::npos)
          << f.name << ":" << t.line << ": " << Name(t) << " wants (&" << ea[0] << ")";
    }
  }
}

// The texts one window shows at once: their accelerators differ.
TEST(BuiltInTexts, AcceleratorsUniquePerWindow) {
  // Each group lists keys as Section.Key. A key may stand in several groups, since the same button
  // appears on several pages, and its accelerator must be free in each of them.
  const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
      {"wizard pages", {"DEFAULT.BtnPrev", "DEFAULT.BtnNext", "DEFAULT.BtnCanc"}},
      {"licence page", {"DEFAULT.BtnPrev", "DEFAULT.BtnNext", "DEFAULT.BtnCanc", "PAGE_CPYR.TextAccept",
                        "PAGE_CPYR.TextDecline"}},
      {"folder page", {"DEFAULT.BtnPrev", "DEFAULT.BtnNext", "DEFAULT.BtnCanc", "DIALOGS.DlgBtnBrowse"}},
      {"ready page", {"DEFAULT.BtnPrev", "PAGE_INST.BtnNext", "DEFAULT.BtnCanc"}},
      {"end page", {"DEFAULT.BtnPrev", "DEFAULT.BtnNext", "PAGE_SEND.BtnCanc"}},
      {"All/Yes/No", {"DIALOGS.DlgBtnAll", "DIALOGS.DlgBtnYes", "DIALOGS.DlgBtnNo"}},
      {"Skip/Cancel", {"DIALOGS.DlgBtnSkip", "DIALOGS.DlgBtnCancel"}},
      {"Ok/Cancel", {"DIALOGS.DlgBtnOk", "DIALOGS.DlgBtnCancel"}},
      {"scope question", {"DIALOGS.DlgBtnAllUsers", "DIALOGS.DlgBtnCurrentUser"}},
      {"uninstaller, first page", {"UNINSTALLCMD.UNBTNPREV", "UNINSTALLCMD.UNBTNNEXT", "UNINSTALLCMD.UNBTNCANC",
                                   "UNINSTALLCMD.UNBTNAUTO", "UNINSTALLCMD.UNBTNCUSTOM"}},
      {"uninstaller, selection", {"UNINSTALLCMD.UNBTNPREV", "UNINSTALLCMD.UNBTNNEXT", "UNINSTALLCMD.UNBTNCANC",
                                  "UNINSTALLCMD.UNBTNSELALL"}},
      {"uninstaller, ready page", {"UNINSTALLCMD.UNBTNPREV", "UNINSTALLCMD.UNBTNSTART", "UNINSTALLCMD.UNBTNCANC"}},
  };
  for (const TLangFile& f : ParsedFiles())
    for (const auto& group : groups) {
      // Starts afresh for each file and group: the same letter may serve in two windows, but not
      // twice in one.
      std::map<std::string, std::string> seen;
      for (const char* name : group.second) {
        std::string n = name;
        size_t dot = n.find('.');
        const std::string* text = TextsFind(f.lang, n.substr(0, dot), n.substr(dot + 1));
        // Has to be an ASSERT: the text is dereferenced just below.
        ASSERT_TRUE(text) << f.name << ": no " << n;
        for (const std::string& key : Accelerators(*text)) {
          // emplace leaves an entry that is already there alone, so on a clash it->second still
          // names the text that took the letter first.
          auto [it, fresh] = seen.emplace(key, n);
          EXPECT_TRUE(fresh) << f.name << ", " << group.first << ": &" << key << " in " << n
                             << " and " << it->second;
        }
      }
    }
}

// The table the build compiled holds exactly what the files say.
TEST(BuiltInTexts, CompiledTableIsTheFiles) {
  std::vector<TLangFile> files = ParsedFiles();
  const std::vector<TTextsLanguage>& built = BuiltInLanguages();
  // The loop indexes both lists by the same i, so their sizes must agree before it runs.
  ASSERT_EQ(built.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const TTextsLanguage& want = files[i].lang;
    EXPECT_EQ(built[i].code, want.code);
    EXPECT_EQ(built[i].name, want.name);
    EXPECT_EQ(built[i].langIds, want.langIds);
    EXPECT_EQ(built[i].aliases, want.aliases);
    // The list carries only what is needed to choose a language; the texts come with
    // BuiltInLanguage(i).
    EXPECT_TRUE(built[i].texts.empty()) << want.code;
    const TTextsLanguage& whole = BuiltInLanguage(i);
    EXPECT_EQ(whole.code, want.code);
    EXPECT_EQ(whole.englishName, want.englishName);
    EXPECT_EQ(whole.langIds, want.langIds);
    ASSERT_EQ(whole.texts.size(), want.texts.size()) << want.code;
    for (size_t k = 0; k < want.texts.size(); ++k) {
      EXPECT_EQ(Name(whole.texts[k]), Name(want.texts[k]));
      EXPECT_EQ(whole.texts[k].text, want.texts[k].text) << want.code << " " << Name(want.texts[k]);
    }
  }
  // The addresses are compared: an index past the end gives the English object itself, not a copy
  // of it.
  EXPECT_EQ(&BuiltInLanguage(files.size()), &BuiltInLanguage(0));  // no such language: English
  size_t de = 0;
  ASSERT_TRUE(BuiltInLanguageForCode("de", de));
  // The compiled table is asked in lower case and still finds the key the file writes as
  // DLG_EXIT.Title.
  EXPECT_EQ(BuiltInText(de, "dlg_exit", "title"), *TextsFind(files[de].lang, "DLG_EXIT", "Title"));
  EXPECT_EQ(BuiltInText(0, "DEFAULT", "BtnNext"), "&Next >");
  // A key that does not exist gives an empty text, even though the language does exist.
  EXPECT_EQ(BuiltInText(de, "NO_SECTION", "Title"), "");
  EXPECT_EQ(BuiltInText(999, "DEFAULT", "BtnNext"), "&Next >");  // no such language: English
}

TEST(BuiltInTexts, NoLanguageIdClaimedTwice) {
  // Maps each identifier to the first language that claims it. An identifier listed twice within
  // one language is reported as well.
  std::map<uint16_t, std::string> owner;
  for (const TTextsLanguage& l : BuiltInLanguages())
    for (uint16_t id : l.langIds) {
      auto [it, fresh] = owner.emplace(id, l.code);
      EXPECT_TRUE(fresh) << std::hex << id << " in " << l.code << " and " << it->second;
    }
}

// The user's UI language: exactly, else its primary language, else English.
TEST(BuiltInTexts, ChoiceByLangId) {
  // The primary language is the low ten bits of a Windows language identifier: 0x0C07 and 0x0407
  // both give 0x07, German. Simplified and Traditional Chinese share 0x04, so the primary language
  // alone cannot tell ZH from TW. Belarusian 0x0423 gives 0x23, Russian 0x0419 gives 0x19.
  const struct {
    uint16_t langId;
    const char* code;
  } cases[] = {
      {0x0409, "EN"}, {0x0809, "EN"},  // en-US, en-GB
      {0x0407, "DE"}, {0x0C07, "DE"}, {0x0807, "DE"},  // de-DE, de-AT, de-CH
      {0x040C, "FR"}, {0x0C0C, "FR"},  // fr-FR, fr-CA
      {0x0C0A, "ES"}, {0x080A, "ES"},  // es-ES, es-MX
      {0x0410, "IT"},
      {0x0416, "PT"}, {0x0816, "PT"},  // pt-BR, and pt-PT takes Brazilian Portuguese
      {0x0413, "NL"}, {0x0813, "NL"},  // nl-NL, nl-BE
      {0x0415, "PL"}, {0x0405, "CS"}, {0x0419, "RU"}, {0x0422, "UK"}, {0x041F, "TR"},
      {0x0411, "JA"}, {0x0412, "KO"},
      {0x0804, "ZH"}, {0x1004, "ZH"}, {0x0004, "ZH"},                  // zh-CN, zh-SG, zh-Hans
      {0x0404, "TW"}, {0x0C04, "TW"}, {0x1404, "TW"}, {0x7C04, "TW"},  // zh-TW, zh-HK, zh-MO, zh-Hant
      {0x040E, "EN"}, {0x0401, "EN"}, {0x0000, "EN"}, {0xFFFF, "EN"},  // Hungarian, Arabic, none
      {0x0423, "EN"},  // Belarusian: not Russian, whose primary language it does not share
  };
  const std::vector<TTextsLanguage>& langs = BuiltInLanguages();
  for (const auto& c : cases)
    EXPECT_EQ(langs[BuiltInLanguageForLangId(c.langId)].code, c.code) << std::hex << c.langId;
}

TEST(BuiltInTexts, ChoiceByCode) {
  // Case, blanks around the code and the choice of "-" or "_" make no difference, and JP, CZ and
  // KR are accepted as other names. A mere beginning such as "D" finds nothing, nor does "DEU-X"
  // pass for DE.
  const struct {
    const char* code;
    const char* want;  // nullptr: none
  } cases[] = {
      {"DE", "DE"}, {"de", "DE"}, {" fr ", "FR"}, {"pt-BR", "PT"}, {"pt_br", "PT"},
      {"JA", "JA"}, {"JP", "JA"}, {"zh-CN", "ZH"}, {"zh-Hans", "ZH"}, {"zh-TW", "TW"},
      {"ZH_HK", "TW"}, {"CS", "CS"}, {"CZ", "CS"}, {"UK", "UK"}, {"KR", "KO"},
      {"", nullptr}, {"XX", nullptr}, {"D", nullptr}, {"DEU-X", nullptr},
  };
  const std::vector<TTextsLanguage>& langs = BuiltInLanguages();
  for (const auto& c : cases) {
    // A value no real index has, so the last check can tell that a failed search left the caller's
    // variable alone.
    size_t index = 12345;
    bool found = BuiltInLanguageForCode(c.code, index);
    EXPECT_EQ(found, c.want != nullptr) << c.code;
    if (found && c.want) EXPECT_EQ(langs[index].code, c.want) << c.code;
    if (!found) EXPECT_EQ(index, 12345u) << c.code;
  }
}

// The choice over a list of its own: no English falls back to the first.
TEST(BuiltInTexts, ChoiceIsPure) {
  std::vector<TTextsLanguage> langs(2);
  langs[0].code = "DE";
  // The bare primary language, without a region. It matches 0x0407 only by way of its low ten
  // bits.
  langs[0].langIds = {0x07};
  langs[1].code = "XA";
  langs[1].langIds = {0x0C07};
  // The first entry would match by its primary language 0x07, but the exact 0x0C07 further down
  // the list is preferred.
  EXPECT_EQ(TextsLanguageForLangId(langs, 0x0C07), 1u);  // exact wins over primary
  EXPECT_EQ(TextsLanguageForLangId(langs, 0x0407), 0u);
  // Neither entry has the primary language 0x11, and no entry has the code EN, so index 0 is left.
  EXPECT_EQ(TextsLanguageForLangId(langs, 0x0411), 0u);
}

TEST(BuiltInTexts, ReaderRefusals) {
  const std::string head = "Language.Code=XX\nLanguage.Name=X\nLanguage.EnglishName=X\nLanguage.LangIds=0x07\n";
  const struct {
    std::string source;
    int line;
    const char* what;
  } cases[] = {
      {"DEFAULT.BtnNext=&Next\n", 1, "before the first Language.Code"},
      {head + "no equals sign\n", 5, "not a Section.Key=text"},
      {head + "NoDot=x\n", 5, "not a Section.Key=text"},
      {head + ".Key=x\n", 5, "not a Section.Key=text"},
      {head + "A.B=\n", 5, "empty text"},
      {head + "A.B=x\nA.b=y\n", 6, "given twice"},
      {head + "Language.Colour=red\n", 5, "unknown language line"},
      {"Language.Code=XX\nLanguage.Name=X\nLanguage.EnglishName=X\nLanguage.LangIds=0x1G\n", 4,
       "no language identifier"},
      {"Language.Code=XX\nLanguage.Name=X\nLanguage.LangIds=7\n", 1, "no Language.EnglishName"},
      {head + "Language.Code=YY\n", 5, "no Language.Name"},
  };
  for (const auto& c : cases) {
    std::vector<TTextsLanguage> langs;
    std::vector<TTextsError> errors;
    EXPECT_FALSE(TextsParse(c.source, langs, errors)) << c.source;
    ASSERT_FALSE(errors.empty()) << c.source;
    // Only the first error is held to the table; a source may lead to more.
    EXPECT_EQ(errors[0].line, c.line) << c.source;
    EXPECT_NE(errors[0].what.find(c.what), std::string::npos) << errors[0].what;
  }
  // Comments, blank lines, CR LF and blanks after a text are fine.
  std::vector<TTextsLanguage> langs;
  std::vector<TTextsError> errors;
  ASSERT_TRUE(TextsParse("# c\r\n\r\n" + head + "  # indented comment\nA.B=x y  \r\n", langs, errors));
  ASSERT_EQ(langs.size(), 1u);
  EXPECT_EQ(langs[0].texts[0].text, "x y");
  EXPECT_EQ(langs[0].texts[0].line, 8);
}
