// ShellUt: the shell services of the setup program: shortcut files, running a
// program or document through the shell, and the folder selection dialog.
//
// Nothing here reports a failure to the user: a shortcut that cannot be made
// is simply not there, a program that cannot be started is not started. The
// failure's cause is answered for the diagnostic log.
#pragma once
#include <cstdint>
#include <string>

#include "SysResult.h"

#ifdef _WIN32
#include <windows.h>

// A COM result as a failure that keeps its cause: a Windows error wrapped in
// an HRESULT gives that error's code, any other failure the HRESULT itself.
TSysResult ShellResult(HRESULT result);

// Creates or overwrites the .lnk file at linkPath through the shell link
// object (IShellLinkW, saved by IPersistFile): names, target, arguments,
// working folder and icon in Unicode. Answers the first failure.
TSysResult CreateShellLink(const std::string& linkPath, const std::string& target,
                     const std::string& workDir, const std::string& iconFile, int32_t iconIndex,
                     const std::string& description, const std::string& arguments);

// Opens file with verb through the shell (ShellExecuteExW, DDE wait, normal
// window, no owner) and returns at once; the program started is not waited
// for. Answers whether the shell started it, or why not.
TSysResult ShellRun(const std::string& file, const std::string& parameters,
                   const std::string& folder, const std::string& verb);

// Opens file with verb through the desktop's own shell (the shell of the
// person's desktop, running with that person's standard rights, found
// through the shell windows' desktop view): a program an elevated setup
// offers on its end page then runs without administrator rights. Answers
// false with the failing call's result where there is no such shell to ask
// (no desktop shell, another shell, a system without these interfaces).
bool ShellRunAsDesktopUser(const std::string& file, const std::string& parameters,
                           const std::string& folder, const std::string& verb, HRESULT& result);

// The shell's folder selection dialog below the special folder rootId
// (CSIDL_DRIVES for the folder page). path := the chosen folder, or empty;
// answers whether one was chosen.
bool BrowseFolder(HWND owner, std::string& path, const std::string& title, uint32_t flags,
                  int32_t rootId);
#endif
