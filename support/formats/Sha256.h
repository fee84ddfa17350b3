// Sha256: the SHA-256 of FIPS 180-4, in portable code, so that a program
// that hashes a few kilobytes (the install log's fingerprint) needs no
// system cryptography library (under Wine the CryptoAPI's libraries bring
// the window system with them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
 public:
  TSha256();
  // Hashes n more bytes.
  void Add(const void* data, size_t n);
  // The digest of everything added (32 bytes); the hash is then spent.
  void Finish(uint8_t (&digest)[32]);
  // The same digest as 64 lowercase hex digits.
  std::string FinishHex();

 private:
  void Block(const uint8_t* p);
  uint32_t h_[8];
  uint8_t pending_[64];
  size_t pendingBytes_ = 0;
  uint64_t totalBytes_ = 0;
};

// The SHA-256 of the bytes as 64 lowercase hex digits.
std::string Sha256Hex(const std::string& bytes);
