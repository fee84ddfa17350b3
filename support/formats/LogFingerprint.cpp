// LogFingerprint: the SHA-256 of the log (Sha256.h), kept in the uninstall
// registration.
#include "LogFingerprint.h"

const char* const kLogFingerprintValue = "InstallLogSHA256";

#ifdef _WIN32
#include "InstallLog.h"
#include "RegUt.h"
#include "Sha256.h"
#include "TextCodec.h"

namespace {
bool IsFileBytes(const std::string& log) { return TxtHasUtf8Bom(log); }

// The bytes of the file the log is written as.
std::string FileOf(const std::string& log) { return IsFileBytes(log) ? log : LogFileBytes(log); }
}  // namespace

std::string LogFingerprintOf(const std::string& bytes) { return Sha256Hex(bytes); }

// The registration lies in the root of the install's scope (HKEY_AUTO: the
// machine's, or the user's for a per-user install), in the process's view.
std::string LogFingerprintKey(const std::string& uninstallKey) {
  return RegUninstallKey(uninstallKey);
}

TSysResult LogFingerprintStore(HKEY root, const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey);
  if (key.empty()) return SysFailure(ERROR_INVALID_NAME);
  return RegValueWriteStr(root, key, kLogFingerprintValue, true, LogFingerprintOf(FileOf(logBytes)));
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
  if (LogFingerprintOf(FileOf(logBytes)) == stored) return logTrusted;
  if (IsFileBytes(logBytes)) return logChanged;
  // A log written before the UTF-8 form: its Windows-1252 file, or those
  // bytes handed over as they are.
  std::string older;
  if (TxtUtf8ToCp1252(logBytes, older) && Sha256Hex(older) == stored) return logTrusted;
  return Sha256Hex(logBytes) == stored ? logTrusted : logChanged;
}

TLogTrust LogFingerprintCheck(const std::string& uninstallKey, const std::string& logBytes) {
  return LogFingerprintCheck(RegAutoRoot(), uninstallKey, logBytes);
}
#endif
