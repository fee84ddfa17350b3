// engine: what an update leaves out. An earlier installation's log lists for
// removal the files, registry values and shortcuts it made; whatever of them
// the completed run neither installed nor kept (no status record of this run
// and no selected record of its lists names it) belongs to the earlier
// version only and goes, as the uninstaller would remove it: each is kept
// aside in the run's journal first, so that a stopped or killed run puts it
// back, and folders and keys left empty go too. The earlier log then no
// longer lists what went, so the merged log does not either.
//
// A shared library that other installations still count only loses this
// product's count and stays. Without a fingerprint in the registration that
// vouches for the earlier log, only what lies inside the target folder and
// the program group is removed (and no registry value): such a log may have
// been written by anyone who could write into the folder. Nothing reached
// through a junction or symbolic link is touched.
#pragma once
#include "Engine.h"

// Removes the earlier version's items that the run left out (runLog: the
// records this run made) and takes their records out of run.previousLog.
void RemoveDroppedItems(TInstallRun& run, const std::string& runLog);
