// PackFormat: writing and checking the header, index and trailer.
#include "PackFormat.h"

#include <algorithm>

#include "Crc32.h"

namespace {

// "QVPK" and "QVPE" read little-endian; numbers, so that no program image
// holds them as bytes side by side.
const uint32_t kHeaderMagic = 0x4B505651u;
const uint32_t kTrailerMagic = 0x45505651u;
const uint32_t kBlockBytes = 24;  // codec, stored size, size, checksum
const uint32_t kMaxName = 1 << 16;

uint32_t CrcOf(const std::string& bytes) { return Crc32(0, bytes.data(), bytes.size()); }

// A reader over the index's bytes that never runs past their end.
struct TCursor {
  const uint8_t* p;
  uint64_t left;
  // Once false it stays false, so a run of reads can be checked once at its end.
  bool ok;
  // Only lowers the count of bytes left; the caller moves p itself, after a successful answer.
  bool Take(uint64_t n) {
    if (!ok || n > left) return ok = false;
    left -= n;
    return true;
  }
  uint32_t U32() {
    if (!Take(4)) return 0;
    p += 4;
    return PackGet32(p - 4);
  }
  uint64_t U64() {
    if (!Take(8)) return 0;
    p += 8;
    return PackGet64(p - 8);
  }
};

bool ParseBlocks(TCursor& c, uint64_t first, uint64_t end, TPackIndex& index) {
  uint32_t count = c.U32();
  // Bounds the count by the bytes present before the resize, so a false count cannot ask for huge
  // memory. It also means the reads in the loop cannot run short.
  if (!c.ok || (uint64_t)count * kBlockBytes > c.left) return false;
  index.blocks.resize(count);
  uint64_t at = first, stream = 0;
  for (TPackBlock& b : index.blocks) {
    b.codec = c.U32();
    b.storedSize = c.U64();
    b.size = c.U64();
    b.crc = c.U32();
    // The limits are written as subtractions so that no sum can wrap; at never passes end, because
    // each stored size is checked against what remains.
    if (b.codec > codecZstd || b.storedSize > end - at || b.size > UINT64_MAX / 2 - stream) return false;
    if (b.codec == codecStored && b.storedSize != b.size) return false;
    b.fileOffset = at;
    b.streamStart = stream;
    at += b.storedSize;
    stream += b.size;
  }
  return at == end;
}

bool ParseEntries(TCursor& c, uint64_t streamSize, TPackIndex& index) {
  uint32_t count = c.U32();
  // Every entry takes 20 bytes at least.
  if (!c.ok || (uint64_t)count * 21 > c.left) return false;
  // A name has at least one byte, so an entry takes 4 + 1 + 8 + 8 = 21 bytes, and the check above
  // bounds this resize.
  index.entries.resize(count);
  for (TPackEntry& e : index.entries) {
    uint32_t n = c.U32();
    if (n == 0 || n > kMaxName || !c.Take(n)) return false;
    // Take has counted the name's bytes but p still points at their start, so the copy comes
    // before the move.
    e.name.assign(reinterpret_cast<const char*>(c.p), n);
    c.p += n;
    e.offset = c.U64();
    e.size = c.U64();
    // An empty entry may sit exactly at the stream's end. The test of ok covers both numbers read
    // above.
    if (!c.ok || e.offset > streamSize || e.size > streamSize - e.offset) return false;
  }
  return c.left == 0;
}

}  // namespace

uint32_t PackGet32(const uint8_t* p) {
  // Built byte by byte, so p needs no alignment and the host's byte order does not matter.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint64_t PackGet64(const uint8_t* p) { return PackGet32(p) | (uint64_t)PackGet32(p + 4) << 32; }

void PackPut32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += (char)(uint8_t)(v >> (8 * i));
}

void PackPut64(std::string& out, uint64_t v) {
  PackPut32(out, (uint32_t)v);
  PackPut32(out, (uint32_t)(v >> 32));
}

// ParseBlocks and ParseEntries read these fields in the same order, so a change here needs one
// there. fileOffset and streamStart are not written; the reader derives them.
std::string PackIndexBytes(const TPackIndex& index) {
  std::string out;
  PackPut32(out, (uint32_t)index.blocks.size());
  for (const TPackBlock& b : index.blocks) {
    PackPut32(out, b.codec);
    PackPut64(out, b.storedSize);
    PackPut64(out, b.size);
    PackPut32(out, b.crc);
  }
  PackPut32(out, (uint32_t)index.entries.size());
  for (const TPackEntry& e : index.entries) {
    PackPut32(out, (uint32_t)e.name.size());
    out += e.name;
    PackPut64(out, e.offset);
    PackPut64(out, e.size);
  }
  return out;
}

std::string PackHeaderBytes(uint64_t indexOffset, const std::string& indexBytes, uint32_t flags,
                            uint32_t version) {
  std::string out;
  PackPut32(out, kHeaderMagic);
  PackPut32(out, version);
  PackPut64(out, indexOffset);
  PackPut32(out, (uint32_t)indexBytes.size());
  PackPut32(out, CrcOf(indexBytes));
  PackPut32(out, version == kPackVersionWindows1252 ? 0 : flags);
  PackPut32(out, CrcOf(out));
  return out;
}

