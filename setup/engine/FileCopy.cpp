// engine: locating a file and one copy attempt through the system's
// version-information services.
#include "FileCopy.h"

#ifdef _WIN32

#include "FilesUt.h"
#include "SysLibs.h"

namespace {

std::string FolderText(const char* buf) {
  std::string folder;
  TxtFromPChar(folder, buf);
  TxtStripRun(folder, -1, '\\', fndBackward);
  return folder;
}

bool HasVersionResource(const std::string& path) {
  const TVersionApi& api = SysVersionApi();
  DWORD handle = 0;
  return api.GetFileVersionInfoSizeA && api.GetFileVersionInfoSizeA(path.c_str(), &handle) != 0;
}

// The installed file takes the item's time and attributes.
void FinishInstalledFile(const TFileCopy& copy) {
  if (copy.hasTime) FsSetTime(copy.target, copy.time, fsModeReadWrite);
  if (copy.attributes != 0) SetFileAttributesA(copy.target.c_str(), (DWORD)copy.attributes);
}

}  // namespace

uint32_t LocateFile(TFileCopy& copy, bool shared) {
  const TVersionApi& api = SysVersionApi();
  if (!api.VerFindFileA) return VFF_BUFFTOOSMALL;
  char cur[260] = {0};
  char dest[260] = {0};
  UINT curLen = sizeof cur;
  UINT destLen = sizeof dest;
  // The Windows folder and then the file's own folder: the locator sends a
  // file that is not shared to the application folder.
  uint32_t r = api.VerFindFileA(shared ? VFFF_ISSHAREDFILE : 0, copy.lookupName.c_str(),
                                copy.windowsDir.c_str(), copy.lookupDir.c_str(), cur, &curLen,
                                dest, &destLen);
  cur[sizeof cur - 1] = 0;
  dest[sizeof dest - 1] = 0;
  copy.curDir = FolderText(cur);
  copy.destDir = FolderText(dest);
  copy.target = copy.destDir + "\\" + copy.namePart;
  return r;
}

uint32_t LocatedInOwnFolder(TFileCopy& copy) {
  copy.curDir.clear();
  copy.destDir = FolderText(copy.lookupDir.c_str());
  copy.target = copy.destDir + "\\" + copy.namePart;
  // The locator's bit for a file found in no other folder than the destination.
  return VFF_CURNEDEST;
}

uint32_t TryInstallFile(TFileCopy& copy, uint32_t flags) {
  copy.olderByDate = !(flags & VIFF_FORCEINSTALL) && !copy.dateRuleOff && !copy.existing.empty() &&
                     (!HasVersionResource(copy.existing) || !HasVersionResource(copy.tempFile)) &&
                     FsCompareTime(copy.existing, copy.tempFile) > 0;
  if (copy.olderByDate) return VIF_SRCOLD;
  const TVersionApi& api = SysVersionApi();
  if (!api.VerInstallFileA) return VIF_CANNOTREADSRC;
  // The destination name is the target's own name, so that the services
  // compare the new file with the file it replaces and install it under that
  // name. The temporary-file buffer is kept between the attempts: a second,
  // forced attempt takes up the copy the first one left.
  UINT tempLen = sizeof copy.servicesTemp;
  uint32_t r = api.VerInstallFileA(flags, copy.tempShortName.c_str(), copy.namePart.c_str(),
                                   copy.tempShortDir.c_str(), copy.destDir.c_str(),
                                   copy.curDir.c_str(), copy.servicesTemp, &tempLen);
  copy.servicesTemp[sizeof copy.servicesTemp - 1] = 0;
  if (r == 0) FinishInstalledFile(copy);
  return r;
}

std::string ServicesTempPath(const TFileCopy& copy) {
  std::string name;
  TxtFromPChar(name, copy.servicesTemp);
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
