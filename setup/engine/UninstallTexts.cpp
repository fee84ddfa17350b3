// engine: see UninstallTexts.h.
#include "UninstallTexts.h"

#include "BuiltInTexts.h"
#include "TextCodec.h"

std::string BuiltInUninstallText(const std::string& key, const std::string& suffix) {
  const size_t kEnglish = 0;  // the first of the built-in languages
  size_t language = kEnglish;
  if (suffix.size() < 2 || !BuiltInLanguageForCode(suffix.substr(1), language)) language = kEnglish;
  // The install log is written in Windows-1252.
  std::string text;
  if (TxtUtf8ToCp1252(BuiltInText(language, "UNINSTALLCMD", key), text)) return text;
  TxtUtf8ToCp1252(BuiltInText(kEnglish, "UNINSTALLCMD", key), text);
  return text;
}
