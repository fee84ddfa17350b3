// package: the tail package, the chain of named entries behind the setup
// program's image.
//
// File layout (integers 32-bit little-endian): the image, a pad of 1 to 4 bytes
// (zeros, then one byte holding the pad's length) that brings the offset to a
// multiple of 4, the magic "QUAV" twice, then records back to back
// (name length N >= 1, N name bytes, data length D, D data bytes) and a
// terminating 0 in place of a name length.
//
// In header mode a buffer holds the whole file (image, pad, magic, chain);
// otherwise the chain starts at offset 0. Damaged chains are answered as
// "not found" for everything behind the damage; nothing reads outside the
// buffer.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Where an entry lies; every field is -1 / null when the entry is not found.
struct TailEntryLoc {
  int32_t dataOffset;    // first data byte, from the start of the buffer searched
  int32_t dataLength;    // D
  const uint8_t* data;   // address of the first data byte
  int32_t recordOffset;  // the record's name-length field, from the start of the buffer
  int32_t recordSize;    // N + D + 8
  const uint8_t* record; // address of the record
};

// The header: the first entry record just behind the second magic, or null.
const uint8_t* TailFindStart(const void* p, int32_t size);
// The same as an offset from p, or -1.
int32_t TailStartOffset(const void* p, int32_t size);
// Appends pad and double magic when the buffer has no header yet (no
// terminator). Answers the first record when a header was already there, else null.
const uint8_t* TailEnsureHeader(std::vector<uint8_t>& buf);
// Deletes everything in front of the first record; without a header the
// buffer becomes empty.
void TailStripToEntries(std::vector<uint8_t>& buf);

TailEntryLoc TailLocate(const void* p, int32_t size, const std::string& name, bool headerMode);
// Whether the chain goes from record to record up to its terminator inside
// the buffer; a chain cut short or with a length running past the end is not.
bool TailChainIsWhole(const void* p, int32_t size, bool headerMode);
TailEntryLoc TailFindEntry(const std::vector<uint8_t>& buf, const std::string& name, bool headerMode);
// Every entry of the chain by name (the first of a name, as TailFindEntry
// finds it), for many lookups in one package that stays as it is meanwhile.
typedef std::unordered_map<std::string, TailEntryLoc> TTailIndex;
void TailIndexEntries(const std::vector<uint8_t>& buf, bool headerMode, TTailIndex& index);
// The entry of that name in the index (all fields -1 / null when there is none).
TailEntryLoc TailIndexFind(const TTailIndex& index, const std::string& name);
// Appends an entry; nothing happens for an empty name, null data, a length
// <= 0, or a name that is already there.
void TailAddEntry(std::vector<uint8_t>& buf, const std::string& name, const void* data, int32_t length,
                  bool headerMode);
// Removes the whole record of that name; false when there is none.
bool TailDeleteEntry(std::vector<uint8_t>& buf, const std::string& name, bool headerMode);
// Clears out, then copies the entry's data into it (out stays empty when absent).
void TailExtractEntry(const void* p, int32_t size, const std::string& name, bool headerMode,
                      std::vector<uint8_t>& out);
void TailExtractEntry(const std::vector<uint8_t>& buf, const std::string& name, bool headerMode,
                      std::vector<uint8_t>& out);

// ---- the program's own package ---------------------------------------------------

// The in-memory package of the running program (empty until loaded).
std::vector<uint8_t>& TailPackage();
// Reads the running program's executable whole into TailPackage() and strips
// it to its entries (empty when unreadable or without a header).
std::vector<uint8_t>& TailLoadPackage();
// Releases the in-memory package.
void TailReleasePackage();
// An entry of the in-memory package as a text of exactly D bytes (empty when absent).
std::string TailEntryText(const std::string& name);

// Reads a file whole into buf (cleared first); false, with buf empty, when it
// cannot be opened or read or does not fit a buffer.
bool TailReadFile(const std::string& path, std::vector<uint8_t>& buf);
// The path of the running program's own file.
std::string TailModulePath();

// ---- pieces shared with the package builder ---------------------------------------

// The bytes of the file header that follows an image of imageSize bytes
// (pad, magic, magic), appended to out.
void TailPutHeader(std::vector<uint8_t>& out, uint64_t imageSize);
// Reads the head of the record at p, of which avail bytes exist. Answers 1
// with the name length and data length when the name-length field, the name
// and the data-length field fit; 0 at the terminator; -1 when the head runs
// past avail. The data is not checked against avail.
int TailRecordHead(const uint8_t* p, uint64_t avail, uint32_t& nameLength,
                   uint32_t& dataLength);
// Writes a record head (name length, name, data length) to dest, which holds
// name.size() + 8 bytes.
void TailWriteRecordHead(uint8_t* dest, const std::string& name, uint32_t dataLength);
