// engine: the setup library: writing it out, loading it, the page change
// call and its release.
#include "Library.h"

#ifdef _WIN32

#include <windows.h>

#include "DiagLog.h"
#include "FilesUt.h"
#include "Package.h"
#include "PathRules.h"
#include "ProtectedFolder.h"
#include "SysLibs.h"
#include "Engine.h"

namespace {

void RemoveFolder(std::string folder) {
  if (folder.empty()) return;
  TxtStripRun(folder, -1, '\\', fndBackward);
  RemoveDirectoryW(FsWidePath(folder).c_str());
}

// Deletes what LoadSetupLibrary wrote and empties the record.
void DropFiles(TSetupLibrary& library) {
  if (library.held) CloseHandle((HANDLE)library.held);
  library.held = nullptr;
  if (!library.path.empty()) FsDelete(library.path);
  RemoveFolder(library.folder);
  library.path.clear();
  library.folder.clear();
}

// The library exports the marker and it answers 1.
bool TakesUtf8(HMODULE module) {
  typedef int32_t(QV_STDCALL * TMarkerProc)();
  TMarkerProc marker = (TMarkerProc)(void*)GetProcAddress(module, kSetupLibraryUtf8Marker);
  return marker && marker() == 1;
}

}  // namespace

bool LoadSetupLibrary(TSetupContext& ctx, TSetupLibrary& library) {
  ReleaseSetupLibrary(library);
  // The library's blocks are checked before its bytes are written or loaded.
  std::string bytes;
  if (!PackageVerifyEntry(ctx.package, kSetupLibraryEntry) ||
      PackageRead(ctx.package, kSetupLibraryEntry, bytes) != readOk || bytes.empty())
    return false;
  library.folder = MakeRunTempDir(ctx);
  if (library.folder.empty()) return false;
  library.path = library.folder + kSetupLibraryName;
  HANDLE held = INVALID_HANDLE_VALUE;
  if (FsWriteAll(library.path, bytes, fsModeReadWrite)) held = FsHoldFile(library.path);
  if (held == INVALID_HANDLE_VALUE) {
    DiagLogFailure("the setup library cannot be written to " + library.path, SysLastError());
    DropFiles(library);
    return false;
  }
  library.held = held;
  bool restricted = false;
  DWORD error = 0;
  HMODULE module = SysLoadLibraryAt(library.path, restricted, error);
  if (!restricted)
    DiagLogLine("the system cannot restrict a library's search to its folder and the system folder: the setup "
                "library's imports are looked up in its folder first, then as usual");
  if (!module) {
    DiagLogFailure("the setup library cannot be loaded", SysFailure(error));
    DropFiles(library);
    return false;
  }
  library.module = module;
  library.entry = (TPageChangeProc)(void*)GetProcAddress(module, kSetupLibraryProc);
  library.utf8 = TakesUtf8(module);
  DiagLogLine(library.utf8 ? "the setup library takes UTF-8 texts"
                           : "the setup library takes texts in the system's code page");
  library.ctx = &ctx;
  SetCallbackContext(&ctx, library.utf8);
  return library.entry != nullptr;
}

bool SetupLibraryAllows(TSetupLibrary& library, int32_t from, int32_t to, uintptr_t window) {
  if (!library.entry) return true;
  SetCallbackContext(library.ctx, library.utf8);
  int32_t answer = library.entry(from, to, window, GetValueCallback, SetValueCallback);
  bool allowed = (answer & 0xFF) != 0;
  DiagLogLine("setup library call (" + std::to_string(from) + ", " + std::to_string(to) +
              "): " + (allowed ? "allowed" : "refused"));
  return allowed;
}

void ReleaseSetupLibrary(TSetupLibrary& library) {
  if (library.module) FreeLibrary((HMODULE)library.module);
  if (library.ctx) SetCallbackContext(nullptr);
  library.module = nullptr;
  library.entry = nullptr;
  library.ctx = nullptr;
  library.utf8 = false;
  DropFiles(library);
}

#endif
