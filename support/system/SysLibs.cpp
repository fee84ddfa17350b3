// SysLibs: the restricted DLL search and the run-time bindings of system
// libraries.
#include "SysLibs.h"

#ifdef _WIN32

#include "PathRules.h"
#include "SysText.h"

namespace {

// Values of the restricted search, for headers of older systems.
const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
const DWORD kSearchLoadDir = 0x00000100;  // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR

typedef BOOL(WINAPI* TSetDefaultDllDirectories)(DWORD flags);

// Whether the system has SetDefaultDllDirectories (and so understands the
// LOAD_LIBRARY_SEARCH_ flags of LoadLibraryExW).
TSetDefaultDllDirectories DefaultDirsProc() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  return kernel ? (TSetDefaultDllDirectories)(void*)GetProcAddress(kernel,
                                                                   "SetDefaultDllDirectories")
                : nullptr;
}

std::string SystemFolderPath(const std::string& name) {
  std::string path = SysFilledText([](wchar_t* buf, DWORD room) { return GetSystemDirectoryW(buf, room); });
  if (path.empty()) return std::string();
  if (path.back() != '\\') path += '\\';
  return path + name;
}

template <typename T>
void Bind(T& slot, HMODULE lib, const char* name) {
  slot = lib ? (T)(void*)GetProcAddress(lib, name) : nullptr;
}

}  // namespace

bool SysHardenDllSearch() {
  SetDllDirectoryW(L"");
  TSetDefaultDllDirectories proc = DefaultDirsProc();
  return proc && proc(kSearchSystem32);
}

HMODULE SysLoadLibrary(const std::string& name) {
  if (name.empty()) return nullptr;
  if (DefaultDirsProc()) {
    HMODULE lib = LoadLibraryExW(TxtWide(name).c_str(), nullptr, kSearchSystem32);
    if (lib) return lib;
  }
  // Without the restricted search: the full path in the system folder, its
  // own dependencies looked up from there.
  std::string path = SystemFolderPath(name);
  if (path.empty()) return nullptr;
  return LoadLibraryExW(FsWidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE SysLoadLibraryAt(const std::string& path, bool& restricted, DWORD& error) {
  restricted = DefaultDirsProc() != nullptr;
  const DWORD flags = restricted ? kSearchLoadDir | kSearchSystem32 : LOAD_WITH_ALTERED_SEARCH_PATH;
  HMODULE lib = LoadLibraryExW(FsWidePath(path).c_str(), nullptr, flags);
  error = lib ? 0 : GetLastError();
  return lib;
}

FARPROC SysLibProc(const std::string& library, const char* name) {
  HMODULE lib = SysLoadLibrary(library);
  return lib ? GetProcAddress(lib, name) : nullptr;
}

const TVersionApi& SysVersionApi() {
  static const TVersionApi api = [] {
    TVersionApi a;
    HMODULE lib = SysLoadLibrary("version.dll");
    Bind(a.VerFindFileA, lib, "VerFindFileA");
    Bind(a.VerInstallFileA, lib, "VerInstallFileA");
    Bind(a.GetFileVersionInfoSizeA, lib, "GetFileVersionInfoSizeA");
    Bind(a.GetFileVersionInfoA, lib, "GetFileVersionInfoA");
    Bind(a.VerQueryValueA, lib, "VerQueryValueA");
    Bind(a.GetFileVersionInfoSizeW, lib, "GetFileVersionInfoSizeW");
    Bind(a.GetFileVersionInfoW, lib, "GetFileVersionInfoW");
    Bind(a.VerQueryValueW, lib, "VerQueryValueW");
    return a;
  }();
  return api;
}

#endif
