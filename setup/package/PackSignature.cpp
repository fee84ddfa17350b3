// PackSignature: the security directory of a PE32 or PE32+ header.
#include "PackSignature.h"

#include "PackFormat.h"

namespace {

const uint32_t kSecurityDirectory = 4;

// The file offset of the security directory's entry, or 0 when the head is
// no PE image or its header has no such entry.
size_t SecurityEntry(const uint8_t* head, size_t n) {
  if (!head || n < 0x40 || head[0] != 'M' || head[1] != 'Z') return 0;
  uint32_t pe = PackGet32(head + 0x3C);
  if ((uint64_t)pe + 24 + 2 > n || PackGet32(head + pe) != 0x00004550u) return 0;
  size_t opt = pe + 24;
  uint32_t magic = (uint32_t)head[opt] | (uint32_t)head[opt + 1] << 8;
  size_t dirs = magic == 0x10B ? opt + 96 : magic == 0x20B ? opt + 112 : 0;
  if (!dirs || dirs + 8 * (kSecurityDirectory + 1) > n) return 0;
  uint32_t count = PackGet32(head + dirs - 4);
  if (count <= kSecurityDirectory) return 0;
  return dirs + 8 * kSecurityDirectory;
}

}  // namespace

bool PackSignedEnd(const uint8_t* head, size_t n, uint64_t fileSize, uint64_t& end) {
  end = fileSize;
  size_t entry = SecurityEntry(head, n);
  if (!entry) return true;
  uint64_t offset = PackGet32(head + entry), size = PackGet32(head + entry + 4);
  if (offset == 0 && size == 0) return true;
  if (offset == 0 || size == 0 || offset > fileSize || fileSize - offset != size) return false;
  end = offset;
  return true;
}
