// engine: locating a file and one copy attempt through the system's
// version-information services, or the engine's own copy of a file whose
// paths the services cannot take.
#include "FileCopy.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "SysLibs.h"
#include "TextCodec.h"

namespace {

const UINT kServicesBuffer = sizeof(TFileCopy::servicesTemp);

// The services are called in their ANSI form, and only with paths that
// ServicesTakePath has shown the ANSI code page carries whole, so nothing is
// lost on the way. (Their wide form, on Wine, does not hand back the name of
// the temporary copy a refused attempt leaves, and reads the name given to the
// forced attempt from a buffer it never filled: under a double-byte code page
// that forced attempt never ends.)
std::string Ansi(const std::string& text) { return TxtWideToAnsi(TxtWide(text)); }

std::string FolderText(const char* buf) {
  std::string folder = TxtUtf8(TxtAnsiToWide(buf));
  TxtStripRun(folder, -1, '\\', fndBackward);
  return folder;
}

// The file's version (its fixed version block), or false when it has none.
bool FileVersion(const std::string& path, uint64_t& version) {
  const TVersionApi& api = SysVersionApi();
  if (!api.GetFileVersionInfoSizeW || !api.GetFileVersionInfoW || !api.VerQueryValueW) return false;
  const std::wstring wide = FsWidePath(path);
  DWORD handle = 0;
  DWORD size = api.GetFileVersionInfoSizeW(wide.c_str(), &handle);
  if (size == 0) return false;
  std::string block(size, '\0');
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!api.GetFileVersionInfoW(wide.c_str(), handle, size, &block[0]) ||
      !api.VerQueryValueW(block.data(), L"\\", (LPVOID*)&fixed, &length) || !fixed || length < sizeof *fixed)
    return false;
  version = ((uint64_t)fixed->dwFileVersionMS << 32) | fixed->dwFileVersionLS;
  return true;
}

bool HasVersionResource(const std::string& path) {
  const TVersionApi& api = SysVersionApi();
  DWORD handle = 0;
  return api.GetFileVersionInfoSizeW && api.GetFileVersionInfoSizeW(FsWidePath(path).c_str(), &handle) != 0;
}

// The installed file takes the item's time and attributes.
void FinishInstalledFile(const TFileCopy& copy) {
  if (copy.hasTime) FsSetTime(copy.target, copy.time, fsModeReadWrite);
  if (copy.attributes != 0) SetFileAttributesW(FsWidePath(copy.target).c_str(), (DWORD)copy.attributes);
}

// The engine's copy failed: the services' bit for the system's error, which
// the diagnostic log gets with its code.
uint32_t OwnCopyFailed(const TFileCopy& copy, DWORD error) {
  DiagLogFailure("the file could not be put at " + copy.target, SysFailure(error));
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return VIF_SHARINGVIOLATION;
    case ERROR_ACCESS_DENIED:
      return VIF_ACCESSVIOLATION;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return VIF_OUTOFSPACE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return VIF_OUTOFMEMORY;
    default:
      return VIF_CANNOTCREATE;
  }
}

// What the services do, for a file they cannot take: a read-only target and
// (unless forced) a newer version at the target are conflicts; otherwise the
// new file takes the target's name. The file kept aside may be a second name
// of the target's data: the target's name is taken away first, so that the
// copy does not write into the data kept aside.
uint32_t InstallOwnWay(TFileCopy& copy, uint32_t flags) {
  const std::wstring target = FsWidePath(copy.target);
  const DWORD attr = GetFileAttributesW(target.c_str());
  const bool there = attr != INVALID_FILE_ATTRIBUTES;
  if (there && (attr & FILE_ATTRIBUTE_READONLY)) return VIF_WRITEPROT;
  uint64_t installed = 0, incoming = 0;
  if (there && !(flags & VIFF_FORCEINSTALL) && FileVersion(copy.target, installed) &&
      FileVersion(copy.tempFile, incoming) && installed > incoming)
    return VIF_SRCOLD;
  if (there && !copy.backup.empty() && !DeleteFileW(target.c_str())) return OwnCopyFailed(copy, GetLastError());
  if (!CopyFileW(FsWidePath(copy.tempFile).c_str(), target.c_str(), FALSE))
    return OwnCopyFailed(copy, GetLastError());
  FinishInstalledFile(copy);
  return 0;
}

}  // namespace

bool ServicesTakePath(const std::string& path) {
  bool ascii = true;
  for (unsigned char c : path) ascii = ascii && c < 0x80;
  if (ascii) return path.size() < kShortPathLimit;
  const std::wstring wide = TxtWide(path);
  const std::string ansi = TxtWideToAnsi(wide);
  return ansi.size() < kShortPathLimit && TxtAnsiToWide(ansi) == wide;
}

