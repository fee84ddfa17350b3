// SysLibs: loading system libraries without the program's own folder in the
// search path.
//
// A setup program is typically started from a download folder. A DLL that the
// system does not keep in its list of known DLLs (version.dll, comctl32.dll,
// ...) would be looked up in the program's folder first, where anyone could
// have put a file of that name. Both programs therefore restrict the default
// search to the system folder at start-up and reach such libraries only at
// run time, from the system folder, never through their import tables.
#pragma once
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>

// Restricts the DLL search of the process to the system folder
// (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) when the system
// has that call, and removes the current folder from the search
// (SetDllDirectoryA("")). Answers whether the restriction is in force.
// Called first thing by both programs.
bool SysHardenDllSearch();

// Loads a library of the system folder by name ("version.dll"): through the
// restricted search when the system has it, else by its full path in the
// system folder. Null when it cannot be loaded. The library stays loaded for
// the life of the process.
HMODULE SysLoadLibrary(const std::string& name);
// Loads a library by its full path, its own imports looked up only in its
// folder and the system folder (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
// LOAD_LIBRARY_SEARCH_SYSTEM32). A system without that search (before
// Windows 7 with KB2533623) loads it with LOAD_WITH_ALTERED_SEARCH_PATH (its
// folder first, then the usual search) and restricted is false. Null, with
// the Win32 error in error, when it cannot be loaded.
HMODULE SysLoadLibraryAt(const std::string& path, bool& restricted, DWORD& error);
// The address of an export of such a library, or null.
FARPROC SysLibProc(const std::string& library, const char* name);

// The version-information services, taken from the system's version.dll the
// first time they are asked for. Every pointer is null when the library or the
// export is missing; callers then treat the service as failing.
struct TVersionApi {
  DWORD(WINAPI* VerFindFileA)(DWORD flags, LPCSTR fileName, LPCSTR winDir, LPCSTR appDir,
                              LPSTR curDir, PUINT curDirLen, LPSTR destDir, PUINT destDirLen);
  DWORD(WINAPI* VerInstallFileA)(DWORD flags, LPCSTR srcFileName, LPCSTR destFileName,
                                 LPCSTR srcDir, LPCSTR destDir, LPCSTR curDir, LPSTR tmpFile,
                                 PUINT tmpFileLen);
  DWORD(WINAPI* GetFileVersionInfoSizeA)(LPCSTR fileName, LPDWORD handle);
  BOOL(WINAPI* GetFileVersionInfoA)(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
  BOOL(WINAPI* VerQueryValueA)(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
  // The file's version block for wide paths (through FsWidePath). The
  // locator and the install above stay in their A form: the engine gives them
  // only paths the ANSI code page carries whole (engine/FileCopy.cpp).
  DWORD(WINAPI* GetFileVersionInfoSizeW)(LPCWSTR fileName, LPDWORD handle);
  BOOL(WINAPI* GetFileVersionInfoW)(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID data);
  BOOL(WINAPI* VerQueryValueW)(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length);
};
const TVersionApi& SysVersionApi();
#endif
