// Elevation: both programs start without administrator rights (their
// manifests ask for the invoker's level) and, only when a run needs those
// rights, start themselves again with the elevation verb ("runas"). The first
// instance then waits for the elevated one and ends with its exit code, so a
// caller (a person, a deployment tool waiting for the process) sees one run.
//
// The elevated instance carries the marker switch /ELEVATED in front of the
// original arguments: it knows that it must not ask again (a system that
// answers the verb without giving the rights would otherwise loop), and takes
// the marker off before it reads its command line.
#pragma once
#include <cstdint>
#include <string>

// The marker switch of the elevated instance.
extern const char kElevatedSwitch[];

// The arguments of the elevated instance: the marker, then the original ones.
std::string ElevatedArguments(const std::string& arguments);
// Takes the marker (and the blanks after it) off the front of arguments;
// answers whether it was there.
bool TakeElevatedMarker(std::string& arguments);

#ifdef _WIN32
#include <windows.h>

// The process holds administrator rights: its token is elevated, or the
// system knows no elevation (no token elevation information: no UAC).
bool SysIsElevated();
// The process holds rights that the same user's ordinary processes lack: it
// runs with the full half of a split (UAC) token. Data those processes can
// write (HKEY_CURRENT_USER, the user's folders) is then no ground for what
// it does. False where the system splits no token.
bool SysHoldsRaisedRights();

// Starts the running program again with the elevation verb and the given
// arguments (ElevatedArguments of the program's own) and waits for it. True
// with its exit code when it ran; false with the Win32 error otherwise
// (ERROR_CANCELLED when the person declined).
bool SysRunElevated(const std::string& arguments, DWORD& exitCode, DWORD& error);
#endif
