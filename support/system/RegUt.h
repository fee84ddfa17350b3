// RegUt: a small layer over the Win32 registry in which keys are named by text
// ('HKEY_LOCAL_MACHINE\Software\...') and values are read and written as text
// together with a type name ("TEXT", "BINARY", "INTEGER"). The setup script's
// registry records, the install log and the uninstall registration use these
// text forms as they are.
//
// Keys are opened for each operation and closed before it returns: reads ask
// only for read access (so keys the user may read but not change, such as
// HKEY_LOCAL_MACHINE for a standard user, can be read), writes and deletions
// for full access. Failures come back as false or the empty text.
//
// Two settings hold for the whole process and are made once at start-up,
// before the first key is opened, from the run's install mode: the registry
// view (a 64-bit install on 64-bit Windows opens every key in the 64-bit view,
// KEY_WOW64_64KEY; otherwise the process's own view, as always) and the root
// that the name HKEY_AUTO (short HKA) stands for (HKEY_LOCAL_MACHINE for an
// all-users install, HKEY_CURRENT_USER for a per-user one). Every operation
// below follows both, so callers name keys as before.
#pragma once
#include <cstdint>
#include <string>

#include "SysResult.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Registry value types of the text forms.
enum : uint32_t {
  regNone = 0,    // REG_NONE: a type name not in the table
  regText = 1,    // REG_SZ
  regBinary = 3,  // REG_BINARY
  regInteger = 4, // REG_DWORD
};

// The keyword tables (Strut's format) of the root key names (values: the
// predefined root keys) and of the type names.
extern const uint8_t regRootTable[];
extern const uint8_t regTypeTable[];

// The registry type of a type name, matched at any length ('T' is TEXT, 'I'
// INTEGER, ASCII case ignored); regNone for a name not in the table.
uint32_t RegTypeFromName(const std::string& typeName);

// The integer of a text: optional blanks and sign, then decimal digits or "$"
// and hexadecimal digits, nothing else (wrapping modulo 2^32). False, with
// value unchanged, for anything else (the empty text too).
bool RegTextToInt(const std::string& text, int32_t& value);

// The data bytes that a text of the given type name writes, and the type
// written (regNone with no data for a name not in the table).
std::string RegDataFromText(const std::string& text, const std::string& typeName, uint32_t& type);
// The text form of value data and its type name; both empty for any type but
// TEXT, BINARY and a 4-byte INTEGER.
void RegTextFromData(const std::string& data, uint32_t type, std::string& text,
                     std::string& typeName);

// The key below which each installed product has its registration, in the
// root of the install's scope, with its trailing backslash
// ("Software\Microsoft\Windows\CurrentVersion\Uninstall\").
extern const char kUninstallKeyPrefix[];
// The registration key of an uninstall key name (kUninstallKeyPrefix and the
// name); empty for an empty name.
std::string RegUninstallKey(const std::string& name);
// Whether a subkey (blanks at both ends ignored) lies below the registrations
// (ASCII case ignored).
bool RegBelowUninstallKeys(const std::string& subkey);

// The value of HKEY_AUTO and HKA in regRootTable: not a root key itself,
// RegRootFromName answers the root it currently stands for.
const uint32_t regAutoRootValue = 0x8000000F;

#ifdef _WIN32
// The registry view of every key the process opens from now on: true = the
// 64-bit view. Default false (no view flag: the process's own view).
void RegSetView64(bool on);
bool RegView64();
// The root that HKEY_AUTO / HKA stands for from now on (HKEY_LOCAL_MACHINE
// until set).
void RegSetAutoRoot(HKEY root);
HKEY RegAutoRoot();

// 0 for a name not in the table (matched over its whole length, ASCII case ignored).
HKEY RegRootFromName(const std::string& name);
// Splits a full key text "ROOT\sub\key" into its root (RegRootFromName of
// the part before the first backslash) and the subkey behind it (empty
// without a backslash); false when the root is unknown.
bool RegSplitKey(const std::string& fullKey, HKEY& root, std::string& subkey);
// The name of a root; the real root's name for the HKEY_AUTO value.
std::string RegRootName(HKEY root);

// The changes below answer the registry's status code when they fail
// (SysResult.h), for the caller to log with its text.

// Opens (create: creates missing keys) root\subkey with the given access; the
// caller closes the key. A null root fails with ERROR_INVALID_HANDLE.
TSysResult RegKeyOpen(HKEY root, const std::string& subkey, bool create, HKEY& key,
                      REGSAM access = KEY_ALL_ACCESS);

bool RegValueReadText(HKEY root, const std::string& subkey, const std::string& name,
                      std::string& text, std::string& typeName);
TSysResult RegValueWriteText(HKEY root, const std::string& subkey, const std::string& name,
                             bool create, const std::string& text, const std::string& typeName);
// The value's text when it exists and is of type TEXT.
bool RegValueReadStr(HKEY root, const std::string& subkey, const std::string& name,
                     std::string& text);
TSysResult RegValueWriteStr(HKEY root, const std::string& subkey, const std::string& name,
                            bool create, const std::string& text);
// The value when it exists and is a 4-byte INTEGER; else value keeps its content.
bool RegValueReadInt(HKEY root, const std::string& subkey, const std::string& name,
                     int32_t& value);
TSysResult RegValueWriteInt(HKEY root, const std::string& subkey, const std::string& name,
                            bool create, int32_t value);
TSysResult RegValueDelete(HKEY root, const std::string& subkey, const std::string& name);
// The key opens and holds no values and no subkeys.
bool RegKeyIsEmpty(HKEY root, const std::string& subkey);
// Deletes root\subkey (which must hold no subkeys) in the process's view.
TSysResult RegKeyDelete(HKEY root, const std::string& subkey);
// Deletes the key of the full key text ('HKEY_CURRENT_USER\Software\A\B') when
// empty, then each ancestor below the root that is (or became) empty.
void RegDeleteEmptyKeys(const std::string& fullKey);
#endif
