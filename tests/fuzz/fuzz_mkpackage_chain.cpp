// Fuzzes the package builder's reading of a package file (list, extract) on
// arbitrary files: every entry the walk reports lies inside the file and is
// the entry the setup program's own lookup finds in the same bytes, and the
// walk ends cleanly exactly when the setup program takes the chain for whole.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Tail.h"
#include "mkpackage.h"

namespace {

std::string gPath;

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "broken expectation at line %d\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

struct TSeen {
  const uint8_t* bytes;
  int32_t size;
  std::set<std::string> names;
  int visits;
};

bool Visit(const TPkgEntry& e, void* context) {
  TSeen& seen = *static_cast<TSeen*>(context);
  CHECK(e.dataOffset >= 8 + e.name.size() && e.dataOffset + e.dataLength <= (uint64_t)seen.size);
  CHECK(e.name == std::string(reinterpret_cast<const char*>(seen.bytes) + e.dataOffset - 4 - e.name.size(),
                              e.name.size()));
  // The setup program takes the first entry of a name.
  if (seen.names.insert(e.name).second) {
    TailEntryLoc loc = TailLocate(seen.bytes, seen.size, e.name, true);
    CHECK(loc.dataOffset == (int32_t)e.dataOffset && loc.dataLength == (int32_t)e.dataLength);
  }
  return ++seen.visits < 64;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char path[] = "/tmp/fuzz_mkpackage_chain_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  gPath = path;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  int fd = open(gPath.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0 || write(fd, data, size) != (ssize_t)size) std::abort();
  close(fd);
  // An exact-size copy, so that the lookup reading past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  TSeen seen{bytes.data(), (int32_t)bytes.size(), {}, 0};

  TPkgFile f;
  if (!PkgOpenRead(gPath, f)) std::abort();
  TPkgWalk result = PkgWalk(f, Visit, &seen);
  PkgClose(f);
  CHECK(result != walkReadError);
  const int32_t start = TailStartOffset(bytes.data(), (int32_t)bytes.size());
  CHECK((result == walkNoHeader) == (start < 0));
  if (result == walkDone || result == walkDamaged)
    CHECK((result == walkDone) == TailChainIsWhole(bytes.data(), (int32_t)bytes.size(), true));
  return 0;
}
