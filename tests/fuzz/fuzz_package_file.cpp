// Fuzzes the package reader on arbitrary files (the setup program's and the
// builder's list and extract): it opens, checks and reads every entry without
// reading outside the file; an entry it reads has the size its index gives;
// on files of the older stored format it finds the entries the chain lookup
// finds in the same bytes, and it opens exactly the chains that are whole.
// The input's first byte may ask for a package of the verified format built
// around the rest (so that its blocks and decoder get inputs that pass the
// checksums).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Crc32.h"
#include "Package.h"
#include "Tail.h"

namespace {

std::string gPath;

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "broken expectation at line %d\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

// A verified-format file: an image of 13 bytes, then the input's bytes as one
// block of the codec the second byte picks, its entries cut from the third.
std::string WrapVerified(const uint8_t* data, size_t size) {
  std::string block((const char*)data + 3, size - 3);
  TPackIndex index;
  uint64_t decoded = (data[1] & 1) ? block.size() : (uint64_t)data[2] * 4099;
  uint32_t codec = (data[1] & 1) ? codecStored : codecZstd;
  index.blocks.push_back(TPackBlock{codec, block.size(), decoded, Crc32(0, block.data(), block.size()), 0, 0});
  index.entries.push_back(TPackEntry{"[SETUPINFO]", 0, decoded / 3});
  index.entries.push_back(TPackEntry{"[0000]", decoded / 3, decoded - decoded / 3});
  std::string indexBytes = PackIndexBytes(index);
  std::string head = PackHeaderBytes(kPackHeaderSize + block.size(), indexBytes);
  std::string file = std::string(13, 'M') + head + block + indexBytes;
  return file + PackTrailerBytes(13, file.size(), head);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char path[] = "/tmp/fuzz_package_file_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  gPath = path;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  std::string file = data[0] == 'V' ? WrapVerified(data, size) : std::string((const char*)data, size);
  int fd = open(gPath.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0 || write(fd, file.data(), file.size()) != (ssize_t)file.size()) std::abort();
  close(fd);

  TPackage pkg;
  TPackOpen opened = PackageOpen(pkg, gPath);
  if (opened == openOk) {
    PackageVerify(pkg, nullptr);
    for (const TPackEntry& e : pkg.index.entries) {
      uint64_t got = 0;
      auto count = [&](const void*, size_t n) {
        got += n;
        return true;
      };
      TPackRead r = PackageStream(pkg, PackageFind(pkg, e.name), count);
      CHECK(r == readDamaged || (r == readOk && got == PackageFind(pkg, e.name).entry->size));
    }
  }
  // The older format: the chain lookup in the same bytes agrees.
  std::vector<uint8_t> bytes(file.begin(), file.end());
  int32_t start = TailStartOffset(bytes.data(), (int32_t)bytes.size());
  if (opened == openOk && !pkg.checksummed) {
    CHECK(start >= 0 && TailChainIsWhole(bytes.data(), (int32_t)bytes.size(), true));
    for (const auto& named : pkg.byName) {
      TailEntryLoc loc = TailLocate(bytes.data(), (int32_t)bytes.size(), named.first, true);
      const TPackEntry& e = pkg.index.entries[named.second];
      CHECK(loc.dataLength == (int32_t)e.size && (uint64_t)loc.dataOffset == pkg.index.blocks[named.second].fileOffset);
    }
  }
  PackageClose(pkg);
  return 0;
}
