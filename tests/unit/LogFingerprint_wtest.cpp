// LogFingerprint: the digest text, and the registration
// value through store, check and removal (under a key of this test's own).
#include "LogFingerprint.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RegUt.h"

namespace {

// The stored text is the log's SHA-256 in lowercase hex (Sha256_test holds
// the digests): registrations written by earlier setup programs match it.
TEST(LogFingerprint, IsTheSha256InLowercaseHex) {
  EXPECT_EQ(LogFingerprintOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(LogFingerprintOf(std::string("\0\xF7\xF7\r\n", 5)).size(), 64u);
}

TEST(LogFingerprint, StoredCheckedAndRemoved) {
  const std::string name = "QvFingerprintTest" + std::to_string(GetCurrentProcessId());
  const std::string key = LogFingerprintKey(name);
  const std::string log = "Signature=QV10C\r\nPath=C:\\App\r\n";
  EXPECT_EQ(LogFingerprintCheck(name, log), logNoFingerprint) << "no registration yet";
  ASSERT_TRUE(LogFingerprintStore(name, log));
  std::string stored;
  ASSERT_TRUE(RegValueReadStr(HKEY_LOCAL_MACHINE, key, kLogFingerprintValue, stored));
  EXPECT_EQ(stored, LogFingerprintOf(log));
  EXPECT_EQ(LogFingerprintCheck(name, log), logTrusted);
  EXPECT_EQ(LogFingerprintCheck(name, log + " "), logChanged);
  EXPECT_EQ(LogFingerprintCheck(name, "Signature=QV10C\r\nPath=C:\\Windows\r\n"), logChanged);
  // A rewrite of the log rewrites the fingerprint.
  ASSERT_TRUE(LogFingerprintStore(name, log + "more"));
  EXPECT_EQ(LogFingerprintCheck(name, log), logChanged);
  EXPECT_EQ(LogFingerprintCheck(name, log + "more"), logTrusted);
  LogFingerprintRemove(name);
  EXPECT_EQ(LogFingerprintCheck(name, log + "more"), logNoFingerprint);
  EXPECT_FALSE(LogFingerprintStore("", log)) << "no key name, no fingerprint";
  EXPECT_EQ(LogFingerprintCheck("", log), logNoFingerprint);
  HKEY left = nullptr;
  EXPECT_FALSE(RegKeyOpen(HKEY_LOCAL_MACHINE, key, false, left, KEY_READ)) << "the emptied key went too";
  if (left) RegCloseKey(left);
}

}  // namespace