uint32_t LocateFile(TFileCopy& copy, bool shared) {
  const TVersionApi& api = SysVersionApi();
  if (!ServicesTakePath(copy.lookupDir + "\\" + copy.lookupName) || !ServicesTakePath(copy.windowsDir)) {
    copy.ownWay = true;
    uint32_t r = LocatedInOwnFolder(copy);
    if (!copy.existing.empty()) copy.curDir = copy.destDir;
    return r;
  }
  if (!api.VerFindFileA) return VFF_BUFFTOOSMALL;
  char cur[kServicesBuffer] = {0};
  char dest[kServicesBuffer] = {0};
  UINT curLen = kServicesBuffer;
  UINT destLen = kServicesBuffer;
  // The Windows folder and then the file's own folder: the locator sends a
  // file that is not shared to the application folder.
  uint32_t r = api.VerFindFileA(shared ? VFFF_ISSHAREDFILE : 0, Ansi(copy.lookupName).c_str(),
                                Ansi(copy.windowsDir).c_str(), Ansi(copy.lookupDir).c_str(), cur, &curLen, dest,
                                &destLen);
  cur[kServicesBuffer - 1] = 0;
  dest[kServicesBuffer - 1] = 0;
  copy.curDir = FolderText(cur);
  copy.destDir = FolderText(dest);
  copy.target = copy.destDir + "\\" + copy.namePart;
  // A file in use is a current copy in use: where none was found, the bit
  // (which the W form of some systems' locator sets for a new file) says nothing.
  if (copy.curDir.empty()) r &= ~(uint32_t)VFF_FILEINUSE;
  return r;
}

uint32_t LocatedInOwnFolder(TFileCopy& copy) {
  copy.curDir.clear();
  copy.destDir = copy.lookupDir;
  TxtStripRun(copy.destDir, -1, '\\', fndBackward);
  copy.target = copy.destDir + "\\" + copy.namePart;
  // The locator's bit for a file found in no other folder than the destination.
  return VFF_CURNEDEST;
}

uint32_t TryInstallFile(TFileCopy& copy, uint32_t flags) {
  copy.olderByDate = !(flags & VIFF_FORCEINSTALL) && !copy.dateRuleOff && !copy.existing.empty() &&
                     (!HasVersionResource(copy.existing) || !HasVersionResource(copy.tempFile)) &&
                     FsCompareTime(copy.existing, copy.tempFile) > 0;
  if (copy.olderByDate) return VIF_SRCOLD;
  copy.ownWay = copy.ownWay || !ServicesTakePath(copy.tempShortDir + copy.tempShortName) ||
                !ServicesTakePath(copy.target) || !ServicesTakePath(copy.curDir + "\\" + copy.namePart);
  if (copy.ownWay) return InstallOwnWay(copy, flags);
  const TVersionApi& api = SysVersionApi();
  if (!api.VerInstallFileA) return VIF_CANNOTREADSRC;
  // The destination name is the target's own name, so that the services
  // compare the new file with the file it replaces and install it under that
  // name. The temporary-file buffer is kept between the attempts: a second,
  // forced attempt takes up the copy the first one left.
  const std::string name = Ansi(copy.namePart);
  UINT tempLen = kServicesBuffer;
  uint32_t r = api.VerInstallFileA(flags, Ansi(copy.tempShortName).c_str(), name.c_str(),
                                   Ansi(copy.tempShortDir).c_str(), Ansi(copy.destDir).c_str(),
                                   Ansi(copy.curDir).c_str(), copy.servicesTemp, &tempLen);
  copy.servicesTemp[kServicesBuffer - 1] = 0;
  if (r == 0) FinishInstalledFile(copy);
  return r;
}

std::string ServicesTempPath(const TFileCopy& copy) {
  std::string name = TxtUtf8(TxtAnsiToWide(copy.servicesTemp));
  TxtStripRun(name, 0, '\\', 0);
  // The services name the file in the destination folder; only a plain name
  // is taken, so nothing outside that folder is touched.
  return FsIsValidName(name) ? copy.destDir + "\\" + name : std::string();
}

void DeleteServicesTemp(TFileCopy& copy, uint32_t result) {
  if (!(result & VIF_TEMPFILE) || copy.servicesTemp[0] == 0) return;
  std::string path = ServicesTempPath(copy);
  if (!path.empty()) FsDelete(path);
  copy.servicesTemp[0] = 0;
}

#endif
