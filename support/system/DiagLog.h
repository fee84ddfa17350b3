// DiagLog: the diagnostic log of one run of a program (the /LOG=file switch).
//
// One UTF-8 text file (it starts with the UTF-8 mark), one line per event, each line written to the system
// as soon as it is made (no buffer of our own), so that a run that is killed
// leaves every line up to its last step. Each line starts with the local time
// ("2026-12-18 23:45:01.123 "). With no log open every call is a no-op, so
// callers write their lines unconditionally.
//
// What goes in: what a person debugging a deployment needs (command line,
// package, pages, library calls and answers, each item with its decision and
// why, roll-back steps, totals, exit code). What never goes in: values the
// user typed (serial numbers, passwords): write their names only.
#pragma once
#include <string>

#include "SysResult.h"

// Opens the log file: creates it, or empties it when it is a log of ours
// (its first line starts with a time stamp). Any other file keeps its bytes
// and the lines go after them; a link at the path's last part is not
// followed (refused, as a folder is). False when it cannot be written; an
// earlier log of the process is closed first.
bool DiagLogOpen(const std::string& path);
void DiagLogClose();
bool DiagLogActive();
// Appends one line (time stamp, text, CR LF). Line breaks inside text are
// written as blanks, so one call is always one line.
void DiagLogLine(const std::string& text);
// Appends the line of a failure with its cause: what, then the Windows
// error code and the system's text ("install log not written: PATH (error 5:
// Access is denied.)").
void DiagLogFailure(const std::string& what, TSysResult result);
