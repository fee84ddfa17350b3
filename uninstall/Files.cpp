// Uuninst: releasing a shared library and deleting a file with the companions
// that the system help viewer leaves beside a help file.
#include "Removal.h"

#ifdef _WIN32

#include <cstdlib>

#include "DiagLog.h"
#include "FilesUt.h"
#include "RegUt.h"
#include "SharedCounts.h"
#include "Start.h"

namespace {

const char kFilePlaceHolder[] = "%FILE%";
// The registration's value that notes each count the removal lowered: the
// fingerprint of the log it removes, then a line "<count before> <path>"
// for each.
const char kReleasedValue[] = "SharedCountsReleased";

std::string RegistrationKey(const TUninstallState& state) { return RegUninstallKey(UninstallKeyName(state.fullLog)); }

std::string RegistrationText(const TUninstallState& state, const char* name) {
  std::string text;
  RegValueReadStr(UninstallRegistrationRoot(state.fullLog), RegistrationKey(state), name, text);
  return text;
}

// Only the registration that holds the fingerprint of a log it vouches for
// is the run's own to note in.
bool NotesReleases(const TUninstallState& state) {
  return state.trust == logTrusted && !UninstallKeyName(state.fullLog).empty() &&
         !RegistrationText(state, kLogFingerprintValue).empty();
}

// The notes of the removal of this log; those of another (a rewritten log,
// a later installation's) are not.
std::string ReleasedNotes(const TUninstallState& state) {
  if (!NotesReleases(state)) return std::string();
  const std::string notes = RegistrationText(state, kReleasedValue);
  const size_t eol = notes.find('\n');
  if (eol == std::string::npos || notes.substr(0, eol) != RegistrationText(state, kLogFingerprintValue))
    return std::string();
  return notes.substr(eol + 1);
}

// Whether a run of this removal lowered the count of path; before: the
// count it found.
bool ReleasedEarlier(const TUninstallState& state, const std::string& path, int32_t& before) {
  const std::string notes = ReleasedNotes(state);
  for (size_t at = 0; at < notes.size();) {
    size_t end = notes.find('\n', at);
    if (end == std::string::npos) end = notes.size();
    const std::string line = notes.substr(at, end - at);
    const size_t blank = line.find(' ');
    if (blank != std::string::npos && TxtSame(line.substr(blank + 1), path, 0)) {
      before = std::atoi(line.substr(0, blank).c_str());
      return true;
    }
    at = end + 1;
  }
  return false;
}

// Notes the count of path before this run lowers it; a registration that
// cannot take the note leaves the count as it is (false).
bool NoteRelease(const TUninstallState& state, const std::string& path, int32_t before) {
  if (!NotesReleases(state)) return true;
  const std::string notes = RegistrationText(state, kLogFingerprintValue) + "\n" + ReleasedNotes(state) +
                            std::to_string(before) + " " + path + "\n";
  TSysResult written =
      RegValueWriteStr(UninstallRegistrationRoot(state.fullLog), RegistrationKey(state), kReleasedValue, false, notes);
  if (!written) DiagLogFailure("shared count kept (its change could not be noted): " + path, written);
  return written.Ok();
}

}  // namespace

bool ReleaseSharedFile(const TUninstallState& state, TUninstallPrompts& prompts,
                       const std::string& path) {
  int32_t count = 0, before = 0;
  // Not counted (also when a run before took its last count, asked and was
  // answered Yes).
  if (!SharedCountRead(path, count)) return true;
  int32_t n = SharedCountChanged(count, -1);
  // A run of this removal ended after it lowered the count: that count
  // stands (lowered once, however often the removal runs), unless the count
  // is still the one it found.
  const bool earlier = ReleasedEarlier(state, path, before);
  if (earlier && count != before) n = count;
  if (n < 0) return true;  // a count no installation wrote
  if (n > 0) {             // other installations still use it
    if (n != count && (earlier || NoteRelease(state, path, count))) SharedCountStore(path, n, false);
    return false;
  }
  std::string question = UninstallText(state.fullLog, "DLGDLLREMOVE");
  if (!prompts.Ask(UninstallReplace(question, kFilePlaceHolder, FsNamePart(path)))) return false;
  if (earlier || NoteRelease(state, path, count)) SharedCountStore(path, 0, false);
  return true;
}

void ForgetSharedReleases(const TUninstallState& state) {
  if (NotesReleases(state))
    RegValueDelete(UninstallRegistrationRoot(state.fullLog), RegistrationKey(state), kReleasedValue);
}

bool DeleteWithHelpFiles(const std::string& path) {
  const bool deleted = RemoveListedFile(path);
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || !TxtSame(path.substr(dot + 1), "hlp", 0)) return deleted;
  std::string base = path.substr(0, dot);
  for (const char* companion : {".gid", ".fts", ".ftg"}) RemoveListedFile(base + companion);
  return deleted;
}

#endif
