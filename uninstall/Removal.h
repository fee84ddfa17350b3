// Uuninst: the uninstaller's removal engine and the selection of the items to
// remove.
//
// The engine works on the install log that the setup program wrote (the "full
// log"): it removes what the log's removal sections list (registry values and
// the keys they leave empty, files with their shared-library counts and help
// companions, shortcuts, the folders these leave empty) and, when the user kept
// some items, writes the log back holding only those.
//
// The log is outside input. A listed file is removed only when it is a plain
// file at a valid path, reached without passing a junction or symbolic link and
// not named like a device; folders are removed only on the same terms, and
// only inside the install folder. A failure shows no message of its own; an
// item left behind stays listed in the log (written back), keeps the
// registration, and an automatic removal names it in its closing message.
//
//   Log.cpp        log texts: uninstaller texts, flags, record lists, appends
//   LogDamage.cpp  whether a log is whole or damaged
//   Selection.cpp  selection rows and the working and kept logs
//   Safety.cpp     which listed paths may be removed
//   Files.cpp      shared-library counts, files with help companions
//   Remove.cpp     the removal run
//   Unattended.cpp the removal without a person and its report (Unattended.h)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FileHolders.h"
#include "LogFingerprint.h"
#include "PathRules.h"
#include "Strut.h"
#include "InstallLog.h"

// ---- the questions and messages of a removal run -----------------------------

// The uninstaller's question about the programs that hold files: the list,
// and the captions of its two buttons.
struct TCloseHoldersTexts {
  std::string text;       // the line above the names, a blank line, the names
  std::string close;      // closes them
  std::string dontClose;  // leaves them: a file in use waits for the restart
};

// The message boxes of the removal run. The uninstaller's main window answers
// them with the system's message boxes (caption: the log's "Title"); tests
// answer them from a script.
class TUninstallPrompts {
 public:
  virtual ~TUninstallPrompts() = default;
  // A question with Yes and No; true for Yes.
  virtual bool Ask(const std::string& question) = 0;
  // A closing message with an OK button.
  virtual void Inform(const std::string& message) = 0;
  // The programs that hold files to remove, listed in texts.text, with a
  // button of each choice: true to close them.
  virtual bool CloseHolders(const TCloseHoldersTexts& texts) = 0;
  // The removal has run: the main window closes.
  virtual void CloseMain() = 0;
};

// ---- the uninstaller's state ---------------------------------------------------

struct TUninstallState {
  std::string logPath;           // the install log's path (the command-line arguments)
  std::string fullLog;           // the log file's whole text, read at start-up
  std::string workingLog;        // whose "UNINSTALL" lists the run removes
  std::string keptLog;           // custom mode: an "UNINSTALL" section of the kept items
  bool everythingSelected = true;  // the kept log is empty
  bool done = false;             // the removal has run
  // After the run: everything the log listed is gone, its registration
  // included (nothing kept, refused or left behind).
  bool complete = false;
  size_t leftBehind = 0;         // items refused or still there after their removal
  // The log against its fingerprint. Anything but logTrusted restricts the
  // removal to the files inside the log's own folder (see RemovalAllowed).
  TLogTrust trust = logTrusted;
  // Who is asked which programs hold the files (null: the system's Restart
  // Manager).
  TFileHolderPort* holders = nullptr;
  // The files, then their folders, that the system deletes at the next
  // restart (they were in use): removed as far as the run goes.
  std::vector<std::string> waiting;
  // What a removal ended after its registration went would leave with
  // nothing to start it (the log, the original uninstaller, the folders
  // they leave empty), handed over for deletion at the next restart until
  // the run has deleted them itself (SelfRemove.h).
  std::vector<std::string> handedOver;
};

// Starts the state for a log read from logPath: automatic removal of everything.
void UninstallBegin(TUninstallState& state, const std::string& logPath, const std::string& fullLog);
// Automatic removal: the working log is the full log, nothing is kept.
void SelectEverything(TUninstallState& state);

// ---- reading the log -------------------------------------------------------------

// The log's sections, lists and records: InstallLog.h.

// An uninstaller text: the key of "UNINSTALLCMD" read with fmtText, its
// escapes decoded ("|n" and "|r" give CR LF).
std::string UninstallText(const std::string& fullLog, const std::string& key);
// text with every place holder replaced by value, as text (value itself is
// not searched).
std::string UninstallReplace(std::string text, const std::string& holder, const std::string& value);
// A key of "UNINSTALLCMD" read as an integer (decimal or "$"-hexadecimal); 0
// when missing or not a number.
int32_t UninstallInt(const std::string& fullLog, const std::string& key);
// The test flag: "OnTest" of "UNINSTALLCMD" is not 0.
bool UninstallTestFlag(const std::string& fullLog);
// The header value "Path": the install folder.
std::string UninstallFolder(const std::string& fullLog);
// The header value "Uninstall": the name of the product's uninstall registration.
std::string UninstallKeyName(const std::string& fullLog);
// A log as the setup program writes it: it opens with its signature line, has
// every header line before its first section, ends each line in CR LF and
// holds the uninstaller's texts ("UNINSTALLCMD"). Anything else (cut short,
// LF line ends, random bytes) is damaged: the uninstaller removes nothing.
bool UninstallLogIntact(const std::string& fullLog);


