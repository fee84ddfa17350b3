// The uninstaller installed into the product's own folder goes with the
// product. A running program cannot delete its own file, so the uninstaller
// started from the product's folder copies itself into a new private folder,
// starts the copy with the same arguments and ends; the copy removes the
// product, then the original and the emptied folder, and has itself and its
// private folder deleted at the next restart of the system. An uninstaller
// outside the product's folder (the Windows folder of older scripts) runs
// where it is, as before.
//
// The copy is made after the elevation (Start.h), by the instance
// that will do the removal: an elevated one makes its private folder as a
// protected folder (ProtectedFolder.h: only the system and the
// administrators may change it), a per-user one in the user's temporary
// folder. The product's folder is the log's "Path" only when the log's
// fingerprint vouches for it, else the folder the log lies in.
//
// The copy learns which process and file it stands in for from handles it
// inherits, never from names: the original process, its program file opened
// on the name itself (no link followed, shared for reading only, so that
// nobody replaces it meanwhile), and the write end of the pipe that takes
// the copy's exit code. Their values follow the marker /PRIVATECOPY= in
// front of the copy's arguments ("/PRIVATECOPY=<process>,<file>,<pipe>"),
// which the copy takes off before it reads its command line; a marker whose
// handles are not a process, a file and a pipe of the copy is not one.
#pragma once
#include <string>

#include "Removal.h"

// The marker of the private copy.
extern const char kPrivateCopySwitch[];
// Takes the marker and its value (and the blanks after it) off the front of
// arguments; answers whether it was there.
bool TakePrivateCopyMarker(std::string& arguments);

#ifdef _WIN32
// This program is a private copy: its marker names a process, a file and a
// pipe it holds.
bool UninstallIsPrivateCopy();
// Called when the elevation is settled: when this program lies in the
// product's folder of the log it was started for and is not itself the
// private copy, starts the copy and answers true (the program then ends with
// exitCode): 0 at once for a person's removal; for an unattended one (/S) the
// copy's own exit code once its removal has ended, so that a caller waiting
// for this process, such as a distribution tool, learns the result. False:
// run here.
bool UninstallMoveToPrivateCopy(int32_t& exitCode);
// Whether path is the original program this private copy stands in for (the
// file it inherited): the removal leaves it to UninstallRemoveOriginal, as
// it does an uninstaller the log does not list. False for any other program.
bool UninstallIsOriginalFile(const std::string& path);
// Called by the private copy when its removal has ended, before it waits for
// the original to end: hands the exit code to the original (nothing when
// this program is not a private copy).
void UninstallReportToOriginal(int32_t exitCode);
// Called when every item the log lists is gone, just before the
// registration goes: what a removal ended from then on would leave with
// nothing to start it (the log, the original this copy stands in for and
// the folders they leave empty, up to the product's folder) is handed over
// for deletion at the next restart, files first: to the system for a
// machine-wide removal, to a RunOnce entry of the user for a per-user one
// (which may not ask the system). The entry's command names each path
// quoted; a path that the command processor would read otherwise (one with
// a percent sign) is handed over to nobody. Noted in state.handedOver.
void UninstallHandOverLastItems(TUninstallState& state);
// Called when the copy's run has ended: after the removal of the whole
// product the original program goes (only the file the copy inherited, when
// it lies in the product's folder and holds this program's bytes, after the
// original process has ended), then the folders it leaves empty up to the
// product's folder. The copy and its folder are handed to the system for
// deletion at the next restart when the copy is made, so that even a
// removal killed at once leaves nothing else of them. Last, what was handed
// over is taken back (UninstallTakeBackLastItems).
void UninstallRemoveOriginal(const TUninstallState& state);
// Takes back what UninstallHandOverLastItems handed over and the run has
// deleted itself, so that no deletion waits for a file that a later
// installation puts at the same place: each file that is gone, and once
// every file is, the folders (one still there holds what is not the
// product's) and the user's RunOnce entry. The removal run calls it when
// it has deleted the log, UninstallRemoveOriginal when the original is gone.
void UninstallTakeBackLastItems(const TUninstallState& state);
#endif
