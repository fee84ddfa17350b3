// engine: the setup library: a DLL a package may carry as [SETUPDLL],
// written out and loaded at start-up and asked at every page change, with two
// callbacks that read and change the setup variables and the package's
// entries.
//
// The library is written into the run's own new folder (MakeRunTempDir: for
// an elevated or all-users run a protected folder no user without rights can
// write, for a per-user run one in the user's %TEMP%), under its file name
// "_LSBUFVY.DLL", held open shared for reading only from then on (nobody can
// replace it before or while it is loaded), and loaded by that full path with
// its own imports looked up only in that folder and the system folder; file
// and folder go when the wizard ends.
//
// The texts the callbacks exchange (variable names and values, entry names)
// are in the system's ANSI code page, as they were for every library written
// so far; a library that exports the marker QvSetupUtf8 (stdcall, no
// arguments) answering 1 gets and gives them in UTF-8. A package entry's
// data are bytes and are never converted.
#pragma once
#include <cstdint>
#include <string>

#include "Script.h"

#ifdef _WIN32
#define QV_STDCALL __stdcall
#else
#define QV_STDCALL
#endif

const char kSetupLibraryEntry[] = "[SETUPDLL]";
const char kSetupLibraryName[] = "_LSBUFVY.DLL";
const char kSetupLibraryProc[] = "ONNEWPAGE";
const char kSetupLibraryUtf8Marker[] = "QvSetupUtf8";

// Flags bit 0 of both callbacks: the value is a package entry, not a variable.
const uint32_t valPackageEntry = 1;

// GetValueCallback(name, buffer, size, flags): the source is the variable's
// text with its terminating zero (0 bytes when empty), or with bit 0 the
// package entry's data. No name: *size := 0. No buffer: *size := the source's
// byte count. Else the smaller of *size and that count is copied and put in
// *size. No size address: nothing happens.
typedef void(QV_STDCALL* TGetValueProc)(const char* name, void* buffer, uint32_t* size,
                                        uint32_t flags);
// SetValueCallback(name, data, size, flags): no name: nothing. The variable
// := the zero-terminated text at data (none: empty), *size := its length + 1
// (0 when empty). With bit 0 the entry is replaced by (or added with) the
// *size bytes at data, *size := the bytes stored (0: the entry is gone).
typedef void(QV_STDCALL* TSetValueProc)(const char* name, const void* data, uint32_t* size,
                                        uint32_t flags);
// The entry point: (from, to, main window, get, set); the lowest byte of the
// answer, when not zero, allows the page change.
typedef int32_t(QV_STDCALL* TPageChangeProc)(int32_t from, int32_t to, uintptr_t window,
                                             TGetValueProc get, TSetValueProc set);

void QV_STDCALL GetValueCallback(const char* name, void* buffer, uint32_t* size, uint32_t flags);
void QV_STDCALL SetValueCallback(const char* name, const void* data, uint32_t* size,
                                 uint32_t flags);
// The setup context the callbacks read and change (null: they answer 0 and
// change nothing), and the form of their texts: UTF-8, or the system's ANSI
// code page (converted both ways).
void SetCallbackContext(TSetupContext* ctx, bool utf8 = true);

struct TSetupLibrary {
  void* module = nullptr;              // the loaded library (HMODULE)
  TPageChangeProc entry = nullptr;     // its ONNEWPAGE
  std::string path;                    // the library file
  std::string folder;                  // the private folder holding it
  void* held = nullptr;                // the file's handle, shared for reading only
  TSetupContext* ctx = nullptr;        // what its callbacks serve
  bool utf8 = false;                   // it exports the UTF-8 marker
};

// Writes and loads the package's library when it has one. A library that
// cannot be written or loaded leaves everything empty (every page change is
// then allowed). Answers whether the entry point was found.
bool LoadSetupLibrary(TSetupContext& ctx, TSetupLibrary& library);
// Asks the library about a page change (1-based page numbers, -1 -1 when the
// setup program closes). True without a library or entry point.
bool SetupLibraryAllows(TSetupLibrary& library, int32_t from, int32_t to, uintptr_t window);
// Frees the library and deletes its file and folder.
void ReleaseSetupLibrary(TSetupLibrary& library);
