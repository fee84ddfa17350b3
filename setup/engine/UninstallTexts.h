// engine: the uninstaller's built-in texts, for a script that gives none of
// its own in [UNINSTALLCMD]: without them the uninstaller would find the log
// damaged and remove nothing. They are the UNINSTALLCMD texts of the
// programs' built-in languages (BuiltInTexts.h).
#pragma once
#include <string>

// The built-in text of an [UNINSTALLCMD] key for the language suffix ("^DE")
// in Windows-1252, with «@PRODUCT» where the product's name goes: the
// language's, else English (a language the code page cannot write, a code
// no language has); empty for a key without one (CustomUninstall: the
// uninstaller opens on its ready page).
std::string BuiltInUninstallText(const std::string& key, const std::string& suffix);
