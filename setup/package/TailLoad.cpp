// package: the running program's own package, read whole from its executable.
#include <climits>
#include <cstdio>

#include "Tail.h"

#ifdef _WIN32
#include <windows.h>

#include "FilesUt.h"
#include "SysText.h"
#endif

namespace {

std::vector<uint8_t>& Package() {
  static std::vector<uint8_t> package;
  return package;
}

}  // namespace

std::vector<uint8_t>& TailPackage() { return Package(); }

#ifdef _WIN32

std::string TailModulePath() { return SysModulePath(); }

bool TailReadFile(const std::string& path, std::vector<uint8_t>& buf) {
  return FsReadAll(path, fsModeRead, buf);
}

#else

std::string TailModulePath() { return "/proc/self/exe"; }

bool TailReadFile(const std::string& path, std::vector<uint8_t>& buf) {
  buf.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= INT32_MAX && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) buf.resize((size_t)size);
  if (ok && size > 0) ok = std::fread(buf.data(), 1, (size_t)size, f) == (size_t)size;
  std::fclose(f);
  if (!ok) buf.clear();
  return ok;
}

#endif

std::vector<uint8_t>& TailLoadPackage() {
  std::vector<uint8_t>& package = Package();
  TailReadFile(TailModulePath(), package);
  TailStripToEntries(package);
  return package;
}

void TailReleasePackage() { std::vector<uint8_t>().swap(Package()); }

std::string TailEntryText(const std::string& name) {
  TailEntryLoc loc = TailFindEntry(Package(), name, false);
  // An absent entry has length -1 and gives the same empty text as one without data.
  if (loc.dataLength <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(loc.data), (size_t)loc.dataLength);
}
