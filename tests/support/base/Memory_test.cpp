/*
 * Exercises a growable memory buffer through two uses, as a list of fixed-size elements and as
 * plain bytes, and then the raw fill, move, compare and global allocation helpers. A buffer is
 * initialised first, which fixes its element size and growth step, then edited by calls that
 * report an index or success, and finally cleared. Ints and Bytes turn the content into standard
 * containers, so that a whole state can be compared after each edit. The fixture gives its tests a
 * fresh list of 10, 20, 30, while the other tests set up their own buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Memory.h"

namespace {

std::vector<int32_t> Ints(const TMemBuf& b) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < b.count; ++i) v.push_back(MemBufInt(b, i));
  return v;
}

// The explicit length keeps zero bytes inside the content, which several expectations rely on.
std::string Bytes(const TMemBuf& b) { return std::string((const char*)b.data, (size_t)b.size); }

struct ElemBuf : ::testing::Test {
  TMemBuf b;
  void SetUp() override {
    MemBufInitElems(b, 100, 4, memDefault, nullptr);
    for (int v : {10, 20, 30}) MemBufAppendValue(b, (uint32_t)v);
  }
  void TearDown() override { MemBufClear(b); }
};

TEST_F(ElemBuf, ExampleSequence) {
  EXPECT_EQ(MemBufInsertValue(b, 1, 15), 1);
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{10, 15, 20, 30}));
  // Index 9 lies past the four elements, so the value is appended and the answer is its real
  // index, 4.
  EXPECT_EQ(MemBufInsertValue(b, 9, 99), 4);
  // Index -1 means the last element, here the 99 just appended.
  EXPECT_TRUE(MemBufDeleteElem(b, -1));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{10, 15, 20, 30}));
  EXPECT_FALSE(MemBufDeleteElem(b, 7));
  EXPECT_TRUE(MemBufDeleteElems(b, 1, 2));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{10, 30}));
  // Six bytes are rounded up to whole four-byte elements, giving 8, which the two remaining
  // elements already fill.
  MemBufSetSize(b, 6);
  EXPECT_EQ(b.size, 8);
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.capacity, 400) << "granularity of 100 elements";
}

TEST_F(ElemBuf, DeleteFromEndAndRefusedRanges) {
  MemBufAppendValue(b, 40);
  // With -1 the range ends at the last element: two of 10, 20, 30, 40 leave 10, 20.
  EXPECT_TRUE(MemBufDeleteElems(b, -1, 2));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{10, 20}));
  EXPECT_FALSE(MemBufDeleteElems(b, -1, 3)) << "more than the count";
  EXPECT_FALSE(MemBufDeleteElems(b, 1, 2)) << "last index out of range";
  EXPECT_FALSE(MemBufDeleteElems(b, 0, 0));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{10, 20}));
}

TEST_F(ElemBuf, InsertAtCountAppendsAndGetElem) {
  int32_t v = 77;
  EXPECT_EQ(MemBufInsertElem(b, 3, &v), 3);
  int32_t out = 0;
  EXPECT_TRUE(MemBufGetElem(b, 3, &out));
  EXPECT_EQ(out, 77);
  EXPECT_FALSE(MemBufGetElem(b, 4, &out));
  EXPECT_FALSE(MemBufGetElem(b, -1, &out));
}

TEST(MemBufValue, OnlyElementSizesOneTwoFour) {
  for (int32_t size : {1, 2, 4}) {
    TMemBuf b;
    MemBufInitElems(b, 4, size, memDefault, nullptr);
    EXPECT_EQ(MemBufAppendValue(b, 0x11223344u), 0);
    EXPECT_EQ(b.size, size);
    // The value is stored low byte first, so even a one-byte element holds 0x44.
    EXPECT_EQ(b.data[0], 0x44);
    MemBufClear(b);
  }
  TMemBuf b;
  MemBufInitElems(b, 4, 3, memDefault, nullptr);
  EXPECT_EQ(MemBufAppendValue(b, 1), -1);
  EXPECT_EQ(b.size, 0);
}

TEST(MemBufBytes, ExampleSequence) {
  TMemBuf b;
  MemBufInitBytes(b);
  EXPECT_EQ(MemBufPutInt(b, -1, 0x11223344u), 0);
  EXPECT_EQ(Bytes(b), std::string("\x44\x33\x22\x11"));
  // Position 2 splits the four bytes, and the three new ones go between 0x33 and 0x22.
  EXPECT_EQ(MemBufInsertBytes(3, 1, 2, "ABC", b), 2);
  EXPECT_EQ(Bytes(b), std::string("\x44\x33" "ABC" "\x22\x11"));
  MemBufDeleteBytes(2, 1, 1, b);
  EXPECT_EQ(Bytes(b), std::string("\x44" "BC" "\x22\x11"));
  // Position -2 replaces the whole content instead of inserting into it.
  EXPECT_EQ(MemBufInsertBytes(3, 1, -2, "ABC", b), 0);
  EXPECT_EQ(Bytes(b), "ABC");
  EXPECT_EQ(b.capacity, 3) << "granularity 0 keeps the exact size";
  MemBufClear(b);
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.capacity, 0);
}

TEST(MemBufBytes, EdgesOfInsertAndDelete) {
  TMemBuf b;
  MemBufInitBytes(b);
  EXPECT_EQ(MemBufInsertBytes(0, 1, 0, "x", b), -1);
  EXPECT_EQ(MemBufInsertBytes(-5, 1, 0, "x", b), -1);
  EXPECT_EQ(MemBufInsertBytes(4, 1, 100, nullptr, b), 0) << "beyond the end appends";
  EXPECT_EQ(Bytes(b), std::string(4, '\0')) << "absent source gives zeroes";
  // Offset is 1 * 2 = 2; the unit scales the position only, so the length stays two bytes.
  EXPECT_EQ(MemBufInsertBytes(2, 2, 1, "yz", b), 2) << "position times unit";
  EXPECT_EQ(Bytes(b), std::string("\0\0yz\0\0", 6));
  MemBufDeleteBytes(100, 1, 3, b);
  EXPECT_EQ(b.size, 3) << "clipped at the end";
  MemBufDeleteBytes(0, 1, 0, b);
  // Position 3 equals the size, so there is nothing to delete.
  MemBufDeleteBytes(1, 1, 3, b);
  EXPECT_EQ(b.size, 3);
  EXPECT_EQ(MemBufInsertBytes(0, 1, -2, nullptr, b), 0) << "replace by nothing";
  EXPECT_EQ(b.size, 0);
  MemBufClear(b);
}

TEST(MemBufExternal, NeverGrowsNorReleases) {
  char store[8] = "abcdefg";
  TMemBuf b;
  MemBufInit(b, 0, 1, 4, 0, 8, store);
  EXPECT_EQ(b.flags, memExternal);
  EXPECT_EQ(b.size, 4);
  // Position -1 appends: 4 + 4 bytes fill the capacity of 8 exactly, so the next single byte is
  // refused.
  EXPECT_EQ(MemBufInsertBytes(4, 1, -1, "WXYZ", b), 4);
  EXPECT_EQ(std::string(store, 8), "abcdWXYZ");
  EXPECT_EQ(MemBufInsertBytes(1, 1, -1, "!", b), -1) << "beyond the given capacity";
  EXPECT_EQ(b.size, 8);
  MemBufClear(b);
  EXPECT_EQ(b.data, (uint8_t*)store) << "external memory is not released";
  EXPECT_EQ(b.size, 0);
}

TEST(MemBufAllocator, ReplacesTheSystemAllocator) {
  // Statics can be used by the lambda without a capture; the count is reset below because they
  // outlive a single run of the test.
  static int calls;
  static std::vector<uint8_t> arena;
  calls = 0;
  TMemAllocator alloc = [](TMemBuf& buf, int32_t cap, uint32_t) {
    ++calls;
    arena.resize((size_t)cap);
    // The pointer is taken again after each resize, since the vector may have moved its storage.
    buf.data = cap ? arena.data() : nullptr;
  };
  TMemBuf b;
  MemBufInitElems(b, 2, 4, memDefault, alloc);
  // Five four-byte values need 20 bytes, so capacity goes 8, 16, 24 in three calls.
  for (uint32_t v = 0; v < 5; ++v) MemBufAppendValue(b, v);
  EXPECT_EQ(b.capacity, 24);
  EXPECT_EQ(calls, 3) << "grows two elements at a time";
  MemBufClear(b);
  EXPECT_EQ(calls, 4) << "released through the allocator";
}

TEST(MemBufFindAll, NonOverlappingOccurrences) {
  struct Row {
    const char* text;
    const char* pat;
    std::vector<int32_t> hits;
  } rows[] = {
      {"aaaa", "aa", {0, 2}},
      {"aaa", "aa", {0}},
      {"abcabc", "c", {2, 5}},
      {"abc", "abcd", {}},
      {"", "a", {}},
      {"xyx", "", {}},
  };
  // After a hit the search resumes behind it: "aaaa" gives 0 and 2, while "aaa" leaves one letter
  // too few for a second hit.
  for (const Row& r : rows) {
    TMemBuf b;
    MemBufInitElems(b, 10, 4, memDefault, nullptr);
    int32_t n = MemBufFindAll(r.text, (int32_t)strlen(r.text), r.pat, (int32_t)strlen(r.pat), b);
    EXPECT_EQ(n, (int32_t)r.hits.size()) << r.text << " / " << r.pat;
    EXPECT_EQ(Ints(b), r.hits) << r.text << " / " << r.pat;
    MemBufClear(b);
  }
  TMemBuf bytes;
  MemBufInitBytes(bytes);
  EXPECT_EQ(MemBufFindAll("aaaa", 4, "a", 1, bytes), 0) << "not an element buffer";
}

TEST(MemRaw, FillPatternAndMove) {
  char d[8] = {};
  // Seven is no multiple of two, so the last repetition is cut after its "a".
  MemFillPattern(d, 7, "ab", 2);
  EXPECT_EQ(std::string(d, 7), "abababa");
  MemFillPattern(d, 3, "z", 1);
  EXPECT_EQ(std::string(d, 7), "zzzbaba");
  MemFillPattern(d, 7, "", 0);
  MemFillPattern(nullptr, 7, "q", 1);
  EXPECT_EQ(std::string(d, 7), "zzzbaba");

  char m[] = "0123456789";
  // The source comes first and the target second; the ranges overlap, and the two moves cover both
  // directions.
  MemMove(m, m + 2, 5);
  EXPECT_STREQ(m, "0101234789");
  MemMove(m + 2, m, 5);
  EXPECT_STREQ(m, "0123434789");
  EXPECT_EQ(MemCompare("abc", "abd", 2), 0);
  EXPECT_LT(MemCompare("abc", "abd", 3), 0);
}

TEST(MemGlobal, AllocResizeFree) {
  void* p = nullptr;
  MemAllocGlobal(p, 0, memDefault);
  EXPECT_EQ(p, nullptr);
  MemAllocGlobal(p, 16, memDefault);
  ASSERT_NE(p, nullptr);
  memcpy(p, "0123456789abcdef", 16);
  MemAllocGlobal(p, 1 << 20, memDefault);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(memcmp(p, "0123456789abcdef", 16), 0) << "content kept across a resize";
  MemFreeGlobal(p);
  EXPECT_EQ(p, nullptr);
  // The pointer is already null after the first release, so a repeated call must be harmless.
  MemFreeGlobal(p);
}

}  // namespace
