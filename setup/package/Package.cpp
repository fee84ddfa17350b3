// Package: opening, looking up, reading and checking the entries.
#include "Package.h"

#include "Crc32.h"
#include "PackSignature.h"
#include "Tail.h"

namespace {

// The largest part of the file mapped at a time: a long entry is read in
// windows of this size, so that the pages the setup program holds stay few.
const uint64_t kWindow = 8u << 20;
const char kScriptEntry[] = "[SETUPINFO]";
// The longest record head of the older format read in one piece.
const uint64_t kMaxRecordHead = (1u << 16) + 8;

// n bytes (1 <= n <= a block's limit) of the file at offset through the
// package's window, mapped anew (kWindow bytes where the file has them, or n
// when more) when it does not cover them; null when they are not in the file
// or cannot be mapped.
const uint8_t* Span(TPackage& pkg, uint64_t offset, uint64_t n) {
  TPackView& w = pkg.window;
  if (n == 0 || n > std::max(kWindow, kPackBlockLimit) || offset > pkg.file.size ||
      n > pkg.file.size - offset)
    return nullptr;
  if (w.data && offset >= pkg.windowOffset && offset + n <= pkg.windowOffset + w.size)
    return w.data + (offset - pkg.windowOffset);
  uint64_t size = std::max(n, std::min(kWindow, pkg.file.size - offset));
  if (!PackViewMap(pkg.file, offset, size, w)) return nullptr;
  pkg.windowOffset = offset;
  return w.data;
}

void IndexNames(TPackage& pkg) {
  pkg.byName.clear();
  for (size_t i = 0; i < pkg.index.entries.size(); ++i)
    pkg.byName.emplace(pkg.index.entries[i].name, i);
}

TPackOpen OpenVerified(TPackage& pkg, const TPackTrailer& trailer) {
  TPackHeader header;
  const uint8_t* h = Span(pkg, trailer.start, kPackHeaderSize);
  if (!h || !PackReadHeader(h, trailer, header)) return openDamaged;
  const uint8_t* index = Span(pkg, trailer.start + header.indexOffset, header.indexSize);
  if (!index || !PackParseIndex(index, header.indexSize, header, trailer.start, pkg.index))
    return openDamaged;
  pkg.checksummed = true;
  pkg.scriptUtf8 = (header.flags & kPackScriptUtf8) != 0;
  IndexNames(pkg);
  return PackageVerifyEntry(pkg, kScriptEntry) ? openOk : openDamaged;
}

// The older format: the first record behind the double magic, found window
// by window (consecutive windows overlap by two words, so that a pair cut
// off at one window's end is whole in the next).
int64_t FindChain(TPackage& pkg, uint64_t end) {
  for (uint64_t at = 0; at < end; at += kWindow - 8) {
    uint64_t n = std::min(kWindow, end - at);
    const uint8_t* p = Span(pkg, at, n);
    if (!p) return -1;
    int32_t start = TailStartOffset(p, (int32_t)n);
    if (start >= 0) return (int64_t)(at + (uint64_t)start);
    if (at + n >= end) break;
  }
  return -1;
}

// Each record of the older chain becomes a stored block and its entry.
// The chain must run to its terminator, and behind it only the zeros that
// align a certificate table (to a multiple of 8 bytes) may come before the
// package's end: so a length one byte short, whose record ends in a zero,
// passes a zero data byte and three of the terminator for the terminator
// only where the file's size happens to be such a multiple.
TPackOpen OpenChain(TPackage& pkg, uint64_t end) {
  int64_t found = FindChain(pkg, end);
  if (found < 0) return openNone;
  uint64_t at = (uint64_t)found, stream = 0;
  for (;;) {
    uint64_t avail = end - at;
    const uint8_t* head = avail ? Span(pkg, at, std::min(avail, kMaxRecordHead)) : nullptr;
    uint32_t n, d;
    int got = head ? TailRecordHead(head, std::min(avail, kMaxRecordHead), n, d) : -1;
    if (got < 0) return openDamaged;
    if (got == 0) break;
    uint64_t recordSize = (uint64_t)n + d + 8;
    if (recordSize > avail) return openDamaged;
    TPackBlock b{codecStored, d, d, 0, at + 8 + n, stream};
    pkg.index.blocks.push_back(b);
    pkg.index.entries.push_back(TPackEntry{std::string((const char*)head + 4, n), stream, d});
    stream += d;
    at += recordSize;
  }
  uint64_t chainEnd = at + 4;
  if (end - chainEnd > 7 || (end != chainEnd && end % 8 != 0)) return openDamaged;
  const uint8_t* rest = end > chainEnd ? Span(pkg, chainEnd, end - chainEnd) : nullptr;
  for (uint64_t i = 0; rest && i < end - chainEnd; ++i)
    if (rest[i]) return openDamaged;
  IndexNames(pkg);
  return openOk;
}

// Whether the file holds a header of the verified format anywhere in front
// of end: its trailer is lost then (a cut file), and that is damage.
bool HoldsHeader(TPackage& pkg, uint64_t end) {
  for (uint64_t at = 0; at + kPackHeaderSize <= end; at += kWindow - kPackHeaderSize) {
    uint64_t n = std::min(kWindow, end - at);
    const uint8_t* p = Span(pkg, at, n);
    if (!p) return false;
    for (uint64_t i = 0; i + kPackHeaderSize <= n; ++i)
      if (p[i] == 'Q' && PackIsHeader(p + i)) return true;
    if (at + n >= end) break;
  }
  return false;
}

TPackOpen OpenFile(TPackage& pkg) {
  uint64_t end;
  const uint8_t* head = Span(pkg, 0, std::min<uint64_t>(kPackPeHeadBytes, pkg.file.size));
  if (!head || !PackSignedEnd(head, (size_t)std::min<uint64_t>(kPackPeHeadBytes, pkg.file.size),
                              pkg.file.size, end))
    return openDamaged;
  uint32_t tailSize = (uint32_t)std::min<uint64_t>(kPackTrailerSize + 7, end);
  const uint8_t* tail = tailSize ? Span(pkg, end - tailSize, tailSize) : nullptr;
  TPackTrailer trailer;
  switch (PackReadTrailer(tail, tailSize, end, trailer)) {
    case packWhole: return OpenVerified(pkg, trailer);
    case packDamaged: return openDamaged;
    default: break;
  }
  TPackOpen chain = OpenChain(pkg, end);
  return chain == openNone && HoldsHeader(pkg, end) ? openDamaged : chain;
}

// Hands [offset, offset + n) of the file on to put, window by window.
TPackRead PutFileBytes(TPackage& pkg, uint64_t offset, uint64_t n, TPackPut put) {
  while (n) {
    uint64_t piece = std::min(n, kWindow);
    const uint8_t* p = Span(pkg, offset, piece);
    if (!p) return readDamaged;
    if (!put(p, (size_t)piece)) return readPutFailed;
    offset += piece;
    n -= piece;
  }
  return readOk;
}

// The block decoded (kept until another is needed); null when it does not decode.
const std::string* Decoded(TPackage& pkg, size_t b) {
  if (pkg.decodedBlock == b) return &pkg.decoded;
  pkg.decodedBlock = SIZE_MAX;
  const TPackBlock& block = pkg.index.blocks[b];
  if (block.storedSize > kPackBlockLimit || block.storedSize == 0) return nullptr;
  const uint8_t* stored = Span(pkg, block.fileOffset, block.storedSize);
  if (!stored || !PackDecodeBlock(pkg.decoder, block, stored, pkg.decoded)) return nullptr;
  pkg.decodedBlock = b;
  return &pkg.decoded;
}

TPackRead StreamEntry(TPackage& pkg, const TPackEntry& e, TPackPut put) {
  uint64_t pos = e.offset, left = e.size;
  while (left) {
    size_t b = PackBlockAt(pkg.index, pos);
    if (b >= pkg.index.blocks.size()) return readDamaged;
    const TPackBlock& block = pkg.index.blocks[b];
    uint64_t inBlock = pos - block.streamStart;
    uint64_t n = std::min(left, block.size - inBlock);
    if (block.codec == codecStored) {
      TPackRead r = PutFileBytes(pkg, block.fileOffset + inBlock, n, put);
      if (r != readOk) return r;
    } else {
      const std::string* bytes = Decoded(pkg, b);
      if (!bytes) return readDamaged;
      if (!put(bytes->data() + inBlock, (size_t)n)) return readPutFailed;
    }
    pos += n;
    left -= n;
  }
  return readOk;
}

bool BlockIntact(TPackage& pkg, const TPackBlock& b, TPackStep step) {
  uint32_t crc = 0;
  for (uint64_t done = 0; done < b.storedSize;) {
    uint64_t piece = std::min(b.storedSize - done, kWindow);
    const uint8_t* p = Span(pkg, b.fileOffset + done, piece);
    if (!p) return false;
    crc = Crc32(crc, p, (size_t)piece);
    done += piece;
    if (step) step(piece);
  }
  return crc == b.crc;
}

}  // namespace

