// PackScript: the package's script as the programs read it. The entry
// "[SETUPINFO]" holds the script in the form its package says (PackFormat.h):
// UTF-8 in a package of version 3 with kPackScriptUtf8, Windows-1252 in one
// of version 2 and in the older stored chain. The setup program and the
// builder's commands that read a finished package take it only through here.
#pragma once
#include <string>

#include "Package.h"

// The name of the script entry.
extern const char* const kPackScriptEntry;  // "[SETUPINFO]"

// The script entry as UTF-8 into out (PackageRead's answer).
TPackRead PackageReadScript(TPackage& pkg, std::string& out);
