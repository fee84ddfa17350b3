// BuiltInTexts: the texts the programs show where the script gives none, in
// every language the programs know, and which of those languages a run
// speaks.
//
// Each language is one file of support/languages/ (UTF-8): comment lines
// starting with #, then "Language.*" lines that describe the language, then
// one "Section.Key=text" line per text, the section and key of the script
// that the text stands in for. A text is in the script's form: «NAME»
// references, |n escapes, & accelerators; the caller decodes and expands it
// as it does a script's own value. The build compiles the files into the
// programs (cmake/gen-texts.cmake): nothing is read from disk at run time.
//
// The texts are UTF-8. Programs that still show Windows-1252 convert with
// TxtUtf8ToCp1252 (TextCodec.h), which refuses the languages that do not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One text line of a language file.
struct TTextEntry {
  std::string section;  // "PAGE_INTR"
  std::string key;      // "Title"
  std::string text;     // in the script's form
  int line = 0;         // 1-based, in the file (or the table) it was read from
};

// One language: what its Language lines say, and its texts in file order.
struct TTextsLanguage {
  std::string code;                // Language.Code, "DE": for /LANG=, LNG= and the log
  std::string name;                // Language.Name, its own name: "Deutsch"
  std::string englishName;         // Language.EnglishName: "German"
  std::vector<std::string> aliases;  // Language.Aliases: further codes, "DE-DE;DE-AT"
  // Language.LangIds: Windows language identifiers. One with a sublanguage
  // (0x0C04) is matched exactly; a primary language alone (0x07, sublanguage
  // 0) stands for every sublanguage that no language claims exactly.
  std::vector<uint16_t> langIds;
  std::vector<TTextEntry> texts;
};

struct TTextsError {
  int line;
  std::string what;
};

// Reads language files, one or several in a row: a language begins at its
// Language.Code line. Blank lines, lines starting with # and CR line ends
// are allowed. Answers false (with every fault in errors) for a line that is
// no "Section.Key=text", an empty text, a key given twice in one language, a
// text before the first Language.Code, or a language without Name,
// EnglishName or LangIds, or with a LangIds item that is no number.
bool TextsParse(const std::string& source, std::vector<TTextsLanguage>& languages,
                std::vector<TTextsError>& errors);

// The text of a key in one language (section and key ignore ASCII case), or
// nullptr when the language has none.
const std::string* TextsFind(const TTextsLanguage& language, const std::string& section,
                             const std::string& key);

// The choice of a language, pure functions over a list of languages:
// the user's UI language (GetUserDefaultUILanguage) exactly, else its primary
// language, else English (the language coded EN; the first when none is).
size_t TextsLanguageForLangId(const std::vector<TTextsLanguage>& languages, uint16_t langId);
// A code as /LANG= or LNG= give it: a language's code or one of its aliases,
// ASCII case ignored, "_" taken for "-". False (index unchanged) when no
// language has it.
bool TextsLanguageForCode(const std::vector<TTextsLanguage>& languages, const std::string& code,
                          size_t& index);

// The languages compiled into the program, English first, as their Language
// lines describe them (their texts lists are empty: BuiltInLanguage);
// decompressed on the first call.
const std::vector<TTextsLanguage>& BuiltInLanguages();
// One of them whole, its texts read on the first call for it (a run reads
// its own language and English, not every one): an index of
// BuiltInLanguages(), English for any other.
const TTextsLanguage& BuiltInLanguage(size_t language);
// The built-in text of a key in a language (an index of BuiltInLanguages()),
// English where that language lacks it, "" where English does too.
std::string BuiltInText(size_t language, const std::string& section, const std::string& key);
// The built-in forms of the choice.
size_t BuiltInLanguageForLangId(uint16_t langId);
bool BuiltInLanguageForCode(const std::string& code, size_t& index);
