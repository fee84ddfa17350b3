// RunJournal: the journal of an install run, as text.
//
// Before each step that changes the machine, the install run appends one line
// saying how to undo it, written to the system at once (and to the disk
// before any change to what the machine had). When a run
// ends (completed or rolled back) its journal goes. A journal found at the
// next start belongs to a run that never ended (killed, machine off): its
// lines, undone from the last to the first, bring the machine back to where
// it was before that run. Every step is undone by setting things to what
// they were (a value, a count, a file moved back), never by a relative
// change, so a roll-back broken off and started again ends the same.
//
// The text: the header line "QVJOURNAL 1", then one line per step: the step's
// kind letter and its fields, separated by TAB, ended by CR LF. Inside a
// field the bytes '%', TAB, CR, LF and every other byte below 0x20 are
// written as '%' and two upper-case hexadecimal digits. A last line without
// CR LF was cut off while it was written: its step never began, and it is
// left out. The text is read from outside the program (a file on the disk):
// reading takes any bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TJournalKind : char {
  // The run's private folder: removed with what is left in it at the end.
  jrnFolder = 'P',
  // A file the run is about to create where none was: its path.
  jrnCreated = 'C',
  // A folder the run is about to create where none was: its path.
  jrnMadeFolder = 'D',
  // A file moved (or copied) aside before it is replaced or removed:
  // original path, backup path, attributes, creation, access and write times
  // (each the 64-bit file time, decimal).
  jrnBackup = 'B',
  // A registry value about to be written: full key, value name, "1" when a
  // value was there (its type and data text follow) or "0".
  jrnValue = 'V',
  // A shared-library count about to be changed: path, the count before (0:
  // no value).
  jrnCount = 'S',
  // A file the run is about to hand to the system to replace another at
  // the next restart: the new file (written beside the target), the
  // target. Undone by taking the operation back out of the system's list.
  jrnScheduled = 'R',
};

struct TJournalStep {
  TJournalKind kind = jrnFolder;
  std::vector<std::string> fields;
};

struct TJournal {
  bool valid = false;   // the header was there
  bool torn = false;    // a last line was cut off, or a line could not be read
  std::vector<TJournalStep> steps;
};

// The header line with its CR LF.
extern const char kJournalHeader[];

// The line of a step, ended by CR LF.
std::string JournalLine(const TJournalStep& step);
// The journal in a text: the steps of the lines up to the first that is cut
// off or cannot be read (an unknown kind, a bad escape, too few fields).
TJournal JournalRead(const std::string& text);
// The number of fields a step of the kind has at least; -1 for no kind.
int JournalFieldCount(char kind);
