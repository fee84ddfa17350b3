// LogFingerprint: the SHA-256 of the log (Sha256.h), kept in the uninstall
// registration.
#include "LogFingerprint.h"

const char* const kLogFingerprintValue = "InstallLogSHA256";

#ifdef _WIN32
#include "RegUt.h"
#include "Sha256.h"

std::string LogFingerprintOf(const std::string& bytes) { return Sha256Hex(bytes); }

// The registration lies in the root of the install's scope (HKEY_AUTO: the
// machine's, or the user's for a per-user install), in the process's view.
std::string LogFingerprintKey(const std::string& uninstallKey) {
  return RegUninstallKey(uninstallKey);
}

TSysResult LogFingerprintStore(HKEY root, const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey);
  if (key.empty()) return SysFailure(ERROR_INVALID_NAME);
  return RegValueWriteStr(root, key, kLogFingerprintValue, true, LogFingerprintOf(logBytes));
}

TSysResult LogFingerprintStore(const std::string& uninstallKey, const std::string& logBytes) {
  return LogFingerprintStore(RegAutoRoot(), uninstallKey, logBytes);
}

void LogFingerprintRemove(HKEY root, const std::string& uninstallKey) {
  std::string key = LogFingerprintKey(uninstallKey);
  if (key.empty()) return;
  RegValueDelete(root, key, kLogFingerprintValue);
  // A registration that only the fingerprint made goes with it.
  if (RegKeyIsEmpty(root, key)) RegKeyDelete(root, key);
}

void LogFingerprintRemove(const std::string& uninstallKey) { LogFingerprintRemove(RegAutoRoot(), uninstallKey); }

TLogTrust LogFingerprintCheck(HKEY root, const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey), stored;
  if (key.empty() || !RegValueReadStr(root, key, kLogFingerprintValue, stored) || stored.empty())
    return logNoFingerprint;
  return LogFingerprintOf(logBytes) == stored ? logTrusted : logChanged;
}

TLogTrust LogFingerprintCheck(const std::string& uninstallKey, const std::string& logBytes) {
  return LogFingerprintCheck(RegAutoRoot(), uninstallKey, logBytes);
}
#endif
