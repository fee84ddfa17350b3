// wizard: see LanguageChoice.h.
#include "LanguageChoice.h"

#include "BuiltInTexts.h"
#include "Strut.h"

namespace {

// Takes its own copy of the code, so trimming leaves the caller's string alone. The first spelling
// of a duplicate stays: "DE", then "de", offers only "DE".
void Offer(std::vector<TOfferedLanguage>& offered, std::string code) {
  TxtTrimSpaces(code);
  if (code.empty()) return;
  for (const TOfferedLanguage& o : offered)
    if (TxtSame(o.code, code, 0)) return;
  size_t index = 0;
  std::string name = BuiltInLanguageForCode(code, index) ? BuiltInLanguages()[index].name : code;
  offered.push_back({code, name});
}

// The XX of a line "key^XX=value" (blanks allowed before "="); empty for any
// other line.
std::string VariantCode(const std::string& script, size_t start, size_t end) {
  size_t eq = script.find('=', start);
  // The search runs past the line's end, so an "=" found in a later line has to be rejected here.
  if (eq == std::string::npos || eq >= end) return std::string();
  size_t stop = eq;
  while (stop > start && (script[stop - 1] == ' ' || script[stop - 1] == '\t')) --stop;
  // In "Title^DE =x" stop moves back to 8, the "^" is at 5 and the code is taken from 6. The
  // minimum of four characters leaves at least one for the key and keeps stop - 3 inside the line.
  if (stop < start + 4 || script[stop - 3] != '^') return std::string();
  const char first = script[start];
  if (first == '"' || first == ';' || first == '[') return std::string();
  return script.substr(stop - 2, 2);
}

}  // namespace

std::vector<TOfferedLanguage> ScriptLanguages(const TSetupContext& ctx) {
  std::vector<TOfferedLanguage> offered;
  const std::string listed = ScriptText(ctx, "GLOBAL", "Languages");
  // A list in the script is final: the variants are not scanned, even when its entries are all
  // blank.
  if (!listed.empty()) {
    std::string code;
    for (int32_t i = 0, n = TxtCountTkns(listed, ";"); i < n; ++i) {
      TxtGetTkn(listed, code, ";", i, 0);
      Offer(offered, code);
    }
    return offered;
  }
  const std::string& s = ctx.script;
  bool variants = false;
  std::vector<TOfferedLanguage> found;
  for (size_t start = 0; start < s.size();) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    size_t first = s.find_first_not_of(" \t", start);
    if (first != std::string::npos && first < end) {
      std::string code = VariantCode(s, first, end);
      if (!code.empty()) {
        variants = true;
        Offer(found, code);
      }
    }
    start = end + 1;
  }
  // Without variants the result is empty, not English alone; ChooseLanguage then asks nothing.
  if (!variants) return offered;
  Offer(offered, "EN");
  // Offering again drops an English variant already placed first: DE, EN found gives EN, DE.
  for (const TOfferedLanguage& o : found) Offer(offered, o.code);
  return offered;
}

// Candidates keep the order and number of the offered languages, so the result indexes both. An
// empty list also gives 0, so callers check the size before indexing.
size_t PreselectedLanguage(const std::vector<TOfferedLanguage>& offered, uint16_t langId) {
  // The offered languages as the rule sees them: each with the identifiers
  // of its built-in language (none for one the programs do not know).
  std::vector<TTextsLanguage> candidates;
  for (const TOfferedLanguage& o : offered) {
    TTextsLanguage l;
    l.code = o.code;
    size_t index = 0;
    if (BuiltInLanguageForCode(o.code, index)) {
      l.aliases = BuiltInLanguages()[index].aliases;
      // The script's code may differ from the built-in one, so the latter is kept as an alias.
      l.aliases.push_back(BuiltInLanguages()[index].code);
      l.langIds = BuiltInLanguages()[index].langIds;
    }
    candidates.push_back(l);
  }
  return candidates.empty() ? 0 : TextsLanguageForLangId(candidates, langId);
}
