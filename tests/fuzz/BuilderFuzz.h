// Shared by the package builder's fuzz targets: silent messages, a check
// that aborts with its line, and the files of the root folder they use.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

inline void FuzzQuiet(const std::string&) {}

inline void FuzzCheck(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "broken expectation at line %d\n", line);
  std::abort();
}
#define CHECK(ok) FuzzCheck((ok), __LINE__)

inline void FuzzWriteFile(const std::string& path, const char* bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fputs(bytes, f);
  std::fclose(f);
}
