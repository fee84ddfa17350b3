// Uuninst: the uninstaller's start: the log its command line names and the
// install mode that log records. The uninstaller starts with the invoker's
// rights; a product installed for all users (or by a log without a scope)
// needs administrator rights to go, so the uninstaller then starts itself
// again elevated and ends with that instance's exit code. A per-user product
// is removed without elevation. The elevation comes first: only then is the
// private copy made (SelfRemove.h), by the instance that holds the
// rights, so its exit code reaches the caller through both.
//
// The log says which scope it was installed for, but a changed log may say
// anything: its fingerprint is looked up where the rights of this removal
// say the registration lies (UninstallRegistrationRoot), never where the log
// alone sends it.
#pragma once
#include <string>

#include "ExitCodes.h"
#include "SysResult.h"
#include "UninstallSwitches.h"

#ifdef _WIN32
#include <windows.h>

// The uninstaller's arguments as given (switches and the log path, quotes
// kept) without the markers of the program's own instances (the private
// copy's, then the elevated one's), the default log added (below); elevated
// tells whether the elevated marker was there.
std::string UninstallArguments(bool& elevated);
// " \"<own folder>\Instlog.lsl\"" when the program's own arguments name no
// log (and are not refused): the log beside the program is meant; else "".
std::string UninstallDefaultLogWord();
// The switches of those arguments, the install log's path made full
// (GetFullPathName: a relative path is taken from the current folder).
TUninstallSwitches UninstallCommandLine(bool& elevated);

// The install log's text as the file holds it (InstallLog.h: UTF-8 behind its
// mark, an older log's Windows-1252 converted). A failure carries its
// cause (a log that cannot be opened or read; ERROR_FILE_NOT_FOUND for no
// path); an empty file is read, with no bytes.
TSysResult UninstallReadLog(const std::string& path, std::string& bytes);

// The removal holds rights that the user's ordinary processes lack: it is
// the elevated instance, or its token is the full half of a split one.
bool UninstallRunsRaised();
// The root whose product registration vouches for the log (its
// fingerprint): the machine's for a product of all users (or a log without
// a scope) and for any removal that runs raised; the user's only for a
// per-user product removed with the user's own rights.
HKEY UninstallRegistrationRoot(const std::string& fullLog);

// Reads the mode of the log named on the command line and makes it the
// process's mode (registry view, HKEY_AUTO root). True, with the exit code,
// when an elevated instance did the removal and this one only waited (1602
// when it could not start: its cause goes to the diagnostic log of /LOG=).
// The private copy never hands over: its original did.
bool UninstallHandOverIfElevationNeeded(TExitCode& exitCode);
#endif
