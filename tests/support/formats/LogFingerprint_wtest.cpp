// LogFingerprint: the digest text, and the registration
// value through store, check and removal (under a key of this test's own).
#include "LogFingerprint.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "InstallLog.h"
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
  EXPECT_EQ(stored, LogFingerprintOf(LogFileBytes(log))) << "the digest of the file's bytes";
  EXPECT_EQ(LogFingerprintCheck(name, LogFileBytes(log)), logTrusted) << "the file's bytes as they are";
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

// A log written before the UTF-8 form is Windows-1252 and was fingerprinted
// as such: read and converted, it is still the log its fingerprint vouches
// for; changed, it is not.
TEST(LogFingerprint, AnOlderLogKeepsItsFingerprint) {
  const std::string name = "QvFingerprintOlder" + std::to_string(GetCurrentProcessId());
  const std::string older = "Signature=QV10C\r\nPath=C:\\Caf\xE9\r\n[UNINSTALL]\r\nFiles=\r\n"
                            "\"Name=C:\\Caf\xE9\\a\xF7\xF7Time=x\r\n";
  // As an earlier setup program stored it: the digest of the file's bytes.
  ASSERT_TRUE(RegValueWriteStr(HKEY_LOCAL_MACHINE, LogFingerprintKey(name), kLogFingerprintValue, true,
                               LogFingerprintOf(older)));
  const std::string text = LogFileText(older);
  ASSERT_NE(text, older);
  EXPECT_EQ(LogFingerprintCheck(name, text), logTrusted);
  EXPECT_EQ(LogFingerprintCheck(name, older), logTrusted) << "the bytes as read";
  std::string changed = text;
  changed.replace(changed.find("Caf"), 3, "Cab");
  EXPECT_EQ(LogFingerprintCheck(name, changed), logChanged);
  // The same text as a UTF-8 file is another file: its digest differs.
  EXPECT_EQ(LogFingerprintCheck(name, LogFileBytes(text)), logChanged);
  LogFingerprintRemove(name);
}

}  // namespace