TPackage::~TPackage() { PackageClose(*this); }

TPackOpen PackageOpen(TPackage& pkg, const std::string& path) {
  PackageClose(pkg);
  if (!PackFileOpen(path, pkg.file)) return openNone;
  TPackOpen result = OpenFile(pkg);
  if (result != openOk) PackageClose(pkg);
  return result;
}

void PackageClose(TPackage& pkg) {
  PackViewUnmap(pkg.window);
  PackFileClose(pkg.file);
  PackDecoderEnd(pkg.decoder);
  pkg.index = TPackIndex();
  pkg.checksummed = false;
  pkg.scriptUtf8 = false;
  pkg.byName.clear();
  pkg.added.clear();
  pkg.removed.clear();
  pkg.decoded.clear();
  pkg.decoded.shrink_to_fit();
  pkg.decodedBlock = SIZE_MAX;
  pkg.windowOffset = 0;
}

TPackItem PackageFind(const TPackage& pkg, const std::string& name) {
  TPackItem item;
  auto added = pkg.added.find(name);
  if (added != pkg.added.end()) {
    item.bytes = &added->second;
    return item;
  }
  if (pkg.removed.count(name)) return item;
  auto found = pkg.byName.find(name);
  if (found != pkg.byName.end()) item.entry = &pkg.index.entries[found->second];
  return item;
}

