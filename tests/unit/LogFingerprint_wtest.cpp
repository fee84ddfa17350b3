// LogFingerprint: the SHA-256 against known digests, and the registration
// value through store, check and removal (under a key of this test's own).
#include "LogFingerprint.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RegUt.h"

namespace {

TEST(LogFingerprint, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string("\0\xF7\xF7\r\n", 5), nullptr},  // any bytes: 64 hex digits
  };
  for (const Case& c : cases) {
    std::string print = LogFingerprintOf(c.bytes);
    if (c.digest)
      EXPECT_EQ(print, c.digest) << c.bytes.size() << " bytes";
    else
      EXPECT_EQ(print.size(), 64u);
  }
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
