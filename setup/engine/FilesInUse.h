// engine: files in use: the programs that hold the files a run will replace,
// asked before the run changes anything (and closed when the person or the
// unattended settings say so, restarted once the run has ended), and a file
// that stays in use replaced at the next restart of the machine.
#pragma once
#include <string>

#include "Engine.h"
#include "FileCopy.h"

// Before the first change: the holders of every selected file that is
// already at its target, through the run's holder port (the system's when
// none is set). Each is logged; with any, the dialogs ask what to do
// (TSetupDialogs::AskCloseApplications) and the holders are closed when the
// answer says so.
void FindFileHolders(TInstallRun& run);
// After the log is written (or the run undone): restarts the holders closed
// for a restart, and ends the port's session.
void EndFileHolders(TInstallRun& run);

// Whether the version services' result says the target could not be
// replaced because the file is held open (and it is).
bool TargetInUse(const TFileCopy& copy, uint32_t result);
// A target that stays in use: the new file is written beside it (with the
// item's time and attributes) and the system replaces the target with it at
// the next restart; the journal records the operation, so that a stopped
// run takes it back. False when it could not be scheduled (a per-user run
// cannot: the list is the machine's; the log says so), and nothing is left.
bool ReplaceAtRestart(TInstallRun& run, TFileCopy& copy);
// The diagnostic log's lines of the files that wait for the restart.
void LogWaitingFiles(const TInstallRun& run);
