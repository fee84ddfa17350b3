// wizard: the languages a script offers and the one the language dialog
// preselects, before the first page.
//
// A script offers the languages of [GLOBAL] "Languages" (codes separated by
// ";", in that order), or else English (its plain keys and the built-in
// texts) and the languages of its key^XX variants, in the order they first
// appear. Two or more offered: a person is asked (the language dialog), an
// unattended run and /LANG= or LNG= are not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"

struct TOfferedLanguage {
  std::string code;  // as the script gives it: "DE", "pt-BR"; its first two letters are the suffix
  std::string name;  // the language's own name ("Deutsch"); the code for one the programs do not know
};

// The languages the script offers, each code once (ASCII case ignored).
std::vector<TOfferedLanguage> ScriptLanguages(const TSetupContext& ctx);
// The one of them the user's UI language chooses by the rule of the built-in
// texts (exactly, else its primary language, else English, else the first).
size_t PreselectedLanguage(const std::vector<TOfferedLanguage>& offered, uint16_t langId);
