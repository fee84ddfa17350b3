// engine: the uninstaller's built-in texts, for a script that gives none of
// its own in [UNINSTALLCMD]: without them the uninstaller would find the log
// damaged and remove nothing. They are the UNINSTALLCMD texts of the
// programs' built-in languages (BuiltInTexts.h).
#pragma once
#include <cstddef>
#include <string>

// The built-in text of an [UNINSTALLCMD] key in the language of the run's
// built-in texts (an index of BuiltInLanguages(), as TSetupContext's
// textsLanguage), with «@PRODUCT» where the product's name goes: the
// language's, else English; empty for a key without one (CustomUninstall:
// the uninstaller opens on its ready page). Not by the script's language
// suffix: a Chinese system's suffix is "^CH", which names no language.
std::string BuiltInUninstallText(const std::string& key, size_t language);
