// engine: earlier installations: the products that this package replaces or
// conflicts with and the product itself, found through their uninstall
// registrations and read from their install logs, and the guard of the target
// folder chosen on the folder page.
#pragma once
#include <cstdint>
#include <string>

#include "Dialogs.h"
#include "Engine.h"

// What the search found, kept by the wizard for the whole run.
struct TPreviousInstall {
  TUpdateState state = updNone;
  std::string logPath;  // the earlier installation's log (empty: none found)
  std::string log;      // its text (empty when none or missing)
  std::string groups;   // its "Groups", the previous groups of the component pages
  bool hasOldKey = false;  // its "Uninstall" is not empty
  bool sameKey = false;    // ... and equals @UNINSTKEY (ASCII case ignored)
  // An update (REPLACE or APPEND) keeps the earlier folder and program group:
  // the wizard puts them into the folder and start-menu boxes (FLDR and SHRT
  // have left @WIZARDPAGES).
  bool keepFolders = false;
  std::string folder;      // @OLDTGT
  std::string startGroup;  // @OLDSTART
  // The "DisplayVersion" of the product's own registration, when found.
  std::string version;
  // This package's [GLOBAL] "Version" is lower than the registered one:
  // refused (the setup ends with exitOtherVersion) or, with AllowDowngrade,
  // allowed (the run then puts the older files in).
  bool downgradeRefused = false;
  bool downgrade = false;
};

// The mode table: "NONE" 1, "REPLACE" 2, "APPEND" 3, "ABORT" 4, matched at
// any length and ASCII case ignored; anything else 0.
TUpdateState UpdateModeValue(const std::string& mode);

// The older log form ("Signature" QV10) separated record fields by 0x22:
// every 0x22 before a field name Name, Time, Key, Type, Data, Link becomes
// F7 F7, the mark at the start of each record line (CR LF 0x22) staying.
void ConvertOldLog(std::string& log);

// Reads the log at path (a missing or unreadable file gives the empty text):
// prev.log, groups and key flags, and @OLDINSTSIGN, @OLDTGT, @OLDSTART,
// @OLDTIME, @OLDDATE, @OLDPRDID, @OLDGROUPS, @OLDUNINSTKEY, @OLDPRD.
// Answers whether the text is not empty.
bool ReadPreviousLog(TSetupContext& ctx, TPreviousInstall& prev, const std::string& path);
// The same for a log text already read.
bool TakePreviousLog(TSetupContext& ctx, TPreviousInstall& prev, std::string text);

// [GLOBAL] "Obsoletes" as a 0xA7 list, with "Key=«@UNINSTKEY»" F7 F7
// "Mode=APPEND" (expanded) in front when the product has a key of its own.
std::string ObsoletesList(const TSetupContext& ctx);

// The search at start-up; asks the user when something was found (or an
// update-only package finds nothing). Answers whether the setup goes on.
bool DetectPreviousInstall(TSetupDialogs& dialogs, TPreviousInstall& prev);

// The target folder check when the folder page is left: a folder that is no
// path, or that holds the log of another product, is refused (with its
// dialog); the same product's log there makes the run an update in place.
bool CheckTargetFolder(TSetupDialogs& dialogs, TPreviousInstall& prev);

// Hands the earlier installation to the install run: its log text, its log
// path (the new log replaces it) and the update state.
void UsePreviousInstall(const TPreviousInstall& prev, TInstallRun& run);
