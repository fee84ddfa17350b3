// Sha256: the digests of FIPS 180-4's examples (empty, "abc", the 448-bit
// message, a million 'a'), lengths on each side of the padding's block
// boundary (55/56, 63/64/65, 119/120 bytes), and the same digest whatever
// pieces the bytes are added in.
#include <gtest/gtest.h>

#include <string>

#include "Sha256.h"

namespace {

std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (char)((i * 37 + 11) & 255);
  return s;
}

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {Pattern(55), "2900465fcb533e05a158fd2b3be0e5e3b03740d83060aa3580e0d98a96bf2384"},
      {Pattern(56), "31454ff48ef36af2f08fd511bdc37d9d5855ac23e992e5ff5445cb6b7674a674"},
      {Pattern(63), "5f6401b96532c36de4e65beec0409b69b1d181864c8009b7a04f43e5d56350d1"},
      {Pattern(64), "94eb5de4943613fd048dc93393ab06877405faa39c11f53e9386083339833e7e"},
      {Pattern(65), "fc518669b6eb4b4dd91827ecacef86689c725bd5bab888fd3b26dbb196eec954"},
      {Pattern(119), "b0dc41b1a384e2f1203f0351b38fbeaafceef577ce1191d5bfc25da39f721eae"},
      {Pattern(120), "5df24dd802ac26132ce608dcb5f09841eef039ee0f152acf98d26d17fe4e88e6"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
}

TEST(Sha256, PiecesGiveTheWholeDigest) {
  const std::string text = Pattern(200);
  const std::string whole = Sha256Hex(text);
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    TSha256 hash;
    hash.Add(text.data(), cut);
    // A second cut inside the rest: three pieces of every size.
    size_t second = cut + (text.size() - cut) / 3;
    hash.Add(text.data() + cut, second - cut);
    hash.Add(text.data() + second, text.size() - second);
    uint8_t digest[32];
    hash.Finish(digest);
    std::string hex;
    for (uint8_t b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    EXPECT_EQ(hex, whole) << cut;
  }
}

}  // namespace