// ---- the custom selection ------------------------------------------------------------

struct TSelectionRow {
  std::string text;  // 'FILE: Name=C:\Prog\a.dat'
  bool selected;
};

// The rows of the selection page, from "UNINSTALL" of the full log: every
// record of "Files" as "FILE: " + record, of "Links" as "SHORTCUT: " + record,
// of "Registers" as "REGISTER: " + record.
std::vector<std::string> SelectionRows(const std::string& fullLog);
// Rebuilds the working log and the kept log from the rows: each row's record
// goes under its list in "UNINSTALL" of the working log when selected, of the
// kept log otherwise; rows of another form are ignored. Everything selected :=
// the kept log is empty.
void RemoveSelection(const std::vector<TSelectionRow>& rows, TUninstallState& state);

// ---- which paths may be removed ------------------------------------------------------------

// A path component that the system takes for a device (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$, CLOCK$, with or without an extension
// and trailing blanks or dots; ASCII case ignored).
bool IsDeviceName(const std::string& component);
// A valid path (FsIsValidPath) none of whose components is a device name.
bool IsRemovablePathText(const std::string& path);
// The folder the log file lies in: what a log changed since the installation
// may still remove from.
std::string LogOwnFolder(const TUninstallState& state);
// The product's folder as far as the log may say: its "Path" for a trusted
// log, else the folder the log lies in (no trailing backslash).
std::string RemovalFolder(const TUninstallState& state);
// Whether the run may remove what a record names at path: everything for a
// trusted log; for any other, only a path inside the log's own folder (the
// refusal goes to the diagnostic log, with what it names).
bool RemovalAllowed(const TUninstallState& state, const std::string& what,
                    const std::string& path);
#ifdef _WIN32
// The log against the fingerprint of its registration (state.trust); a log it
// does not vouch for is named in the diagnostic log with what it may still
// remove. Answers whether the log is trusted.
bool CheckLogTrust(TUninstallState& state);
#endif

#ifdef _WIN32
// A removable path text naming an existing plain file (no folder, device or
// reparse point), no folder on the way to it being a junction or link.
bool IsRemovableFile(const std::string& path);
// A removable path text naming an existing folder, neither it nor a folder on
// the way to it being a junction or link.
bool IsRemovableFolder(const std::string& folder);
// Deletes a removable file through a handle that must still be at path
// (FsDeleteFileAt, LinkSafe.h); false for anything else, with the cause of a
// failed deletion in the diagnostic log.
bool RemoveListedFile(const std::string& path);

// ---- files in use (InUse.cpp) ----
// Before the removal: the programs that hold the listed files, logged, and
// closed when prompts.CloseHolders agrees (texts: the log's DLGINUSE, the
// line above the names, DLGINUSECLOSE and DLGINUSEDONTCLOSE, the buttons;
// English defaults without them).
void CloseFileHolders(TUninstallState& state, TUninstallPrompts& prompts);
// A file that stays in use is deleted at the next restart (not in a
// per-user removal: the log says so); answers whether it was scheduled.
bool DeleteAtRestart(TUninstallState& state, const std::string& path);
// The folders of the waiting files, up to the install folder, deleted at
// the next restart after them (inner ones first).
void DeleteFoldersAtRestart(TUninstallState& state, const std::string& installFolder);
// The closing message's addition when files wait: a blank line and DLGRESTART.
std::string RestartNote(const TUninstallState& state);

// ---- the removal run -------------------------------------------------------------------------

// Lowers the shared-library count of path (SharedCounts.h)
// and answers whether the file may be deleted: uncounted, or its last user gone
// and the user answered Yes to DLGDLLREMOVE (the count then removed). Each
// count is lowered once however often the removal runs: before it changes,
// the count found is noted in the registration (with the log's
// fingerprint), and a run that finds the note takes the count as lowered
// unless it is still the one noted. Not for a log its fingerprint does not
// vouch for (the registration is not the run's own).
bool ReleaseSharedFile(const TUninstallState& state, TUninstallPrompts& prompts,
                       const std::string& path);
// Deletes those notes: the registration goes value by value.
void ForgetSharedReleases(const TUninstallState& state);
// Deletes the file and, for a help file (extension "hlp"), the system help
// viewer's companions beside it (.gid, .fts, .ftg). Answers whether the file
// itself was deleted.
bool DeleteWithHelpFiles(const std::string& path);
// The removal run; ends with the closing message (DLGENDOK, or DLGENDOKNC when
// items were kept or left behind; after an automatic removal followed by a
// blank line and the names of the items left, at most 20 and "..."), the done
// flag and the closing of the main window. With the log's test flag set, only
// the closing steps are done. Items left behind (still there after their
// removal) are written back into the log's "UNINSTALL" with the kept ones,
// and the registration ("UNINSTALLREG") stays.
void PerformUninstall(TUninstallState& state, TUninstallPrompts& prompts);
#endif
