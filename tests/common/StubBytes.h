// A stand-in for the setup program as the package builder's stub: the bytes
// of a 32-bit Windows program image that carries the setup program's
// single-instance name, padded to the size asked for with seeded noise.
#pragma once
#include <cstdint>
#include <random>
#include <string>

inline std::string SetupStubBytes(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size < 0x80 ? 0x80 : size, '\0');
  for (char& c : s) c = (char)(gen() & 0xFF);
  s[0] = 'M';
  s[1] = 'Z';
  s.replace(0x3C, 4, std::string("\x40\0\0\0", 4));    // e_lfanew
  s.replace(0x40, 6, std::string("PE\0\0\x4C\x01", 6));  // signature, i386
  s.replace(0x50, 9, "QUAVSETUP");
  return s;
}
