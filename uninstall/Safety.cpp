// Uuninst: which paths named by the log may be removed.
//
// The log is data that anybody who can write the file may have changed, so a
// listed path is removed only when it is what an installation creates: a plain
// file or folder at a valid absolute path, not a device, and not reached
// through a junction or symbolic link (which could lead the removal anywhere).
#include "DiagLog.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "Removal.h"

namespace {

// The names the system reserves for devices in every folder.
const char* const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
// Followed by one digit 1-9.
const char* const kNumberedDeviceNames[] = {"COM", "LPT"};

bool SameAscii(const std::string& a, const char* b) { return TxtSame(a, b, 0); }

}  // namespace

bool IsDeviceName(const std::string& component) {
  // The system ignores an extension and trailing blanks and dots when it
  // matches a device name: 'nul.txt' and 'CON .' are devices as well.
  std::string base = component.substr(0, component.find('.'));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  for (const char* name : kDeviceNames)
    if (SameAscii(base, name)) return true;
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  for (const char* name : kNumberedDeviceNames)
    if (SameAscii(base.substr(0, 3), name)) return true;
  return false;
}

bool IsRemovablePathText(const std::string& path) {
  if (!FsIsValidPath(path)) return false;
  size_t start = 3;  // after 'C:\'
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (IsDeviceName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

std::string LogOwnFolder(const TUninstallState& state) {
  return FsNoTrailingBackslashes(FsDirPart(state.logPath));
}

std::string RemovalFolder(const TUninstallState& state) {
  return state.trust == logTrusted ? FsNoTrailingBackslashes(UninstallFolder(state.fullLog)) : LogOwnFolder(state);
}

bool RemovalAllowed(const TUninstallState& state, const std::string& what,
                    const std::string& path) {
  if (state.trust == logTrusted) return true;
  if (IsRemovablePathText(path) && FsPathInside(path, LogOwnFolder(state), strictlyInside)) return true;
  DiagLogLine("Refused, the install log was changed since the installation: " + what + " " + path);
  return false;
}

#ifdef _WIN32
#include "LinkSafe.h"
#include "LogFingerprint.h"
#include "RegUt.h"
#include "Start.h"

bool CheckLogTrust(TUninstallState& state) {
  // The registration that vouches for the log lies where this removal's
  // rights say, whatever scope the log itself names.
  HKEY root = UninstallRegistrationRoot(state.fullLog);
  state.trust = LogFingerprintCheck(root, UninstallKeyName(state.fullLog), state.fullLog);
  if (state.trust == logTrusted) return true;
  DiagLogLine("The install log is not the one the installation wrote (" +
              std::string(state.trust == logChanged ? "changed" : "no fingerprint") + " below " +
              RegRootName(root) + "): only files inside " + LogOwnFolder(state) + " may be removed");
  return false;
}

namespace {

const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

}  // namespace

bool IsRemovableFile(const std::string& path) {
  if (!IsRemovablePathText(path) || path.size() <= 3) return false;
  DWORD attr = FsChainAttributes(path);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & kNotPlain);
}

bool IsRemovableFolder(const std::string& folder) {
  if (!IsRemovablePathText(folder)) return false;
  DWORD attr = FsChainAttributes(folder);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attr & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool RemoveListedFile(const std::string& path) {
  if (!IsRemovableFile(path)) return false;
  // Deleted through a handle that must still be at path: a junction put on
  // the way since the check above leads the deletion nowhere.
  TSysResult deleted = FsDeleteFileAt(path);
  if (!deleted) DiagLogFailure("not deleted: " + path, deleted);
  return deleted.Ok();
}

#endif