std::string PackTrailerBytes(uint64_t start, uint64_t end, const std::string& headerBytes) {
  // For end 100, (100 + 24) % 8 is 4, so the pad is 4 and the file ends at 128. The outer % 8
  // turns a pad of 8 into 0.
  uint32_t pad = (uint32_t)((8 - (end + kPackTrailerSize) % 8) % 8);
  std::string out(pad, '\0');
  PackPut64(out, start);
  PackPut32(out, pad);
  // Byte 28 is where the header keeps its own checksum; the copy ties this trailer to that one
  // header.
  PackPut32(out, PackGet32(reinterpret_cast<const uint8_t*>(headerBytes.data()) + 28));
  PackPut32(out, kTrailerMagic);
  PackPut32(out, CrcOf(out));
  return out;
}

TPackFound PackReadTrailer(const uint8_t* tail, uint32_t tailSize, uint64_t end,
                           TPackTrailer& trailer) {
  if (!tail || tailSize < kPackTrailerSize || end < tailSize) return packAbsent;
  const uint8_t* t = tail + tailSize - kPackTrailerSize;
  if (PackGet32(t + 16) != kTrailerMagic) return packAbsent;
  uint32_t pad = PackGet32(t + 8);
  // The pad must lie within the tail buffer before padStart is formed from it.
  if (pad > 7 || pad > tailSize - kPackTrailerSize || end % 8 != 0) return packDamaged;
  const uint8_t* padStart = t - pad;
  for (const uint8_t* z = padStart; z < t; ++z)
    if (*z) return packDamaged;
  if (Crc32(0, padStart, pad + 20) != PackGet32(t + 20)) return packDamaged;
  trailer.start = PackGet64(t);
  // For end 128 and pad 4, indexEnd is 128 - 24 - 4 = 100, the end given to PackTrailerBytes.
  trailer.indexEnd = end - kPackTrailerSize - pad;
  trailer.headerCrc = PackGet32(t + 12);
  // The order matters: the subtraction would wrap if start lay behind indexEnd.
  if (trailer.start > trailer.indexEnd || trailer.indexEnd - trailer.start < kPackHeaderSize)
    return packDamaged;
  return packWhole;
}

bool PackIsHeader(const uint8_t* h) {
  const uint32_t version = PackGet32(h + 4), flags = PackGet32(h + 24);
  const bool known = version == kPackVersion ? (flags & ~(uint32_t)kPackScriptUtf8) == 0
                                             : version == kPackVersionWindows1252 && flags == 0;
  return PackGet32(h) == kHeaderMagic && known && Crc32(0, h, 28) == PackGet32(h + 28);
}

bool PackReadHeader(const uint8_t* h, const TPackTrailer& trailer, TPackHeader& out) {
  if (!PackIsHeader(h) || PackGet32(h + 28) != trailer.headerCrc) return false;
  out.indexOffset = PackGet64(h + 8);
  out.indexSize = PackGet32(h + 16);
  out.indexCrc = PackGet32(h + 20);
  out.flags = PackGet32(h + 24);
  uint64_t size = trailer.indexEnd - trailer.start;
  return out.indexOffset >= kPackHeaderSize && out.indexOffset <= size &&
         size - out.indexOffset == out.indexSize;
}

bool PackParseIndex(const uint8_t* bytes, uint32_t size, const TPackHeader& header,
                    uint64_t start, TPackIndex& index) {
  index = TPackIndex();
  if (!bytes || size != header.indexSize || Crc32(0, bytes, size) != header.indexCrc) return false;
  TCursor c{bytes, size, true};
  // Blocks come first: the entries are checked against the stream size that the parsed blocks add
  // up to.
  bool ok = ParseBlocks(c, start + kPackHeaderSize, start + header.indexOffset, index) &&
            ParseEntries(c, PackStreamSize(index), index);
  if (!ok) index = TPackIndex();
  return ok;
}

uint64_t PackStreamSize(const TPackIndex& index) {
  if (index.blocks.empty()) return 0;
  const TPackBlock& last = index.blocks.back();
  // Relies on streamStart, which ParseBlocks fills in.
  return last.streamStart + last.size;
}

size_t PackBlockAt(const TPackIndex& index, uint64_t offset) {
  // The first block that starts behind offset, then one back.
  auto after = std::upper_bound(index.blocks.begin(), index.blocks.end(), offset,
                                [](uint64_t o, const TPackBlock& b) { return o < b.streamStart; });
  if (after == index.blocks.begin()) return index.blocks.size();
  // With block sizes 10, 0 and 5 the starts are 0, 10 and 10: offset 9 gives block 0, offset 12
  // gives block 2, and offset 15 runs on to 3, the count.
  size_t i = (size_t)(after - index.blocks.begin()) - 1;
  // Empty blocks hold nothing; the byte lies in the first non-empty one from i.
  while (i < index.blocks.size() && offset >= index.blocks[i].streamStart + index.blocks[i].size) ++i;
  return i;
}
