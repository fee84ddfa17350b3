// engine: see UninstallTexts.h.
#include "UninstallTexts.h"

#include "BuiltInTexts.h"

std::string BuiltInUninstallText(const std::string& key, size_t language) {
  const size_t kEnglish = 0;  // the first of the built-in languages
  if (language >= BuiltInLanguages().size()) language = kEnglish;
  // The install log is written in UTF-8, so every language's text fits.
  std::string text = BuiltInText(language, "UNINSTALLCMD", key);
  return text.empty() ? BuiltInText(kEnglish, "UNINSTALLCMD", key) : text;
}
