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
// left out. A line that cannot be read in the middle (after a power cut the
// disk may hold a journal's later lines and not an earlier one: only the
// lines before a change of what the machine had are waited for) ends the
// steps that are undone as written; after it only the steps whose undo
// deletes what the run made ('C', 'D', 'T') are still taken, so that the new
// files those lines name go too. The text is read from outside the program
// (a file on the disk): reading takes any bytes.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The kind letters that start the lines.
enum TJournalKind : char {
  jrnFolder = 'P',
  jrnCreated = 'C',
  jrnMadeFolder = 'D',
  jrnBackup = 'B',
  jrnValue = 'V',
  jrnCount = 'S',
  jrnScheduled = 'R',
  jrnServicesTemps = 'T',
  jrnOutdatedKey = 'O',
  jrnCommitted = 'K',
};

// 'P': the run's private folder (with its trailing backslash): removed with
// what is left in it at the end.
struct TJournalFolder {
  std::string path;
};
// 'C': a file the run is about to create where none was.
struct TJournalCreated {
  std::string path;
};
// 'D': a folder the run is about to create where none was.
struct TJournalMadeFolder {
  std::string path;
};
// 'B': a file moved (or copied) aside before it is replaced or removed: the
// original's path, the backup's, the original's attributes and times (each
// the 64-bit file time; in the text: decimal).
struct TJournalBackup {
  std::string original, backup;
  uint32_t attributes = 0;
  uint64_t created = 0, accessed = 0, written = 0;
};
// 'V': a registry value about to be written: the full key, the value's name
// and whether a value was there, with its type and data text (in the text:
// "1" followed by type and data, or "0").
struct TJournalValue {
  std::string key, name;
  bool existed = false;
  std::string type, data;
};
// 'S': a shared-library count about to be changed: the path, the count
// before (0: no value).
struct TJournalCount {
  std::string path;
  int32_t before = 0;
};
// 'R': a file the run is about to hand to the system to replace another at
// the next restart: the new file (written beside the target), the target.
// Undone by taking the operation back out of the system's list.
struct TJournalScheduled {
  std::string source, target;
};

// 'T': a folder in which the version services are about to make their
// temporary copies ("ver*.tmp"), with the names of those already there
// (separated by '|', which no file name holds): the undo and the end of the
// run delete the others.
struct TJournalServicesTemps {
  std::string folder, existing;
};
// 'O': a registry key (the full key text) that goes once the run has
// committed: the registration an update replaces. Nothing to undo.
struct TJournalOutdatedKey {
  std::string key;
};
// 'K': the run's commit: from this line on nothing of the run is undone; a
// start that finds it finishes what the end of the run does after it
// (outdated keys, the services' temporaries, the backups, the run folder).
struct TJournalCommitted {};

// A step: one of the kinds above.
using TJournalStep =
    std::variant<TJournalFolder, TJournalCreated, TJournalMadeFolder, TJournalBackup, TJournalValue, TJournalCount,
                 TJournalScheduled, TJournalServicesTemps, TJournalOutdatedKey, TJournalCommitted>;

bool operator==(const TJournalFolder& a, const TJournalFolder& b);
bool operator==(const TJournalCreated& a, const TJournalCreated& b);
bool operator==(const TJournalMadeFolder& a, const TJournalMadeFolder& b);
bool operator==(const TJournalBackup& a, const TJournalBackup& b);
// A value that was not there equals one whatever its type and data say.
bool operator==(const TJournalValue& a, const TJournalValue& b);
bool operator==(const TJournalCount& a, const TJournalCount& b);
bool operator==(const TJournalScheduled& a, const TJournalScheduled& b);
bool operator==(const TJournalServicesTemps& a, const TJournalServicesTemps& b);
bool operator==(const TJournalOutdatedKey& a, const TJournalOutdatedKey& b);
bool operator==(const TJournalCommitted& a, const TJournalCommitted& b);

struct TJournal {
  bool valid = false;   // the header was there
  bool torn = false;    // a last line was cut off, or a line could not be read
  std::vector<TJournalStep> steps;
};

// Whether the journal holds its run's commit ('K').
bool JournalCommitted(const TJournal& journal);

// The header line with its CR LF.
extern const char kJournalHeader[];

// The kind letter of a step.
TJournalKind JournalKind(const TJournalStep& step);
// The line of a step, ended by CR LF.
std::string JournalLine(const TJournalStep& step);
// The journal in a text: the steps of the lines up to the first that is cut
// off or cannot be read (an unknown kind, a bad escape, too few fields), and
// after a line that cannot be read the 'C', 'D' and 'T' steps of the whole
// lines that follow.
// Fields after a kind's own are passed over; a number is read as far as it
// goes (as every version wrote them: decimal); a value step's "1" without
// type and data reads as a value that was not there.
TJournal JournalRead(const std::string& text);
