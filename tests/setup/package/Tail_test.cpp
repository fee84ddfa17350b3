#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Tail.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes U32(uint32_t v) { return {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}; }
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Record(const std::string& name, const std::string& data) {
  return U32((uint32_t)name.size()) + Str(name) + U32((uint32_t)data.size()) + Str(data);
}
const Bytes kMagic2 = Str("QUAVQUAV");
const Bytes kEnd = U32(0);

// A byte buffer holding a copy of the bytes.
struct Buf {
  Bytes b;
  Buf() = default;
  explicit Buf(const Bytes& v) : b(v) {}
  Bytes bytes() const { return b; }
  int32_t size() const { return (int32_t)b.size(); }
};

std::string Data(const TailEntryLoc& loc) {
  return loc.data ? std::string((const char*)loc.data, (size_t)loc.dataLength) : "<absent>";
}

bool AllNotFound(const TailEntryLoc& l) {
  return l.dataOffset == -1 && l.dataLength == -1 && !l.data && l.recordOffset == -1 &&
         l.recordSize == -1 && !l.record;
}

// An image of n bytes that holds no header.
Bytes Image(size_t n) {
  Bytes v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (uint8_t)('a' + i % 26);
  return v;
}

TEST(TailHeader, PadMakesTheMagicAligned) {
  struct Case {
    size_t imageSize;
    Bytes pad;
  } cases[] = {
      {8, {0, 0, 0, 4}}, {9, {0, 0, 3}}, {10, {0, 2}}, {11, {1}}, {0, {0, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    Buf buf(Image(c.imageSize));
    EXPECT_EQ(TailEnsureHeader(buf.b), nullptr) << c.imageSize;
    EXPECT_EQ(buf.bytes(), Image(c.imageSize) + c.pad + kMagic2) << c.imageSize;
    int32_t start = (int32_t)(c.imageSize + c.pad.size() + 8);
    EXPECT_EQ(TailStartOffset(buf.b.data(), buf.size()), start) << c.imageSize;
    // A second call finds the header and appends nothing.
    EXPECT_EQ(TailEnsureHeader(buf.b), buf.b.data() + start);
    EXPECT_EQ(buf.size(), start);
  }
}

TEST(TailHeader, OnlyAnAlignedTwinWithAPadByteCounts) {
  struct Case {
    const char* what;
    Bytes file;
    int32_t start;
  } cases[] = {
      {"pad byte 0", Bytes{1, 2, 3, 0} + kMagic2, -1},
      {"pad byte 5", Bytes{1, 2, 3, 5} + kMagic2, -1},
      {"pad byte 0xFF (negative)", Bytes{1, 2, 3, 0xFF} + kMagic2, -1},
      {"pad byte 1", Bytes{1, 2, 3, 1} + kMagic2, 12},
      {"zeros of the pad play no part", Bytes{9, 9, 9, 4} + kMagic2, 12},
      {"at word 0", kMagic2 + kEnd, -1},
      {"not aligned", Bytes{1, 2, 4} + kMagic2 + Bytes{0}, -1},
      {"single magic", Bytes{0, 0, 0, 4} + Str("QUAV") + kEnd, -1},
      {"twin cut by the end", Bytes{0, 0, 0, 4} + Str("QUAVQUA"), -1},
      {"scan goes on behind a false one", Bytes{0, 0, 0, 0} + kMagic2 + Bytes{0, 0, 0, 2} + kMagic2,
       24},
      {"triple magic: the first pair wins", Bytes{0, 0, 0, 4} + kMagic2 + Str("QUAV"), 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TailStartOffset(c.file.data(), (int32_t)c.file.size()), c.start) << c.what;
  }
  EXPECT_EQ(TailFindStart(nullptr, 100), nullptr);
  EXPECT_EQ(TailStartOffset(nullptr, 100), -1);
}

TEST(TailHeader, StripKeepsOnlyTheChain) {
  Bytes chain = Record("[A]", "x") + kEnd;
  Buf withPackage(Image(13) + Bytes{0, 0, 3} + kMagic2 + chain);
  TailStripToEntries(withPackage.b);
  EXPECT_EQ(withPackage.bytes(), chain);

  Buf noHeader(Image(64));
  TailStripToEntries(noHeader.b);
  EXPECT_EQ(noHeader.size(), 0);

  // A file ending right after the second magic gives an empty package.
  Buf bare(Image(12) + Bytes{0, 0, 0, 4} + kMagic2);
  TailStripToEntries(bare.b);
  EXPECT_EQ(bare.size(), 0);
  EXPECT_TRUE(AllNotFound(TailFindEntry(bare.b, "[SETUPINFO]", false)));
}

// A chain of three entries inside a whole file (image of 5 bytes).
struct TailChain : ::testing::Test {
  Bytes chain = Record("[SETUPINFO]", "script") + Record("[0000]", "payload-0") +
                Record("[0001]", "") + kEnd;
  Bytes file = Image(5) + Bytes{0, 0, 3} + kMagic2 + chain;
};

TEST_F(TailChain, LocateFillsEveryField) {
  TailEntryLoc l = TailLocate(file.data(), (int32_t)file.size(), "[0000]", true);
  int32_t record = 16 + 4 + 11 + 4 + 6;
  EXPECT_EQ(l.recordOffset, record);
  EXPECT_EQ(l.record, file.data() + record);
  EXPECT_EQ(l.recordSize, 6 + 9 + 8);
  EXPECT_EQ(l.dataOffset, record + 4 + 6 + 4);
  EXPECT_EQ(l.data, file.data() + l.dataOffset);
  EXPECT_EQ(Data(l), "payload-0");
  // Offsets count from the buffer searched: here the chain alone.
  TailEntryLoc c = TailLocate(chain.data(), (int32_t)chain.size(), "[0000]", false);
  EXPECT_EQ(c.recordOffset, record - 16);
  EXPECT_EQ(Data(c), "payload-0");
  // An entry of length 0 is found, with no bytes.
  TailEntryLoc e = TailLocate(chain.data(), (int32_t)chain.size(), "[0001]", false);
  EXPECT_EQ(e.dataLength, 0);
  EXPECT_EQ(e.recordSize, 14);
}

TEST_F(TailChain, NamesCompareExactly) {
  for (const char* name : {"[setupinfo]", "[SETUPINF", "SETUPINFO]", "[SETUPINFO]x", "[000", "",
                           "[0000] "}) {
    EXPECT_TRUE(AllNotFound(TailLocate(file.data(), (int32_t)file.size(), name, true))) << name;
  }
  EXPECT_EQ(Data(TailLocate(file.data(), (int32_t)file.size(), "[SETUPINFO]", true)), "script");
  // Without header mode the header bytes are taken for a record and the walk fails.
  EXPECT_TRUE(AllNotFound(TailLocate(file.data(), (int32_t)file.size(), "[SETUPINFO]", false)));
  EXPECT_TRUE(AllNotFound(TailLocate(nullptr, 10, "[SETUPINFO]", false)));
}

TEST_F(TailChain, IndexFindsWhatLocateFinds) {
  // A later entry of a name already taken is never found, as by the walk.
  Bytes twice = Record("[0000]", "first") + Record("[0001]", "") + Record("[0000]", "second") + kEnd;
  for (const Bytes* c : {&chain, &twice}) {
    Buf buf(*c);
    TTailIndex index;
    TailIndexEntries(buf.b, false, index);
    for (const char* name : {"[SETUPINFO]", "[0000]", "[0001]", "[0002]", "", "[setupinfo]"}) {
      TailEntryLoc walked = TailFindEntry(buf.b, name, false);
      TailEntryLoc indexed = TailIndexFind(index, name);
      EXPECT_EQ(indexed.record, walked.record) << name;
      EXPECT_EQ(indexed.dataOffset, walked.dataOffset) << name;
      EXPECT_EQ(indexed.dataLength, walked.dataLength) << name;
      EXPECT_EQ(indexed.recordSize, walked.recordSize) << name;
    }
  }
}

// Damage behind the first record: the first is found, nothing behind it, and
// (under the sanitizers) nothing is read outside the exact-size buffer.
// Chain tails that break a chain behind a good record.
struct TDamagedTail {
  const char* what;
  Bytes tail;
};
std::vector<TDamagedTail> DamagedTails() {
  return {
      {"data cut short", U32(3) + Str("[B]") + U32(3) + Str("bb")},
      {"name length cut", Bytes{5, 0}},
      {"name runs past the end", U32(100) + Str("[B]")},
      {"name length 2^32-1", U32(0xFFFFFFFFu) + Str("[B]") + U32(1) + Str("b") + kEnd},
      {"data-length field cut", U32(3) + Str("[B]") + Bytes{1, 0}},
      {"data runs past the end", U32(3) + Str("[B]") + U32(50) + Str("b") + kEnd},
      {"data length wraps 32-bit offsets", U32(3) + Str("[B]") + U32(0xFFFFFFF8u) + kEnd},
      {"data length 2^32-1", U32(3) + Str("[B]") + U32(0xFFFFFFFFu) + kEnd},
      {"wrap lands on the next record",
       U32(1) + Str("x") + U32(0xFFFFFFF7u) + Record("[B]", "b") + kEnd},
  };
}

TEST(TailDamage, EntriesBehindTheDamageAreNotFound) {
  Bytes good = Record("[A]", "aa");
  for (const TDamagedTail& c : DamagedTails()) {
    for (bool header : {false, true}) {
      Bytes whole = (header ? Image(4) + Bytes{0, 0, 0, 4} + kMagic2 : Bytes()) + good + c.tail;
      // Exactly sized heap copy, so that the sanitizers see any read past it.
      std::vector<uint8_t> heap(whole);
      int32_t n = (int32_t)heap.size();
      EXPECT_EQ(Data(TailLocate(heap.data(), n, "[A]", header)), "aa") << c.what;
      EXPECT_TRUE(AllNotFound(TailLocate(heap.data(), n, "[B]", header))) << c.what;
      EXPECT_TRUE(AllNotFound(TailLocate(heap.data(), n, "[C]", header))) << c.what;
    }
  }
  // Every prefix of a good chain: reads stay inside, found only when whole.
  Bytes chain = good + Record("[B]", "bbb") + kEnd;
  for (size_t n = 0; n <= chain.size(); ++n) {
    std::vector<uint8_t> heap(chain.begin(), chain.begin() + n);
    bool whole = n >= good.size() + 3 + 3 + 8;
    EXPECT_EQ(TailLocate(heap.data(), (int32_t)n, "[B]", false).record != nullptr, whole) << n;
  }
}

TEST(TailDamage, OnlyAChainEndingInItsTerminatorIsWhole) {
  Bytes good = Record("[A]", "aa");
  for (bool header : {false, true}) {
    Bytes head = header ? Image(4) + Bytes{0, 0, 0, 4} + kMagic2 : Bytes();
    for (const TDamagedTail& c : DamagedTails()) {
      std::vector<uint8_t> heap(head + good + c.tail);
      EXPECT_FALSE(TailChainIsWhole(heap.data(), (int32_t)heap.size(), header)) << c.what;
    }
    // A whole chain, and every prefix of it, down to no chain at all.
    Bytes chain = head + good + Record("[B]", "bbb") + kEnd;
    for (size_t n = 0; n <= chain.size(); ++n) {
      std::vector<uint8_t> heap(chain.begin(), chain.begin() + n);
      EXPECT_EQ(TailChainIsWhole(heap.data(), (int32_t)n, header), n == chain.size()) << n;
    }
    // Bytes behind the terminator do not count.
    std::vector<uint8_t> more(head + good + kEnd + Str("junk"));
    EXPECT_TRUE(TailChainIsWhole(more.data(), (int32_t)more.size(), header));
  }
  EXPECT_FALSE(TailChainIsWhole(nullptr, 0, false));
}

TEST(TailAdd, EmptyBufferWithoutHeaderGetsOneRecordAndTerminator) {
  Buf buf;
  TailAddEntry(buf.b, "[SETUPINFO]", "abc", 3, false);
  EXPECT_EQ(buf.bytes(), Record("[SETUPINFO]", "abc") + kEnd);
  TailAddEntry(buf.b, "[0000]", "de", 2, false);
  EXPECT_EQ(buf.bytes(), Record("[SETUPINFO]", "abc") + Record("[0000]", "de") + kEnd);
}

TEST(TailAdd, HeaderModeBuildsPadMagicRecordTerminator) {
  Buf buf(Image(6));
  TailAddEntry(buf.b, "[A]", "1", 1, true);
  TailAddEntry(buf.b, "[B]", "22", 2, true);
  Bytes want = Image(6) + Bytes{0, 2} + kMagic2 + Record("[A]", "1") + Record("[B]", "22") + kEnd;
  EXPECT_EQ(buf.bytes(), want);
  EXPECT_EQ(Data(TailFindEntry(buf.b, "[B]", true)), "22");
}

TEST(TailAdd, HeaderWithoutChainKeepsItsMagic) {
  // A file that ends right after the magic has no terminator to remove.
  Bytes start = Image(8) + Bytes{0, 0, 0, 4} + kMagic2;
  Buf buf(start);
  TailAddEntry(buf.b, "[A]", "1", 1, true);
  EXPECT_EQ(buf.bytes(), start + Record("[A]", "1") + kEnd);
}

TEST(TailAdd, RefusalsChangeNothing) {
  Bytes chain = Record("[A]", "old") + kEnd;
  Buf buf(chain);
  TailAddEntry(buf.b, "[A]", "new", 3, false);  // exists: never overwritten
  TailAddEntry(buf.b, "", "x", 1, false);
  TailAddEntry(buf.b, "[B]", nullptr, 1, false);
  TailAddEntry(buf.b, "[B]", "x", 0, false);
  TailAddEntry(buf.b, "[B]", "x", -1, false);
  EXPECT_EQ(buf.bytes(), chain);
}

TEST(TailAdd, DeleteThenAddReplaces) {
  Buf buf(Record("[A]", "a") + Record("[B]", "old") + Record("[C]", "c") + kEnd);
  EXPECT_TRUE(TailDeleteEntry(buf.b, "[B]", false));
  EXPECT_FALSE(TailDeleteEntry(buf.b, "[B]", false));
  EXPECT_EQ(buf.bytes(), Record("[A]", "a") + Record("[C]", "c") + kEnd);
  TailAddEntry(buf.b, "[B]", "newer", 5, false);
  EXPECT_EQ(buf.bytes(), Record("[A]", "a") + Record("[C]", "c") + Record("[B]", "newer") + kEnd);
  // Replacing with empty data leaves the entry deleted.
  EXPECT_TRUE(TailDeleteEntry(buf.b, "[A]", false));
  TailAddEntry(buf.b, "[A]", "", 0, false);
  EXPECT_TRUE(AllNotFound(TailFindEntry(buf.b, "[A]", false)));
  // In header mode the offsets include the image in front.
  Buf file(Image(3) + Bytes{1} + kMagic2 + Record("[A]", "a") + Record("[B]", "b") + kEnd);
  EXPECT_TRUE(TailDeleteEntry(file.b, "[A]", true));
  EXPECT_EQ(file.bytes(), Image(3) + Bytes{1} + kMagic2 + Record("[B]", "b") + kEnd);
}

TEST(TailExtract, CopiesTheDataOrLeavesTheOutBufferEmpty) {
  Buf buf(Record("[A]", "hello") + Record("[E]", "") + kEnd);
  Buf out(Str("stale"));
  TailExtractEntry(buf.b, "[A]", false, out.b);
  EXPECT_EQ(out.bytes(), Str("hello"));
  TailExtractEntry(buf.b, "[Z]", false, out.b);
  EXPECT_EQ(out.size(), 0);
  out.b = Str("old");
  TailExtractEntry(buf.b, "[E]", false, out.b);
  EXPECT_EQ(out.size(), 0);
}

std::string TempFile(const char* name) {
  const char* dir = std::getenv("TEMP");
  if (!dir) dir = std::getenv("TMPDIR");
  std::string d = dir ? dir : "/tmp";
  char tag[32];
  std::snprintf(tag, sizeof tag, "%u", (unsigned)(uintptr_t)&d % 100000u);
  return d + "/" + name + tag;
}

TEST(TailFile, ReadsAWholeFileAndStripsIt) {
  Bytes file = Image(1000) + Bytes{0, 0, 0, 4} + kMagic2 + Record("[SETUPINFO]", "s") + kEnd;
  std::string path = TempFile("utail_test");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  Buf buf(Str("junk"));
  EXPECT_TRUE(TailReadFile(path, buf.b));
  EXPECT_EQ(buf.bytes(), file);
  TailStripToEntries(buf.b);
  EXPECT_EQ(Data(TailFindEntry(buf.b, "[SETUPINFO]", false)), "s");
  std::remove(path.c_str());
  EXPECT_FALSE(TailReadFile(path, buf.b));
  EXPECT_EQ(buf.size(), 0);
}

TEST(TailFile, ProgramPackageServesItsEntries) {
  // The test program carries no package: the load leaves it empty.
  EXPECT_EQ(TailLoadPackage().size(), 0u);
  EXPECT_EQ(TailEntryText("[SETUPINFO]"), "");
  // Entries set later (as the setup library does) are seen by every lookup.
  TailAddEntry(TailPackage(), "[SETUPINFO]", "a\0b", 3, false);
  EXPECT_EQ(TailEntryText("[SETUPINFO]"), std::string("a\0b", 3));
  TailReleasePackage();
  EXPECT_EQ(TailPackage().size(), 0u);
  EXPECT_EQ(TailEntryText("[SETUPINFO]"), "");
}

}  // namespace
