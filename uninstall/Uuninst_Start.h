// Uuninst: the uninstaller's start: the log its command line names and the
// install mode that log records. The uninstaller starts with the invoker's
// rights; a product installed for all users (or by a log without a scope)
// needs administrator rights to go, so the uninstaller then starts itself
// again elevated and ends with that instance's exit code. A per-user product
// is removed without elevation.
#pragma once
#include <string>

#ifdef _WIN32
// The uninstaller's arguments as given (switches and the log path, quotes
// kept) without the marker of the elevated instance; elevated tells whether
// the marker was there.
std::string UninstallArguments(bool& elevated);

// Reads the mode of the log named on the command line and makes it the
// process's mode (registry view, HKEY_AUTO root). True, with the exit code,
// when an elevated instance did the removal and this one only waited.
bool UninstallHandOverIfElevationNeeded(int& exitCode);
#endif
