// script: the setup context and the script access.
//
// The setup context holds what the setup program keeps for one run and what
// the script readers need: the package, the script text, the
// variables, the language suffix, the argument record and the test flag. The
// wizard object owns one context; every read of the script goes through the
// operations below.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "InstallMode.h"
#include "Memory.h"
#include "Package.h"
#include "Record.h"
#include "Strut.h"

// Names compared and hashed without regard to ASCII case, as the script's
// key names are.
struct TNameHash {
  size_t operator()(const std::string& name) const;
};
struct TNameEqual {
  bool operator()(const std::string& a, const std::string& b) const;
};
// Values by name, as stored in the script (not yet trimmed or unescaped).
typedef std::unordered_map<std::string, std::string, TNameHash, TNameEqual> TNameMap;

struct TSetupContext {
  TPackage package;          // the program's own package (entries, setup library changes)
  std::string script;        // text of [SETUPINFO] (set it with SetupUseScript)
  // The variables: the keys of the script's [VARIABLES] when it was taken,
  // then changed by SetVariable; and the keys of [DEFAULT], their fall-back.
  TNameMap variables;
  TNameMap defaults;
  std::string args;          // argument record: command-line words joined by F7 F7
  std::string argumentText;  // the arguments as given (without the elevation marker)
  bool elevatedInstance = false;  // started by an earlier instance to run elevated
  bool testFlag = false;     // "TEST" of the command line (first argument only)
  std::string suffix;        // language suffix: "^" and two characters
  size_t textsLanguage = 0;  // the built-in texts' language: an index of BuiltInLanguages()
  std::string languageName;  // the system language's English name; empty with LNG
  std::string tempDir;       // system temporary folder with a trailing backslash
  std::string productDir;    // "\" + [FILES] DefaultDir, expanded
  std::string startMenuDir;  // [MENU] DefaultDir

  TSetupContext();
  ~TSetupContext();
  TSetupContext(const TSetupContext&) = delete;
  TSetupContext& operator=(const TSetupContext&) = delete;
};

// Closes the package (the wizard does this when its window goes).
void SetupReleasePackage(TSetupContext& ctx);

// --- Script access -----------------------------------------------------------

// First non-empty of: key + suffix in the section, key + suffix in [DEFAULT],
// key in the section, key in [DEFAULT].
std::string ScriptLookup(const TSetupContext& ctx, const std::string& section,
                         const std::string& key, const TTxtKeyFmt& fmt);
// ScriptLookup with fmtText, trimmed of spaces and unescaped ("|n" gives CR LF).
// Where the script gives none, the built-in text (BuiltInTexts.h) of the
// run's language for the section's key, else for [DEFAULT]'s, unescaped and
// expanded; none for [UNINSTALLCMD], whose texts the log's writer picks.
std::string ScriptText(const TSetupContext& ctx, const std::string& section,
                       const std::string& key);
int32_t ScriptInt(const TSetupContext& ctx, const std::string& section, const std::string& key,
                  int32_t def);
// ScriptLookup with fmtList: the lines joined by kTxtItemEnd, as stored.
std::string ScriptList(const TSetupContext& ctx, const std::string& section,
                       const std::string& key);
std::string ScriptTextExpanded(const TSetupContext& ctx, const std::string& section,
                               const std::string& key);
std::string PageText(const TSetupContext& ctx, const std::string& code, const std::string& key);
int32_t PageInt(const TSetupContext& ctx, const std::string& code, const std::string& key,
                int32_t def);
std::string PageTextExpanded(const TSetupContext& ctx, const std::string& code,
                             const std::string& key);
std::string PropText(const TSetupContext& ctx, const std::string& section, const std::string& key);
std::string PagePropText(const TSetupContext& ctx, const std::string& code, const std::string& key);
std::string GroupText(const TSetupContext& ctx, const std::string& key);

// --- Value forms ---------------------------------------------------------------

// Optional blanks and sign, then decimal digits or "$" and hexadecimal digits
// (modulo 2^32); anything else (also an empty text) gives def.
int32_t ScriptTextToInt(const std::string& text, int32_t def);
// "True"/"False"/"1"/"0" in any ASCII case (a keyword matches up to the end of
// the shorter of the two); anything else gives def.
bool ScriptBool(const std::string& text, bool def);
int32_t RecordInt(const std::string& record, const std::string& key, int32_t def);
// A byte count of a record ("Size"): decimal digits read as 64 bits, so that
// entries of 2 GB and more (the builder takes up to 4 GB - 1) keep their
// size; 0 when missing or not a number, the largest value when beyond it.
uint64_t RecordSize(const std::string& record, const std::string& key);

// --- Variables ---------------------------------------------------------------------

