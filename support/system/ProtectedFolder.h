// ProtectedFolder: folders that only the system and the administrators can
// change, for what a run holding administrator rights will trust later (a
// library it loads, files it moves into system folders, backups it puts
// back, its journal).
//
// A protected folder lies in a machine location (the Windows folder's
// "Temp", else %ProgramData%), never in a user's own %TEMP%, which the same
// user's processes without rights can write. It is made with an explicit
// access list: SYSTEM and the Administrators have full control, nothing is
// inherited from the folder above, and the owner is the Administrators
// group (an owner may always change the list, so it must not be the user).
// After it is made the folder is checked: not a reparse point (a junction
// would send every file elsewhere), the owner and the list read back as set.
//
// A file the run will use later is held open from the time it is written
// until it is used, shared for reading only: meanwhile nobody writes,
// renames or deletes it.
//
// Wine keeps no access lists on its files (a list reads back as one made
// from the Unix rights): there the read-back is not compared, and the
// diagnostic log says so once.
#pragma once
#include <string>

// The access list of a protected folder in the system's descriptor text:
// owner Administrators, a protected list (no inheritance from above) with
// full control for SYSTEM and the Administrators, each passed on to the
// folders and files made inside.
extern const char kProtectedFolderSddl[];

#ifdef _WIN32
#include <windows.h>

// The outcome of making or checking a protected folder: the Windows error
// and what failed ("" and 0 when all is well).
struct TFolderCheck {
  DWORD error = 0;
  std::string why;
  bool Ok() const { return error == 0; }
};

// The machine folder below which protected folders are made: the Windows
// folder's "Temp" (named in the letter case the disk holds), else
// %ProgramData% (with a trailing backslash); empty when neither is there.
std::string ProtectedFolderBase();

// Whether a security descriptor is the protected one: owner Administrators,
// a protected list of exactly the two entries of kProtectedFolderSddl. why
// names the first difference.
bool ProtectedListMatches(PSECURITY_DESCRIPTOR sd, std::string& why);

// The check after creation: the folder is there, is no reparse point, and
// (where the system keeps access lists) its owner and list read back as set.
TFolderCheck ProtectedFolderCheck(const std::string& folder);

// Makes the folder (its parent must be there) with the protected list, or
// takes it when it is there and passes the check. A folder of that name that
// fails it (made by someone else first) is moved aside under a new name and
// the folder made again; it is never used.
TFolderCheck ProtectedFolderEnsure(const std::string& folder);

// Makes a new folder below parent, named prefix, eight hexadecimal digits and
// ".tmp", with the protected list, and checks it. Answers it with a trailing
// backslash; empty, with the cause in check, when none could be made.
std::string ProtectedFolderMakeNew(const std::string& parent, const char* prefix, TFolderCheck& check);

// Makes a new folder below parent as ProtectedFolderMakeNew names it, with
// the access list it inherits (a per-user run's folder in the user's %TEMP%).
std::string PlainFolderMakeNew(const std::string& parent, const char* prefix, DWORD& error);

// Whether the file system keeps the access lists it is given (false under
// Wine).
bool SystemKeepsAccessLists();

// Opens a file for reading, shared for reading only, so that while the
// handle is held nobody can write, rename or delete it. INVALID_HANDLE_VALUE
// when it cannot be opened (GetLastError tells why).
HANDLE FsHoldFile(const std::string& path);
#endif
