// The text scanner: searches, single bytes, runs, enclosed regions, escapes and
// path shortening.
#include <gtest/gtest.h>

#include <string>

#include "Strut.h"

namespace {
using std::string;

struct FindRow {
  const char* text;
  int32_t start, count;
  uint32_t flags;
  const char* pattern;
  int32_t want;
};

TEST(StrutScan, FindTable) {
  const FindRow rows[] = {
      {"abcABCabc", 0, -1, 0, "ABC", 3},
      {"abcABCabc", 0, -1, fndNoCase, "ABC", 0},
      {"abcABCabc", 1, -1, 0, "abc", 6},
      {"abcABCabc", 3, -1, fndBackward, "abc", 0},
      {"abcABCabc", 3, -1, fndFromEnd, "abc", 6},
      {"xaxaxaxaxa", 2, 1, 0, "a", -1},
      {"xaxaxaxaxa", 2, 3, 0, "a", 3},
      {"xaxaxaxaxa", 5, 2, fndBackward, "a", 5},
      {"xaxaxaxaxa", 4, 1, fndBackward, "a", -1},
      {"ab", 0, -1, 0, "abc", -1},       // longer than the text
      {"abc", 0, -1, 0, "", -2},
      {"", 0, -1, 0, "a", -2},
      {"abc", -1, -1, 0, "a", -3},
      {"abc", 3, -1, 0, "a", -3},
      {"abcabc", -1, -1, fndBackward, "abc", 3},
      {"abcabc", 99, -1, fndBackward, "abc", 3},
      {"abcabc", 99, -1, fndFromEnd, "abc", 0},  // begins at byte 0
      {"abcabc", 99, -1, fndFromEnd | fndBackward, "abc", -3},
      {"abcd", 1, 1, 0, "bcd", 1},       // a match may run past the last candidate
      {"abcd", 2, 1, 0, "cde", -1},      // but not past the end of the text
      {"Setup.EXE", 0, 4, fndNoCase | fndBackward | fndFromEnd, ".exe", 5},
      {"Setup.EXE", 0, 4, fndNoCase | fndBackward | fndFromEnd, ".dll", -1},
      {"a.exe.txt", 0, 4, fndNoCase | fndBackward | fndFromEnd, ".exe", -1},
      {"\xC4x", 0, -1, fndNoCase, "\xE4x", -1},
      {"abc", 0, 0, 0, "a", -1},
  };
  for (const FindRow& r : rows)
    EXPECT_EQ(TxtFind(r.text, r.start, r.count, r.flags, r.pattern), r.want)
        << "'" << r.text << "' " << r.start << "," << r.count << " " << r.flags << " '" << r.pattern << "'";
}

TEST(StrutScan, FilterPassesOverRejectedMatches) {
  int calls = 0;
  auto notAtZero = [&](const string&, int32_t pos) {
    ++calls;
    return pos != 0;
  };
  EXPECT_EQ(TxtFind("ab ab ab", 0, -1, 0, "ab", notAtZero), 3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(TxtFind("ab", 0, -1, 0, "ab", notAtZero), -1);
}

TEST(StrutScan, FindCharAndClass) {
  EXPECT_EQ(TxtFindChar("abc", 0, -1, 0, "cb"), 1);
  EXPECT_EQ(TxtFindChar("abc", 0, -1, fndNot, "ab"), 2);
  EXPECT_EQ(TxtFindChar("abc", 0, -1, fndNot, "abc"), -1);
  EXPECT_EQ(TxtFindChar("ABC", 0, -1, fndNoCase, "b"), 1);
  EXPECT_EQ(TxtFindChar("ABC", 0, -1, 0, "b"), -1);
  EXPECT_EQ(TxtFindChar("C:\\dir/x\\f", 0, -1, fndBackward | fndFromEnd, "\\/"), 8);
  EXPECT_EQ(TxtFindChar("C:\\dir/x", 0, -1, fndBackward | fndFromEnd, "\\/"), 6);
  EXPECT_EQ(TxtFindChar("abc", 0, -1, 0, ""), -2);
  EXPECT_EQ(TxtFindChar("abc", 5, -1, 0, "a"), -3);

  const uint32_t lastNonBlank = fndBackward | fndNot | fndBlanks;
  EXPECT_EQ(TxtFindClass("ab  \r\n", -1, -1, fndFromLast | fndNot | fndBlanks, ' '), 1);
  EXPECT_EQ(TxtFindClass("ab \t x", 4, -1, lastNonBlank, ' '), 1);
  EXPECT_EQ(TxtFindClass(" \t\r\n ", -1, -1, fndFromLast | fndNot | fndBlanks, ' '), -1);
  EXPECT_EQ(TxtFindClass("", -1, -1, fndFromLast | fndNot | fndBlanks, ' '), -2);
  EXPECT_EQ(TxtFindClass("  \tx", 0, -1, fndNot, ' '), 2);  // fndBlanks only with fndNot
  EXPECT_EQ(TxtFindClass("  \tx", 0, -1, fndNot | fndBlanks, ' '), 3);
  EXPECT_EQ(TxtFindClass("xA", 0, -1, fndNoCase, 'a'), 1);
  EXPECT_EQ(TxtFindClass("xA", 0, -1, 0, 'a'), -1);
  EXPECT_EQ(TxtFindClass("xA", -1, -1, 0, 'A'), -3);  // -1 means the last byte only with fndFromLast
}

TEST(StrutScan, CharAt) {
  EXPECT_EQ(TxtCharAt("abc", 0, fndFromEnd), 'c');
  EXPECT_EQ(TxtCharAt("abc", 3, fndFromEnd), 'a');
  EXPECT_EQ(TxtCharAt("abc", 99, fndFromEnd), 'a');
  EXPECT_EQ(TxtCharAt("abc", -1, fndFromEnd), -3);
  EXPECT_EQ(TxtCharAt("abc", 1, 0), 'b');
  EXPECT_EQ(TxtCharAt("abc", 3, 0), -3);
  EXPECT_EQ(TxtCharAt("abc", -1, 0), -3);
  EXPECT_EQ(TxtCharAt("", 0, 0), 0);
  EXPECT_EQ(TxtCharAt("\xE4", 0, 0), 0xE4);
}

TEST(StrutScan, StripRun) {
  struct Row { const char* text; int32_t pos; char c; uint32_t flags; const char* want; };
  const Row rows[] = {
      {"  ab  ", 0, ' ', 0, "ab  "},
      {"  ab  ", -1, ' ', fndBackward, "  ab"},
      {"ab \t\r\n", -1, ' ', fndBackward | fndBlanks, "ab"},
      {"ab \t\r\n", -1, ' ', fndBackward, "ab \t\r\n"},
      {" \tab", 0, ' ', 0, "\tab"},
      {" \tab", 0, ' ', fndBlanks, "ab"},
      {"xxab", 1, 'x', 0, "xab"},
      {"abxx", 2, 'x', fndBackward, "abx"},
      {"abxx", 1, 'x', fndBackward, "abxx"},  // no run at the position
      {"abxx", 3, 'x', fndBackward, "ab"},
      {"xx", -1, 'x', fndBackward, ""},
      {"ab", 9, 'a', 0, "ab"},
      {"ab", -1, 'a', 0, "ab"},
      {"", -1, ' ', fndBackward, ""},
  };
  for (const Row& r : rows) {
    string t = r.text;
    TxtStripRun(t, r.pos, (uint8_t)r.c, r.flags);
    EXPECT_EQ(t, r.want) << "'" << r.text << "' " << r.pos;
  }
}

TEST(StrutScan, EnclosedTable) {
  struct Row { const char* text; int32_t start, count; const char* open; const char* close; TTxtEnclosed want; };
  const Row rows[] = {
      {"x\xAB" "A\xAB" "B\xBBy\xBBz", 0, -1, "\xAB", "\xBB", {3, 3, 4, 1}},
      {"\xBB\xAB" "a\xBB", 0, -1, "\xAB", "\xBB", {1, 3, 2, 1}},
      {"\xAB\xBB", 0, -1, "\xAB", "\xBB", {0, 2, 1, 0}},
      {"\xAB" "open only", 0, -1, "\xAB", "\xBB", {-1, -1, -1, -1}},
      {"close\xBB only", 0, -1, "\xAB", "\xBB", {-1, -1, -1, -1}},
      {"a\xAB" "b\xBB" "c\xAB" "d\xBB", 4, -1, "\xAB", "\xBB", {5, 3, 6, 1}},
      {"a\xAB" "b\xBB" "c\xAB" "d\xBB", 2, -1, "\xAB", "\xBB", {5, 3, 6, 1}},  // open before start
      {"\xAB" "ab\xBB", 0, 2, "\xAB", "\xBB", {-1, -1, -1, -1}},  // close not a candidate
      {"\xAB" "ab\xBB", 0, 4, "\xAB", "\xBB", {0, 4, 1, 2}},
      {"{{a}}", 0, -1, "{{", "}}", {0, 5, 2, 1}},
      {"\"a\"", 0, -1, "\"", "\"", {0, 3, 1, 1}},
      {"", 0, -1, "\xAB", "\xBB", {-1, -1, -1, -1}},
      {"\xAB" "a\xBB", 9, -1, "\xAB", "\xBB", {-1, -1, -1, -1}},
  };
  for (const Row& r : rows) {
    TTxtEnclosed e;
    bool found = TxtFindEnclosed(r.text, r.start, r.count, r.open, r.close, e);
    EXPECT_EQ(found, r.want.outerStart >= 0) << r.text;
    EXPECT_EQ(e.outerStart, r.want.outerStart) << r.text;
    EXPECT_EQ(e.outerLen, r.want.outerLen) << r.text;
    EXPECT_EQ(e.innerStart, r.want.innerStart) << r.text;
    EXPECT_EQ(e.innerLen, r.want.innerLen) << r.text;
  }
}

TEST(StrutScan, UnescapeTable) {
  struct Row { string in; uint32_t flags; string want; };
  const Row rows[] = {
      {"|a|b|f|n|r|t|v", 0, "\x07\x08\x0C\x0A\x0D\x09\x0B"},
      {"||", 0, "|"},
      {"|'|\"|?", 0, "'\"?"},
      {"|x41", 0, "A"},
      {"|X41", 0, "A"},
      {"|x4", 0, "\x04"},
      {"|x1FF", 0, "\xFF"},
      {"|x100000041", 0, "A"},  // the low 8 bits of the value modulo 2^32
      {"|#65x", 0, "Ax"},
      {"|#300", 0, "\x2C"},
      {"|#0", 0, string(1, '\0')},
      {"|q", 0, "|q"},
      {"|xZ", 0, "Z"},
      {"a|x", 0, "a"},
      {"|# 5", 0, " 5"},
      {"a|#", 0, "a"},
      {"a|", 0, "a|"},
      {"a|rb", escCrLf, "a\r\nb"},
      {"a|nb", escCrLf, "a\r\nb"},
      {"a|rb", 0, "a\rb"},
      {"|||n", 0, "|\n"},
      {"|\xBB", 0, "|\xBB"},
  };
  for (const Row& r : rows) {
    string t = r.in;
    TxtUnescape(t, 0, -1, r.flags, '|');
    EXPECT_EQ(t, r.want) << r.in;
  }
}

TEST(StrutScan, UnescapeRegionOnly) {
  struct Row { const char* in; int32_t start, count; const char* want; };
  const Row rows[] = {
      {"|n|n", 2, -1, "|n\n"},
      {"|n|n", 0, 2, "\n|n"},
      {"a|nb", 0, 2, "a|nb"},  // the escape byte ends the region
      {"|x41", 0, 3, "\x04" "1"},
      {"|n", 5, -1, "|n"},
  };
  for (const Row& r : rows) {
    string t = r.in;
    TxtUnescape(t, r.start, r.count, 0, '|');
    EXPECT_EQ(t, r.want) << r.in << " " << r.start << "," << r.count;
  }
}

TEST(StrutScan, ShortenPathTable) {
  struct Row { const char* path; int32_t max, mode; const char* want; int32_t removed; };
  const char* p = "C:\\aaaa\\bbbb\\cccc\\dddd\\file.txt";
  const Row rows[] = {
      {p, 31, 0, p, -1},
      {p, 29, 0, "C:\\...\\cccc\\dddd\\file.txt", 2},
      {p, 29, 1, "C:\\aaaa\\bbbb\\...\\file.txt", 2},
      {p, 24, 0, "C:\\...\\dddd\\file.txt", 3},
      {p, 24, 1, "C:\\aaaa\\...\\file.txt", 3},
      {p, 19, 0, "C:\\...\\file.txt", 4},
      {p, 5, 1, "C:\\...\\file.txt", 4},
      {"a/b/c/d/e/f", 3, 0, "a/b/c/d/e/f", 0},
      {"C:\\file.txt", 3, 0, "C:\\file.txt", 0},
      {"C:\\a\\f.txt", 5, 0, "C:\\...\\f.txt", 1},  // longer than before
      {"C:\\a\\b\\", 5, 0, "C:\\...\\", 2},         // trailing backslash: empty last part
  };
  for (const Row& r : rows) {
    string t = r.path;
    EXPECT_EQ(TxtShortenPath(t, r.max, r.mode), r.removed) << r.path << " " << r.max;
    EXPECT_EQ(t, r.want) << r.path << " " << r.max;
  }
}
}  // namespace