// Limits of one expansion. Past them every further reference becomes
// "#Error(" name ")" without a lookup, so a script whose references multiply
// still expands in bounded time and memory.
const int32_t kExpandMaxLookups = 100000;
const int32_t kExpandMaxBytes = 16 * 1024 * 1024;

// Takes text as the script and fills the variables from its [VARIABLES] and
// their fall-backs from its [DEFAULT] (the first key of a name counts). The
// text is UTF-8 (PackageReadScript decodes a package's script); one that is
// not well-formed UTF-8 can only be a Windows-1252 script kept from before,
// and is read as such.
void SetupUseScript(TSetupContext& ctx, const std::string& text);
// The variable as ScriptText(ctx, "VARIABLES", name) reads it from the script
// as taken and changed since: first non-empty of name + suffix as variable,
// name + suffix in [DEFAULT], name as variable, name in [DEFAULT]; trimmed and
// unescaped. The empty name is no variable (empty text).
std::string GetVariable(const TSetupContext& ctx, const std::string& name);
// Sets the variable; an empty value removes it. Only the value's first line
// is stored; the empty name changes nothing.
void SetVariable(TSetupContext& ctx, const std::string& name, const std::string& value);
void SetVariableInt(TSetupContext& ctx, const std::string& name, int32_t n);
// A copy of text with every «NAME» replaced by the variable's expanded value:
// innermost first, undefined names vanish, a name met again inside its own
// expansion gives "#Error(" name ")".
std::string ExpandText(const TSetupContext& ctx, const std::string& text);
void ExpandInPlace(const TSetupContext& ctx, std::string& text);

// --- Start-up ------------------------------------------------------------------------

// The argument text behind the program path: reads the test flag from it as it
// stands (so TEST counts only as the first word), then makes it the argument
// record by replacing every space with F7 F7.
void SetupReadArguments(TSetupContext& ctx, const std::string& argumentText);
// The same for the running program's own command line, after taking off the
// marker of an elevated instance (ctx.elevatedInstance); ctx.argumentText
// keeps the arguments as given.
void SetupReadCommandLine(TSetupContext& ctx);
// Language suffix and name: "^" + the first two characters of LNG when the
// argument record has it, else of chosen (the /LANG= switch) when not empty
// (name empty), else from the user-default locale.
// The built-in texts take the language of that code (BuiltInLanguageForCode),
// else of the user's UI language (GetUserDefaultUILanguage).
void SetupChooseLanguage(TSetupContext& ctx, const std::string& chosen = std::string());
// The run's language from now on, by its code ("DE", "pt-BR"): the suffix
// and the built-in texts' language (English for a code none has).
void SetupUseLanguage(TSetupContext& ctx, const std::string& code);
// Opens the running executable's package and takes [SETUPINFO] as the
// script. A package that is damaged (its header, index, trailer or script
// fails its checks) is closed: without a script the version check fails, so
// nothing of it is installed.
void SetupLoadScript(TSetupContext& ctx);
// The same for the file at path (a setup program with its package appended).
void SetupLoadScriptFrom(TSetupContext& ctx, const std::string& path);
// "InfoVersion" of [GLOBAL] is exactly "QV10C".
bool ScriptVersionOk(const TSetupContext& ctx);
// The variables taken from [GLOBAL]: @WIZARDPAGES, @PRODUCT, @PRODUCTID,
// @INSTSIGN, @UNINSTKEY, @UNINSTDSP.
void SetupSetScriptVariables(TSetupContext& ctx);

// The system variables (@WINVERMAJ ... @T) and the remembered folders
// (temporary folder, product folder, start-menu default), in the process's
// install mode (set it first: ApplyInstallMode).
void SetupFillSystemVariables(TSetupContext& ctx);

// --- Install mode --------------------------------------------------------------------

// The mode the script asks for: [GLOBAL] "Architecture" and "Privileges"
// (the scope a choice starts with). False when either key holds another word.
bool ScriptInstallMode(const TSetupContext& ctx, TInstallMode& mode);
// The part of SetupFillSystemVariables that follows the process's mode:
// @KEYAUTO (the HKEY_AUTO root's name); for all users the common @STARTMENU,
// @SMPROGRAMS, @SMSTARTUP and @DESKTOP; for the current user @PF and @CF in
// the user's own programs folder (%LOCALAPPDATA%\Programs).
void SetupFillModeVariables(TSetupContext& ctx);
// The part of SetupFillSystemVariables that needs no system call: @T from
// [FILES] DefaultPath (default «@PF»), the product folder and the start-menu
// default.
void SetupFillTargetFolders(TSetupContext& ctx);
// Initial text of the target folder box: @T followed by the product folder,
// unless @T already ends with it (ASCII case ignored).
std::string SetupInitialTarget(const TSetupContext& ctx);
