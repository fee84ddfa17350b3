// LogFingerprint: SHA-256 through the CryptoAPI of advapi32 (a system DLL that
// every supported Windows and Wine have), kept in the uninstall registration.
#include "LogFingerprint.h"

const char* const kLogFingerprintValue = "InstallLogSHA256";

#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>

#include "RegUt.h"

namespace {

const char kUninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const DWORD kShaBytes = 32;

// The hash of one provider context; false when any step fails.
bool HashWith(HCRYPTPROV provider, const std::string& bytes, BYTE (&digest)[kShaBytes]) {
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) return false;
  bool ok = true;
  // CryptHashData takes a 32-bit length: long texts go in pieces.
  const size_t kPiece = 1u << 30;
  for (size_t at = 0; ok && at < bytes.size(); at += kPiece) {
    size_t n = bytes.size() - at < kPiece ? bytes.size() - at : kPiece;
    ok = CryptHashData(hash, (const BYTE*)bytes.data() + at, (DWORD)n, 0) != FALSE;
  }
  DWORD size = kShaBytes;
  ok = ok && CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0) && size == kShaBytes;
  CryptDestroyHash(hash);
  return ok;
}

}  // namespace

std::string LogFingerprintOf(const std::string& bytes) {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES,
                            CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
    return std::string();
  BYTE digest[kShaBytes];
  bool ok = HashWith(provider, bytes, digest);
  CryptReleaseContext(provider, 0);
  if (!ok) return std::string();
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (BYTE b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// The registration lies in the root of the install's scope (HKEY_AUTO: the
// machine's, or the user's for a per-user install), in the process's view.
std::string LogFingerprintKey(const std::string& uninstallKey) {
  return uninstallKey.empty() ? std::string() : kUninstallKeys + uninstallKey;
}

bool LogFingerprintStore(const std::string& uninstallKey, const std::string& logBytes) {
  std::string key = LogFingerprintKey(uninstallKey);
  std::string print = LogFingerprintOf(logBytes);
  if (key.empty() || print.empty()) return false;
  return RegValueWriteStr(RegAutoRoot(), key, kLogFingerprintValue, true, print);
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
  std::string print = LogFingerprintOf(logBytes);
  return !print.empty() && print == stored ? logTrusted : logChanged;
}
#endif
