// Fuzzes the verified format's parsers on arbitrary bytes: the trailer, the
// header and the index (whose checksum the input is given, so that the parse
// itself runs), and the signed end of a PE head. Everything they answer must
// hold together: blocks tile the space they claim, entries lie in the stream,
// and the block lookup finds the block that holds a byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Crc32.h"
#include "PackFormat.h"
#include "PackSignature.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckIndex(const TPackIndex& index, uint64_t first, uint64_t end) {
  uint64_t at = first, stream = 0;
  for (const TPackBlock& b : index.blocks) {
    Check(b.fileOffset == at && b.streamStart == stream);
    at += b.storedSize;
    stream += b.size;
  }
  Check(at == end && stream == PackStreamSize(index));
  for (const TPackEntry& e : index.entries) {
    Check(!e.name.empty() && e.offset + e.size <= stream);
    if (e.size == 0) continue;
    size_t b = PackBlockAt(index, e.offset);
    Check(b < index.blocks.size());
    const TPackBlock& block = index.blocks[b];
    Check(block.streamStart <= e.offset && e.offset < block.streamStart + block.size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9 || size > (1u << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  // The index as the input's bytes behind its first 8, with their checksum,
  // between a header at 1000 and a start of 1000.
  const uint8_t* index = bytes.data() + 8;
  uint32_t indexSize = (uint32_t)(size - 8);
  TPackHeader header{PackGet64(bytes.data()) % (1u << 30) + kPackHeaderSize, indexSize,
                     Crc32(0, index, indexSize)};
  TPackIndex parsed;
  if (PackParseIndex(index, indexSize, header, 1000, parsed))
    CheckIndex(parsed, 1000 + kPackHeaderSize, 1000 + header.indexOffset);
  // The same bytes as a file's end and as a PE head.
  TPackTrailer trailer;
  uint64_t end = 0x100000000ull - (0x100000000ull % 8) - 8 * (data[0] % 2);
  uint32_t tail = (uint32_t)std::min<size_t>(size, kPackTrailerSize + 7);
  if (PackReadTrailer(bytes.data() + size - tail, tail, end, trailer) == packWhole) {
    Check(trailer.start <= trailer.indexEnd && trailer.indexEnd < end);
    Check(trailer.indexEnd - trailer.start >= kPackHeaderSize);
    if (size >= kPackHeaderSize) {
      TPackHeader h;
      if (PackReadHeader(bytes.data(), trailer, h))
        Check(h.indexOffset + h.indexSize == trailer.indexEnd - trailer.start);
    }
  }
  uint64_t signedEnd;
  uint64_t fileSize = PackGet64(bytes.data()) % (1ull << 40);
  if (PackSignedEnd(bytes.data(), size, fileSize, signedEnd)) Check(signedEnd <= fileSize);
  return 0;
}
