// Package: the setup program's package as it reads it: the entries of its own
// file through read-only mapped views (no copy of the payload in memory), and
// the entries the setup library adds or replaces, which live in memory beside
// them. Reads both the verified format (PackFormat.h: blocks, index and
// checksums) and the older stored chain of records (Tail.h), which carries no
// checksums.
#pragma once
#include <cstdint>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "PackCodec.h"
#include "PackFormat.h"
#include "PackView.h"

struct TPackage {
  TPackage() = default;
  ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;
  TPackFile file;
  TPackIndex index;      // the file's blocks and entries
  bool checksummed = false;  // the verified format
  bool scriptUtf8 = false;   // its header says the script is UTF-8 (else Windows-1252)
  std::unordered_map<std::string, size_t> byName;  // the first entry of each name
  std::map<std::string, std::string> added;        // entries added or replaced in memory
  std::set<std::string> removed;                   // file entries deleted
  TPackView window;  // the part of the file mapped last
  uint64_t windowOffset = 0;  // its first byte's place in the file
  // The block last decoded, kept for the entries that follow in it.
  TPackDecoder decoder;
  std::string decoded;
  size_t decodedBlock = SIZE_MAX;
};

enum TPackOpen { openOk, openNone, openDamaged };

// Opens the file at path and reads its package: for the verified format the
// trailer, header and index with their checksums, and the blocks of the
// script entry "[SETUPINFO]". openNone: unreadable or no package;
// openDamaged: a package whose checks failed (nothing of it is kept then).
TPackOpen PackageOpen(TPackage& pkg, const std::string& path);
void PackageClose(TPackage& pkg);

// An entry as a lookup finds it: in memory (bytes) or in the file (entry).
struct TPackItem {
  const std::string* bytes = nullptr;
  const TPackEntry* entry = nullptr;
  bool Found() const { return bytes || entry; }
};
TPackItem PackageFind(const TPackage& pkg, const std::string& name);
// The entry's size, or -1 when there is none.
int64_t PackageSize(const TPackage& pkg, const std::string& name);

enum TPackRead { readOk, readAbsent, readDamaged, readPutFailed };
// Hands the item's bytes on to put, in pieces of at most one block.
TPackRead PackageStream(TPackage& pkg, const TPackItem& item, TPackPut put);
// The entry's bytes whole into out (small entries: texts, bitmaps, libraries).
TPackRead PackageRead(TPackage& pkg, const std::string& name, std::string& out);

// The setup library's changes: an entry added or replaced, or deleted
// (false when there was none).
void PackagePut(TPackage& pkg, const std::string& name, const std::string& bytes);
bool PackageDelete(TPackage& pkg, const std::string& name);

// The checksums of every block of the file: step gets each block's stored
// size as it is checked. False at the first damaged block. The older format
// has none to check and passes.
typedef TFuncRef<void(uint64_t bytes)> TPackStep;
bool PackageVerify(TPackage& pkg, TPackStep step);
// The bytes PackageVerify reads.
uint64_t PackageVerifyBytes(const TPackage& pkg);
// The checksums of the blocks one entry lies in (an entry in memory passes).
bool PackageVerifyEntry(TPackage& pkg, const std::string& name);
