// The uninstaller installed into the product's own folder goes with the
// product. A running program cannot delete its own file, so the uninstaller
// started from the product's folder copies itself into a new private folder
// in the temporary folder, starts the copy with the same arguments and ends;
// the copy removes the product, then the original and the emptied folder, and
// has itself and its private folder deleted at the next restart of the
// system. An uninstaller outside the product's folder (the Windows folder of
// older scripts) runs where it is, as before.
#pragma once
#include "Uuninst.h"

#ifdef _WIN32
// Called first in the program: when this program lies in the install folder
// of the log it was started for and is not itself the private copy, starts
// the copy and answers true (the program then ends with exitCode): 0 at once
// for a person's removal; for an unattended one (/S) the copy's own exit
// code once its removal has ended, so that a caller waiting for this
// process, such as a distribution tool, learns the result. False: run here.
bool UninstallMoveToPrivateCopy(int32_t& exitCode);
// Called by the private copy when its removal has ended, before it waits for
// the original to end: hands the exit code to the original (nothing when
// this program is not a private copy).
void UninstallReportToOriginal(int32_t exitCode);
// Called when the copy's run has ended: after the removal of the whole
// product the original program goes (only a file in the install folder
// with this program's bytes, after the original process has ended), then the
// folders it leaves empty up to the install folder; the copy is always
// deleted at the next restart.
void UninstallRemoveOriginal(const TUninstallState& state);
#endif
