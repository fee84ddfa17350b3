// SetupSwitches: the setup program's command line: the switches of
// unattended runs (/SILENT, /VERYSILENT, /DIR, ...) and the words of before
// ("TEST=1", "LNG=DE"), read once at start-up.
//
// A command line that holds a switch the program does not know, or a value
// of the wrong form, is refused as a whole: `error` says which word and why,
// and the program stops before it does anything (exit code 1639).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FileHolders.h"

// How much of the setup program a person sees.
enum TSetupUiLevel : int32_t {
  uiWizard,      // the wizard (no switch)
  uiSilent,      // /SILENT: only the progress window of the install run
  uiVerySilent,  // /VERYSILENT, /S: no window at all
};

struct TSetupSwitches {
  TSetupUiLevel ui = uiWizard;
  bool help = false;         // /? or /HELP
  bool hasDir = false;       // /DIR=path or /D=path
  std::string dir;
  bool hasGroup = false;     // /GROUP=name
  std::string group;
  bool noShortcuts = false;  // /NOSHORTCUTS, /NOICONS
  bool hasType = false;      // /TYPE=name
  std::string type;
  bool hasComponents = false;  // /COMPONENTS=a,b,...
  std::vector<std::string> components;
  std::vector<std::pair<std::string, std::string>> sets;  // /SET:NAME=value, in order
  std::string logPath;       // /LOG=file
  bool logDefault = false;   // /LOG alone: a log in %TEMP% named after the product and time
  bool noRestart = false;    // /NORESTART
  bool forceRestart = false; // /FORCERESTART: the machine restarts after a completed run
  bool suppressBoxes = false;  // /SUPPRESSMSGBOXES: no message box waits for a person
  std::string language;      // /LANG=XX, as the word LNG=XX
  // /CLOSEAPPLICATIONS 1, /NOCLOSEAPPLICATIONS 0, neither -1; the same for
  // /RESTARTAPPLICATIONS and /NORESTARTAPPLICATIONS (the last given counts).
  int32_t closeApps = -1;
  int32_t restartApps = -1;
  // The words that are no switches, joined by blanks: the argument text of
  // before (TEST, LNG and the library's own keys).
  std::string plainWords;
  std::string error;         // empty: accepted

  bool Unattended() const { return ui != uiWizard; }
  // Whether no box may wait for a person: /VERYSILENT, or /SUPPRESSMSGBOXES
  // with /SILENT.
  bool NoBoxes() const { return ui == uiVerySilent || (ui == uiSilent && suppressBoxes); }
};

TSetupSwitches ReadSetupSwitches(const std::string& arguments);

// What an unattended run does with the programs that hold files it will
// replace: the switches, else the script's [GLOBAL] CloseApplications
// (scriptCloses); closed ones are restarted after unless
// /NORESTARTAPPLICATIONS.
TCloseChoice UnattendedCloseChoice(const TSetupSwitches& switches, bool scriptCloses);

// The text of the /? message box: one line per switch.
std::string SetupSwitchesHelp();
