// LogFingerprint: the SHA-256 of the log (Sha256.h), kept in the uninstall
// registration.
#include "LogFingerprint.h"

const char* const kLogFingerprintValue = "InstallLogSHA256";

#ifdef _WIN32
#include "RegUt.h"
#include "Sha256.h"

namespace {
const char kUninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
}  // namespace

std::string LogFingerprintOf(const std::string& bytes) { return Sha256Hex(bytes); }

// The registration lies in the root of the install's scope (HKEY_AUTO: the
// machine's, or the user's for a per-user install), in the process's view.
std::string LogFingerprintKey(const std::string& uninstallKey) {
  return uninstallKey.empty() ? std::string() : kUninstallKeys + uninstallKey;
}

bool LogFingerprintStore(const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey);
  if (key.empty()) return false;
  return RegValueWriteStr(RegAutoRoot(), key, kLogFingerprintValue, true, LogFingerprintOf(logBytes));
}

void LogFingerprintRemove(const std::string& uninstallKey) {
  std::string key = LogFingerprintKey(uninstallKey);
  if (key.empty()) return;
  RegValueDelete(RegAutoRoot(), key, kLogFingerprintValue);
  // A registration that only the fingerprint made goes with it.
  if (RegKeyIsEmpty(RegAutoRoot(), key)) RegKeyDelete(RegAutoRoot(), key);
}

TLogTrust LogFingerprintCheck(const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey), stored;
  if (key.empty() || !RegValueReadStr(RegAutoRoot(), key, kLogFingerprintValue, stored) ||
      stored.empty())
    return logNoFingerprint;
  return LogFingerprintOf(logBytes) == stored ? logTrusted : logChanged;
}
#endif
