// engine: the files an earlier installation of the product put in place, as
// its log records them, and whether each is still as it was put there. An
// update replaces such an unchanged file whatever the dates say (the file is
// the earlier version's, not the user's); a file changed since is the user's
// and keeps the usual rules.
//
// A file is unchanged when its SHA-256 equals the "Digest" its status record
// holds (written for every file a run installs), or, for a record without
// one (logs of earlier setup programs), when its last-write time reads as the
// record's "Time" (the time the earlier run gave it).
#pragma once
#include <string>

#include "Engine.h"

// The earlier log's status records of files (ADDED and UPDATED), the first
// of each name, by the name in ASCII upper case.
void ReadEarlierFiles(TInstallRun& run);
// Whether the file at path is the one the earlier log's record of name
// describes. False without such a record.
bool EarlierFileUnchanged(const TInstallRun& run, const std::string& name, const std::string& path);
