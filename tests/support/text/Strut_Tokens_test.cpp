// Token lists: get, find, add, enumerate, sort and split.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Strut.h"

namespace {
using std::string;

struct GetRow {
  const char* list;
  const char* delim;
  int32_t index;
  uint32_t flags;
  const char* item;
  int32_t count;
  const char* after;
};

TEST(StrutTokens, GetTable) {
  const GetRow rows[] = {
      {"a;b;c", ";", 0, 0, "a", 3, "a;b;c"},
      {"a;b;c", ";", 3, 0, "", 3, "a;b;c"},
      {"a;b;c", ";", -1, 0, "", 3, "a;b;c"},
      {"a;b;c", ";", 0, tknFromEnd, "c", 3, "a;b;c"},
      {"a;b;c", ";", 2, tknFromEnd, "a", 3, "a;b;c"},
      {"a;b;c", ";", 9, tknClamp, "c", 3, "a;b;c"},
      {"a;b;c", ";", -5, tknClamp, "a", 3, "a;b;c"},
      {"a;b;c", ";", 1, tknDelete, "b", 2, "a;c"},
      {"a;b;c", ";", 2, tknDelete, "c", 2, "a;b"},
      {"a;b;c", ";", 0, tknDelete, "a", 2, "b;c"},
      {"a;b;c", ";", 0, tknDelete | tknFromEnd, "c", 2, "a;b"},
      {"a;b;c", ";", 9, tknDelete | tknClamp, "c", 2, "a;b"},
      {"a;b;c", ";", 5, tknDelete, "", 3, "a;b;c"},
      {"", ";", 0, 0, "", 1, ""},
      {"", ";", 0, tknDelete, "", 0, ""},
      {"x", ";", 0, tknDelete, "x", 0, ""},
      {"a;;b", ";", 1, 0, "", 3, "a;;b"},
      {"a;;b", ";", 1, tknDelete, "", 2, "a;b"},
      {"a;b;", ";", 2, tknDelete, "", 2, "a;b"},
      {";a", ";", 0, tknDelete, "", 1, "a"},
      {"aXbxc", "x", 0, 0, "aXb", 2, "aXbxc"},  // splitting is case-sensitive
      {"aXbxc", "x", 1, 0, "c", 2, "aXbxc"},
      {"a<>b<>c", "<>", 1, 0, "b", 3, "a<>b<>c"},
      {"a<>b<>c", "<>", 2, tknDelete, "c", 2, "a<>b"},
      {"a<>b<>c", "<>", 0, tknDelete, "a", 2, "b<>c"},
      {"aaaa", "aa", 1, 0, "", 3, "aaaa"},  // non-overlapping, left to right
      {"aaaaa", "aa", 2, 0, "a", 3, "aaaaa"},
      {"aaaaa", "aa", 2, tknDelete, "a", 2, "aa"},
      {"one\xA7two", "\xA7", 1, 0, "two", 2, "one\xA7two"},
      {"C:\\dir\\file", "\\", 0, tknFromEnd, "file", 3, "C:\\dir\\file"},
  };
  for (const GetRow& r : rows) {
    string list = r.list, item = "junk";
    EXPECT_EQ(TxtGetTkn(list, item, r.delim, r.index, r.flags), r.count)
        << "'" << r.list << "' " << r.index << " " << r.flags;
    EXPECT_EQ(item, r.item) << "'" << r.list << "' " << r.index << " " << r.flags;
    EXPECT_EQ(list, r.after) << "'" << r.list << "' " << r.index << " " << r.flags;
  }
}

TEST(StrutTokens, GetOnConstantListNeverDeletes) {
  const string list = "a;b;c";
  string item;
  EXPECT_EQ(TxtGetTkn(list, item, ";", 1, tknDelete), 3);
  EXPECT_EQ(item, "b");
  EXPECT_EQ(list, "a;b;c");
}

// Taking every item off a long list, one call each, from the front, the back
// or the middle, gives the items a plain vector model gives, and leaves the
// empty list. Items of different lengths (some empty) put the delimiters at
// every position of the eight-byte words that one-byte delimiters are counted in.
TEST(StrutTokens, DrainLongListMatchesModel) {
  for (const string delim : {";", "<>"}) {
    std::vector<string> model;
    string full;
    for (int i = 0; i < 600; ++i) {
      model.push_back(i % 13 == 4 ? string() : string((size_t)(i % 9), 'a' + i % 26) + std::to_string(i));
      full += (i ? delim : "") + model.back();
    }
    for (int mode = 0; mode < 3; ++mode) {
      std::vector<string> left = model;
      string list = full, item;
      while (!left.empty()) {
        int32_t n = (int32_t)left.size();
        int32_t index = mode == 2 ? n / 3 : 0;
        uint32_t flags = mode == 1 ? (uint32_t)(tknDelete | tknFromEnd) : (uint32_t)tknDelete;
        int32_t at = mode == 1 ? n - 1 : index;
        ASSERT_EQ(TxtCountTkns(list, delim), n);
        ASSERT_EQ(TxtGetTkn(list, item, delim, index, flags), n - 1) << delim << " " << mode;
        ASSERT_EQ(item, left[(size_t)at]) << delim << " " << mode << " " << n;
        left.erase(left.begin() + at);
      }
      EXPECT_EQ(list, "") << delim << " " << mode;
    }
  }
}

TEST(StrutTokens, FindTable) {
  struct Row { const char* list; const char* text; uint32_t flags; int32_t want; };
  const Row rows[] = {
      {"a;b;c", "b", 0, 1},
      {"a;b;c", "d", 0, -1},
      {"a;;b", "", 0, -1},
      {";a", "", TknCmp(cmpPrefix), -1},
      {"x;Abc", "ABC", 0, 1},
      {"x;Abc", "ABC", TknCmp(cmpCase), -1},
      {"x; def ", "def", TknCmp(cmpTrim), 1},
      {"x;def", "de", TknCmp(cmpStartsWith), 1},
      {"x;d", "def", TknCmp(cmpPrefix), 1},
      {"x;def", "d", TknCmp(cmpPrefix), -1},
      {" ;x", "a", TknCmp(cmpPrefix | cmpTrim), -1},
      {"a;b;a", "a", 0, 0},
      {"a;B", "b", tknAppend, 1},  // token flags in the low word do not matter
      {"a<>b<>c", "c", 0, 2},
  };
  for (const Row& r : rows) {
    string delim = string(r.list).find("<>") != string::npos ? "<>" : ";";
    EXPECT_EQ(TxtFindTkn(r.list, r.text, delim, r.flags), r.want) << r.list << " / " << r.text;
  }
}

TEST(StrutTokens, AddTable) {
  struct Row { const char* list; const char* text; uint32_t flags; const char* after; bool was; };
  const Row rows[] = {
      {"a;b", "c", 0, "c;a;b", false},
      {"a;b", "c", tknAppend, "a;b;c", false},
      {"a;b", "a", 0, "a;b", true},
      {"a;b", "b", tknMove, "b;a", true},
      {"a;b", "a", tknMove | tknAppend, "b;a", true},
      {"a;b", "a", tknRemove, "b", true},
      {"a;b;a", "a", tknRemove, "b;a", true},
      {"a;b", "c", tknRemove, "a;b", false},
      {"a", "a", tknRemove, "", true},
      {"b", "b", tknMove, "b", true},
      {"", "x", 0, "x", false},
      {"", "x", tknAppend, "x", false},
      {"a;B", "b", 0, "a;B", true},
      {"a;B", "b", TknCmp(cmpCase), "b;a;B", false},
      {"a;B", "b", tknRemove, "a", true},
  };
  for (const Row& r : rows) {
    string list = r.list;
    EXPECT_EQ(TxtAddTkn(list, r.text, ";", r.flags), r.was) << r.list << " + " << r.text;
    EXPECT_EQ(list, r.after) << r.list << " + " << r.text;
  }
}

TEST(StrutTokens, SetAddsOrRemoves) {
  string list = "a;b";
  EXPECT_FALSE(TxtSetTkn(list, "c", ";", true, tknAppend | tknRemove));
  EXPECT_EQ(list, "a;b;c");
  EXPECT_TRUE(TxtSetTkn(list, "a", ";", false, 0));
  EXPECT_EQ(list, "b;c");
  EXPECT_FALSE(TxtSetTkn(list, "a", ";", false, 0));
  EXPECT_EQ(list, "b;c");
}

using Seen = std::vector<std::pair<string, int32_t>>;

struct Collector {
  Seen seen;
  int stopAfter = -1;
  static bool Take(const string& item, int32_t index, void* context) {
    Collector* c = static_cast<Collector*>(context);
    c->seen.emplace_back(item, index);
    return c->stopAfter < 0 || (int)c->seen.size() < c->stopAfter;
  }
};

TEST(StrutTokens, EnumerateTable) {
  struct Row { const char* list; const char* delim; uint32_t flags; int stopAfter; Seen want; };
  const Row rows[] = {
      {"a;;b", ";", 0, -1, {{"a", 0}, {"b", 2}}},
      {"a;;b", ";", tknKeepEmpty, -1, {{"a", 0}, {"", 1}, {"b", 2}}},
      {"a;;b", ";", tknFromEnd, -1, {{"b", 2}, {"a", 0}}},
      {"a;;b", ";", tknFromEnd | tknKeepEmpty, -1, {{"b", 2}, {"", 1}, {"a", 0}}},
      {"a;b;c", ";", 0, 1, {{"a", 0}}},
      {"a;b;c", ";", tknFromEnd, 2, {{"c", 2}, {"b", 1}}},
      {"", ";", 0, -1, {}},
      {"", ";", tknKeepEmpty, -1, {{"", 0}}},
      {"aaaaa", "aa", tknFromEnd, -1, {{"a", 2}}},
  };
  for (const Row& r : rows) {
    Collector c;
    c.stopAfter = r.stopAfter;
    TxtEnumTkns(r.list, r.delim, r.flags, [&](const string& item, int32_t index) {
      return Collector::Take(item, index, &c);
    });
    EXPECT_EQ(c.seen, r.want) << r.list << " " << r.flags;
  }
  TxtEnumTkns("a;b", ";", 0, nullptr);  // no callback: nothing happens
}

TEST(StrutTokens, AddManyFromOtherList) {
  TTxtAddTkns add;
  add.list = "a;b";
  add.source = "c\xB0\xB0" "a\xB0" "d";
  add.sourceDelim = "\xB0";
  add.flags = tknAppend;
  EXPECT_EQ(TxtAddTkns(add), "a;b;c;d");
  add.flags = 0;
  EXPECT_EQ(TxtAddTkns(add), "d;c;a;b");
  string list = "x";
  list = TxtAddTkns({list, "y;z", ";", ";", tknAppend});  // the list itself takes the result
  EXPECT_EQ(list, "x;y;z");
  EXPECT_EQ(TxtAddTkns({"", "", ";", ";", tknAppend}), "");
  EXPECT_EQ(TxtAddTkns({"a", "b;a", "<>", ";", tknAppend}), "a<>b");  // the list's own delimiter
}

TEST(StrutTokens, TrimmedItemsTable) {
  struct Row { const char* list; const char* delim; std::vector<string> want; };
  const Row rows[] = {
      {"a; b ;;  c", ";", {"a", "b", "c"}},
      {" x , y,", ",", {"x", "y"}},
      {"", ";", {}},
      {"  ;  ", ";", {}},
      {"a\tb ; c", ";", {"a\tb", "c"}},  // only blanks are trimmed
      {"one", ",", {"one"}},
  };
  for (const Row& r : rows) EXPECT_EQ(TxtTrimmedTkns(r.list, r.delim), r.want) << r.list;
}

TEST(StrutTokens, SortTable) {
  struct Row { const char* list; const char* delim; uint32_t flags; const char* want; };
  const Row rows[] = {
      {"c;a;b", ";", 0, "a;b;c"},
      {"c;a;b", ";", tknDescending, "c;b;a"},
      {"b;B;a;A", ";", 0, "a;A;b;B"},
      {"b;B;a;A", ";", TknCmp(cmpCase), "A;B;a;b"},
      {"10;9;100", ";", 0, "10;100;9"},
      {"b;;a", ";", 0, "a;;b"},  // the empty item stays where it is
      {";b;a", ";", 0, ";a;b"},
      {"c<>a<>b", "<>", 0, "a<>b<>c"},
      {"", ";", 0, ""},
      {"z", ";", 0, "z"},
  };
  for (const Row& r : rows) {
    string list = r.list;
    TxtSortTkns(list, r.delim, r.flags);
    EXPECT_EQ(list, r.want) << r.list << " " << r.flags;
  }
}

TEST(StrutTokens, SplitSpans) {
  struct Row { const char* list; const char* delim; std::vector<int32_t> pairs; };
  const Row rows[] = {
      {"a;bc", ";", {0, 1, 2, 2}},
      {"aaaa", "aa", {0, 0, 2, 0, 4, 0}},
      {"", ";", {0, 0}},
      {"a;", ";", {0, 1, 2, 0}},
  };
  for (const Row& r : rows) {
    std::vector<int32_t> got = {99};  // cleared first
    int32_t n = TxtSplitTkns(r.list, r.delim, got);
    EXPECT_EQ(n, (int32_t)r.pairs.size() / 2) << r.list;
    EXPECT_EQ(got, r.pairs) << r.list;
    EXPECT_EQ(TxtCountTkns(r.list, r.delim), n) << r.list;
  }
}
}  // namespace