int64_t PackageSize(const TPackage& pkg, const std::string& name) {
  TPackItem item = PackageFind(pkg, name);
  if (item.bytes) return (int64_t)item.bytes->size();
  return item.entry ? (int64_t)item.entry->size : -1;
}

TPackRead PackageStream(TPackage& pkg, const TPackItem& item, TPackPut put) {
  if (item.bytes) {
    if (item.bytes->empty()) return readOk;
    return put(item.bytes->data(), item.bytes->size()) ? readOk : readPutFailed;
  }
  if (!item.entry) return readAbsent;
  return StreamEntry(pkg, *item.entry, put);
}

TPackRead PackageRead(TPackage& pkg, const std::string& name, std::string& out) {
  out.clear();
  TPackItem item = PackageFind(pkg, name);
  if (item.entry) out.reserve((size_t)std::min<uint64_t>(item.entry->size, SIZE_MAX / 2));
  TPackRead r = PackageStream(pkg, item, [&](const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
    return true;
  });
  if (r != readOk) out.clear();
  return r;
}

void PackagePut(TPackage& pkg, const std::string& name, const std::string& bytes) {
  pkg.added[name] = bytes;
}

bool PackageDelete(TPackage& pkg, const std::string& name) {
  if (pkg.added.erase(name)) {
    // A file entry of that name stays hidden: the replacement was its last word.
    if (pkg.byName.count(name)) pkg.removed.insert(name);
    return true;
  }
  if (pkg.removed.count(name) || !pkg.byName.count(name)) return false;
  pkg.removed.insert(name);
  return true;
}

bool PackageVerify(TPackage& pkg, TPackStep step) {
  if (!pkg.checksummed) return true;
  for (const TPackBlock& b : pkg.index.blocks)
    if (!BlockIntact(pkg, b, step)) return false;
  return true;
}

uint64_t PackageVerifyBytes(const TPackage& pkg) {
  if (!pkg.checksummed) return 0;
  uint64_t n = 0;
  for (const TPackBlock& b : pkg.index.blocks) n += b.storedSize;
  return n;
}

bool PackageVerifyEntry(TPackage& pkg, const std::string& name) {
  TPackItem item = PackageFind(pkg, name);
  if (!pkg.checksummed || !item.entry || item.entry->size == 0) return true;
  size_t first = PackBlockAt(pkg.index, item.entry->offset);
  size_t last = PackBlockAt(pkg.index, item.entry->offset + item.entry->size - 1);
  if (last >= pkg.index.blocks.size()) return false;
  for (size_t b = first; b <= last; ++b)
    if (!BlockIntact(pkg, pkg.index.blocks[b], nullptr)) return false;
  return true;
}
