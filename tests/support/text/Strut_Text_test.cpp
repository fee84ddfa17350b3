// Plain edits, comparison, hexadecimal texts and keyword tables.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Strut.h"

namespace {
using std::string;

TEST(StrutText, CopyClipsAndAnswersEmptyOutsideText) {
  const string t = "abcdef";
  EXPECT_EQ(TxtCopy(t, 2, 3), "cde");
  EXPECT_EQ(TxtCopy(t, 2, -1), "cdef");
  EXPECT_EQ(TxtCopy(t, 4, 10), "ef");
  EXPECT_EQ(TxtCopy(t, 4, INT32_MAX), "ef");
  EXPECT_EQ(TxtCopy(t, 6, 1), "");
  EXPECT_EQ(TxtCopy(t, -1, 2), "");
  EXPECT_EQ(TxtCopy(t, 0, 0), "");
}

TEST(StrutText, InsertDeleteReplace) {
  struct Row { int op; const char* text; const char* piece; int32_t start, count; const char* want; };
  enum { ins, del, rep };
  const Row rows[] = {
      {ins, "abc", "X", 0, 0, "Xabc"},     {ins, "abc", "X", 1, 0, "aXbc"},
      {ins, "abc", "X", -1, 0, "abcX"},    {ins, "abc", "X", 3, 0, "abcX"},
      {ins, "abc", "X", 99, 0, "abcX"},    {ins, "abc", "", 1, 0, "abc"},
      {ins, "", "X", 5, 0, "X"},           {del, "abcdef", "", 1, 2, "adef"},
      {del, "abcdef", "", 1, -1, "a"},     {del, "abcdef", "", 4, 10, "abcd"},
      {del, "abcdef", "", 4, INT32_MAX, "abcd"},
      {del, "abcdef", "", 6, 1, "abcdef"}, {del, "abcdef", "", -1, 1, "abcdef"},
      {rep, "abcdef", "XY", 1, 2, "aXYdef"}, {rep, "abcdef", "XY", -1, 2, "abcdefXY"},
      {rep, "abcdef", "", 0, 3, "def"},    {rep, "abc", "XY", 9, 2, "abcXY"},
  };
  for (const Row& r : rows) {
    string t = r.text;
    if (r.op == ins) TxtInsert(t, r.piece, r.start);
    if (r.op == del) TxtDelete(t, r.start, r.count);
    if (r.op == rep) TxtReplace(t, r.piece, r.start, r.count);
    EXPECT_EQ(t, r.want) << r.op << " '" << r.text << "' " << r.start << "," << r.count;
  }
  string t = "ab";
  TxtAppend(t, "cd");
  EXPECT_EQ(t, "abcd");
}

TEST(StrutText, TrimSpacesRemovesOnlySpaces) {
  const std::pair<string, string> rows[] = {
      {"  a b  ", "a b"}, {"\t a \r\n", "\t a \r\n"}, {"   ", ""}, {"", ""}, {"x", "x"}};
  for (const auto& r : rows) {
    string t = r.first;
    TxtTrimSpaces(t);
    EXPECT_EQ(t, r.second);
  }
}

TEST(StrutText, BuffersAndIntegers) {
  string t = "old";
  TxtFromBuf(t, "a\0b", 3);
  EXPECT_EQ(t, string("a\0b", 3));
  TxtFromBuf(t, "abc", -3);
  EXPECT_EQ(t, "");
  TxtFromPChar(t, "xy\0z");
  EXPECT_EQ(t, "xy");
  TxtFromPChar(t, nullptr);
  EXPECT_EQ(t, "");
  TxtMakeZeroed(t, 4);
  EXPECT_EQ(t, string(4, '\0'));
  TxtMakeZeroed(t, -1);
  EXPECT_EQ(t, "");
  EXPECT_EQ(TxtFromInt(0), "0");
  EXPECT_EQ(TxtFromInt(-42), "-42");
  EXPECT_EQ(TxtFromInt(INT32_MIN), "-2147483648");
  EXPECT_EQ(TxtFromInt(INT32_MAX), "2147483647");
}

TEST(StrutText, AppendDecimal) {
  struct Row { const char* before; uint64_t value; int minDigits; const char* want; };
  const Row rows[] = {
      {"", 0, 1, "0"},          {"", 0, 0, "0"},          {"", 0, 3, "000"},
      {"", 7, 2, "07"},         {"", 123, 2, "123"},      {"", 123, 3, "123"},
      {"", 2026, 4, "2026"},    {"", 5, -1, "5"},         {"x=", 42, 1, "x=42"},
      {"", 18446744073709551615ull, 1, "18446744073709551615"},
      {"", 1000000, 1, "1000000"}, {"", 9, 4, "0009"},
  };
  for (const Row& r : rows) {
    string t = r.before;
    TxtAppendDecimal(t, r.value, r.minDigits);
    EXPECT_EQ(t, r.want) << r.value << " " << r.minDigits;
  }
}

struct CmpRow {
  const char* a;
  const char* b;
  uint32_t flags;
  int32_t code;
};

TEST(StrutCompare, CodesUnderFlags) {
  const CmpRow rows[] = {
      {"abc", "abc", 0, cmpEqual},
      {"abc", "ABC", 0, cmpEqual},
      {"abc", "ABC", cmpCase, cmpGreater},
      {"ab", "abc", 0, cmpLess},
      {"abc", "ab", 0, cmpGreater},
      {"abd", "abc", 0, cmpGreater},
      {"abc", "abd", 0, cmpLess},
      {"\xC4", "\xE4", 0, cmpLess},      // only ASCII letters fold
      {"[", "{", 0, cmpLess},            // 0x5B and 0x7B are not letters
      {"\x80", "a", 0, cmpGreater},      // unsigned bytes
      {" def ", "def", cmpTrim, cmpEqual},
      {" def ", "def", 0, cmpLess},
      {"d", "def", cmpPrefix, cmpEqual},
      {"dx", "def", cmpPrefix, cmpGreater},
      {"def", "de", cmpStartsWith, cmpEqual},
      {"de", "def", cmpStartsWith, cmpLess},
      {"DEF", "de", cmpStartsWith | cmpCase, cmpLess},
      // The second operand is shorter than the first: it cannot start with it.
      {"def", "d", cmpPrefix, cmpGreater},
      {"def", "d", cmpPrefix | cmpStartsWith, cmpEqual},
      {"   ", "a", cmpTrim, cmpInvalid},
      {"   ", "a", cmpTrim | cmpPrefix, cmpInvalid},
      {"", "a", 0, cmpInvalid},
      {"a", "", 0, cmpInvalid},
  };
  for (const CmpRow& r : rows) {
    string a = r.a, b = r.b;
    EXPECT_EQ(TxtCompare(a.data(), 0, (int32_t)a.size(), b.data(), (int32_t)b.size(), r.flags).code,
              r.code)
        << "'" << r.a << "' '" << r.b << "' " << r.flags;
  }
  EXPECT_EQ(TxtCompare(nullptr, 0, 3, "abc", 3, 0).code, cmpInvalid);
  EXPECT_EQ(TxtCompare("abc", 0, 3, nullptr, 3, 0).code, cmpInvalid);
}

TEST(StrutCompare, StopPositionsAndRanges) {
  TTxtCmpResult r = TxtCompare("xxabcd", 2, 6, "abXd", 4, 0);
  EXPECT_EQ(r.code, cmpLess);  // 'C' < 'X'
  EXPECT_EQ(r.posFirst, 4);
  EXPECT_EQ(r.posSecond, 2);
  r = TxtCompare("ab", 0, 2, "abc", 3, 0);
  EXPECT_EQ(r.code, cmpLess);
  EXPECT_EQ(r.posFirst, 2);
  EXPECT_EQ(r.posSecond, 2);
  // Only the range [start, end) of the first operand takes part.
  EXPECT_EQ(TxtCompare("zzabczz", 2, 5, "abc", 3, 0).code, cmpEqual);
  EXPECT_EQ(TxtCompare("abc", 2, 2, "abc", 3, 0).code, cmpInvalid);
}

TEST(StrutCompare, Same) {
  EXPECT_TRUE(TxtSame("", "", 0));
  EXPECT_FALSE(TxtSame("a", "", 0));
  EXPECT_FALSE(TxtSame("", "a", 0));
  EXPECT_TRUE(TxtSame("Abc", "aBC", 0));
  EXPECT_FALSE(TxtSame("Abc", "aBC", cmpCase));
}

TEST(StrutConvert, HexEncodeDecode) {
  const uint8_t bytes[] = {0x1F, 0xA0, 0x05};
  EXPECT_EQ(TxtHexEncode(bytes, 3), "1FA005");
  EXPECT_EQ(TxtHexEncode(bytes, 0), "");
  struct Row { const char* text; int32_t len; std::vector<uint8_t> want; };
  const Row rows[] = {
      {"1f:A0 5x7", -1, {0x1F, 0xA0, 0x57}},
      {"123", -1, {0x12}},  // an unpaired last digit is dropped
      {"1234", 2, {0x12}},
      {"zz", -1, {}},
      {"", -1, {}},
  };
  for (const Row& r : rows) {
    uint8_t out[8] = {};
    int32_t n = TxtHexDecode(r.text, out, r.len);
    EXPECT_EQ(std::vector<uint8_t>(out, out + n), r.want) << r.text;
  }
}

// Entries HKEY_LOCAL_MACHINE, XY, ABCD and NEG with their values.
const uint8_t kTable[] = {18, 'H', 'K', 'E', 'Y', '_', 'L', 'O', 'C', 'A', 'L', '_', 'M', 'A',
                          'C', 'H', 'I', 'N', 'E', 0x02, 0x00, 0x00, 0x80,
                          2, 'X', 'Y', 7, 0, 0, 0,
                          4, 'A', 'B', 'C', 'D', 8, 0, 0, 0,
                          3, 'N', 'E', 'G', 0xFB, 0xFF, 0xFF, 0xFF,
                          0};

TEST(StrutConvert, KeywordTable) {
  struct Row { const char* name; int32_t len; int32_t want; };
  const Row rows[] = {
      {"hkey_local_machine", 18, (int32_t)0x80000002},
      {"HKEY_LOCAL_MACHINE", -1, (int32_t)0x80000002},
      {"x", -1, 7},         // a name matches an entry it starts
      {"abcdef", -1, 8},    // and an entry matches a name that starts with it
      {"x", 1, -99},        // with a length, only entries of that length
      {"XYZ", 2, 7},
      {"XYZ", 3, -99},
      {"xy", 5, -99},
      {"neg", 3, -5},
      {"", -1, -99},
      {"q", -1, -99},
  };
  for (const Row& r : rows) EXPECT_EQ(TxtKwdFind(r.name, kTable, r.len, -99), r.want) << r.name;
  EXPECT_EQ(TxtKwdFind("XY", nullptr, -1, 3), 3);
  EXPECT_EQ(TxtKwdName(8, kTable), "ABCD");
  EXPECT_EQ(TxtKwdName(-5, kTable), "NEG");
  EXPECT_EQ(TxtKwdName(99, kTable), "");
}
}  // namespace
