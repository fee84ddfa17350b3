// PackFormat: the layout of a verified package behind the setup program's
// image, shared by the builder that writes it and the setup program that
// reads it. Every part carries a checksum (CRC-32), and the parts cover every
// byte from the package's start to the file's end (or to a certificate table
// that the PE header names), so that one changed byte anywhere is found.
//
// Layout (integers little-endian; offsets from the package's start S):
//   header   32 bytes: magic, version, index offset (64-bit), index size,
//            index checksum, flags, checksum of the header's first 28 bytes
//   blocks   back to back from offset 32 up to the index: each the stored
//            form of a piece of the entry stream (compressed or as is)
//   index    block count, per block (codec, stored size, size, checksum of
//            the stored bytes), entry count, per entry (name length, name,
//            offset in the entry stream, size)
//   trailer  0 to 7 zero bytes that end the file on a multiple of 8, then
//            24 bytes: S (64-bit), the pad's length, a copy of the header's
//            checksum, the trailer magic, the checksum of the trailer's
//            bytes in front of it (pad included)
// The entry stream is the blocks' decoded bytes one after the other; an
// entry is a run of it and may span blocks. Each block decodes on its own,
// so an entry is read from the first block it touches on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const uint32_t kPackHeaderSize = 32;
const uint32_t kPackTrailerSize = 24;
// Version 3 carries flags in the header (kPackScriptUtf8); version 2, the
// format of the builders before it, has 0 there and its script is in
// Windows-1252, as is that of the older stored chain (Tail.h). Both are read.
const uint32_t kPackVersion = 3;
const uint32_t kPackVersionWindows1252 = 2;
// The header's flags.
enum : uint32_t {
  kPackScriptUtf8 = 1,  // the script entry "[SETUPINFO]" is UTF-8
};

enum TPackCodec : uint32_t { codecStored = 0, codecZstd = 1 };

struct TPackBlock {
  uint32_t codec;
  uint64_t storedSize;   // bytes in the package
  uint64_t size;         // decoded bytes
  uint32_t crc;          // of the stored bytes
  uint64_t fileOffset;   // where the stored bytes lie in the file (filled in by the reader)
  uint64_t streamStart;  // the first decoded byte's place in the entry stream (reader)
};

struct TPackEntry {
  std::string name;
  uint64_t offset;  // in the entry stream
  uint64_t size;
};

struct TPackIndex {
  std::vector<TPackBlock> blocks;
  std::vector<TPackEntry> entries;
};

// Little-endian numbers.
uint32_t PackGet32(const uint8_t* p);
uint64_t PackGet64(const uint8_t* p);
void PackPut32(std::string& out, uint32_t v);
void PackPut64(std::string& out, uint64_t v);

// ---- writing (the builder) --------------------------------------------------------

std::string PackIndexBytes(const TPackIndex& index);
// The header of version 3 with flags, or of version 2 (flags then 0).
std::string PackHeaderBytes(uint64_t indexOffset, const std::string& indexBytes,
                            uint32_t flags = kPackScriptUtf8, uint32_t version = kPackVersion);
// The trailer for a package that starts at file offset start and whose
// header, blocks and index end at file offset end.
std::string PackTrailerBytes(uint64_t start, uint64_t end, const std::string& headerBytes);

// ---- reading (the setup program, the builder's list and extract) ----------------

enum TPackFound { packAbsent, packDamaged, packWhole };

// The trailer's 24 bytes plus the pad in front of it, as they end the
// package at file offset end: answers packAbsent when they are no trailer at
// all (a package of the older format, or none), packDamaged when they are
// one whose checksum or numbers do not hold. On packWhole start is the
// package's first byte, indexEnd the end of its index (where the pad starts),
// headerCrc the header's checksum the trailer holds.
struct TPackTrailer {
  uint64_t start, indexEnd;
  uint32_t headerCrc;
};
// tail holds the file's last tailSize bytes up to end (at least 31 of them
// where the file has them).
TPackFound PackReadTrailer(const uint8_t* tail, uint32_t tailSize, uint64_t end,
                           TPackTrailer& trailer);
// The header at the package's start against the trailer: answers the index's
// offset, size and checksum, or false.
struct TPackHeader {
  uint64_t indexOffset;
  uint32_t indexSize, indexCrc;
  uint32_t flags;  // 0 for version 2
};
bool PackReadHeader(const uint8_t* header, const TPackTrailer& trailer, TPackHeader& out);
// Whether the 32 bytes at h are a header of this format (version 2, or 3
// with only known flags) whose own checksum holds (to tell a package whose trailer is lost from no package at all).
bool PackIsHeader(const uint8_t* h);
// The index's bytes (checked against the header's checksum) into index, with
// each block's file offset and stream start filled in; false when the bytes
// are damaged, a number runs outside its part, the blocks do not fill the
// space between header and index exactly, or an entry lies outside the stream.
bool PackParseIndex(const uint8_t* bytes, uint32_t size, const TPackHeader& header,
                    uint64_t start, TPackIndex& index);
// The decoded size of all blocks.
uint64_t PackStreamSize(const TPackIndex& index);
// The block that holds the stream's byte at offset (the index's block count
// when none does).
size_t PackBlockAt(const TPackIndex& index, uint64_t offset);
