// engine: the programs to run: the EXECUTE items of the install run (run at
// once, or offered on the end page and run when the setup program closes),
// the commands with their two key words, and the close request of the setup
// program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Engine.h"
#include "Library.h"

// The program lists of one setup run. Entries are "Command" U+00B0 "Args",
// separated by 0xA7.
struct TSetupPrograms {
  std::string deferred;   // the optional programs, in list order, each once;
                          // entry i belongs to row i of the end page's list
  std::string runAtExit;  // the deferred entries whose rows are checked
  // The captions of the end page's check list, one row per offered program
  // (also in a test run, which offers but defers nothing). The wizard shows
  // them when the run has ended.
  std::vector<std::string> rows;
};

// The two system calls of the key words; tests put stand-ins here so that
// nothing restarts.
struct TCommandSystem {
  void (*reboot)();        // "REBOOT": ExitWindowsEx(EWX_REBOOT)
  void (*assocChanged)();  // "ASSCHANGED": SHChangeNotify(SHCNE_ASSOCCHANGED)
};
TCommandSystem& CommandSystem();

// An empty command: nothing; "REBOOT" and "ASSCHANGED" (case counts): their
// system call; anything else is opened through the shell and not waited for.
// asDesktopUser (the end page's programs): a process holding administrator
// rights opens it through the desktop's own shell, so that it runs with the
// person's standard rights; where that shell cannot be asked it is opened as
// before, with this process's rights, and the diagnostic log says so.
void RunCommand(const std::string& command, const std::string& arguments, bool asDesktopUser = false);

// Lets the install run's EXECUTE hooks serve programs.
void AttachPrograms(TInstallRun& run, TSetupPrograms& programs);
// One EXECUTE item (the run's current record): a caption ending in "?" (after
// trailing blanks) offers it in programs for the end page, else it runs now;
// a test run only lists the captions.
void ExecuteItem(TInstallRun& run, TSetupPrograms& programs);
// Offers the restart of the machine on the end page as a REBOOT record
// with that caption would (a row of its own, run at exit when checked),
// unless a REBOOT is offered already.
void OfferRestart(TSetupPrograms& programs, const std::string& caption);
// Empties the program lists and the end page's rows.
void ResetPrograms(TSetupPrograms& programs);

// The run-at-exit list from the rows of the check list: entry i when row i is
// checked.
void SetCheckedPrograms(TSetupPrograms& programs, const std::vector<bool>& checked);
// Runs each run-at-exit entry in order, split at its last U+00B0, as the
// desktop's user (RunCommand).
void RunProgramsAtExit(const TSetupPrograms& programs);

// The close request of the setup program's main window: unless the setup has
// finished, DLG_EXIT must be answered Yes; the setup library's closing call
// (-1, -1) must allow; then the run-at-exit list runs. Answers whether the
// window may close.
bool SetupCloseQuery(TSetupDialogs& dialogs, bool finished, TSetupLibrary& library,
                     uintptr_t window, const TSetupPrograms& programs);
