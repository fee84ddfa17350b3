// The setup library's two callbacks on a setup context: reading and setting
// variables and package entries, with the size rules, and the bad calls a
// library may make (no name, no buffer, no size, a size beyond the data).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Package.h"
#include "Library.h"

namespace {

struct Callbacks : ::testing::Test {
  TSetupContext ctx;
  void SetUp() override {
    ctx.suffix = "^EN";
    SetCallbackContext(&ctx);
  }
  void TearDown() override { SetCallbackContext(nullptr); }
  void AddEntry(const std::string& name, const std::string& bytes) {
    PackagePut(ctx.package, name, bytes);
  }
  std::string Entry(const std::string& name) {
    std::string bytes;
    return PackageRead(ctx.package, name, bytes) == readOk ? bytes : "<none>";
  }
};

TEST_F(Callbacks, GetSizesAndCopies) {
  SetVariable(ctx, "@A", "hello");
  AddEntry("[0000]", std::string("ab\0cd", 5));
  struct Row {
    const char* name;
    uint32_t flags;
    bool buffer;
    uint32_t size;
    uint32_t expectedSize;
    std::string expectedBytes;
  } rows[] = {
      {"@A", 0, false, 0, 6, ""},                                  // count with the zero
      {"@A", 0, true, 100, 6, std::string("hello\0", 6)},          // size beyond the data
      {"@A", 0, true, 3, 3, "hel"},                                // cut to the size
      {"@EMPTY", 0, false, 77, 0, ""},                             // empty variable: 0
      {"@EMPTY", 0, true, 10, 0, ""},
      {"[0000]", valPackageEntry, false, 0, 5, ""},
      {"[0000]", valPackageEntry, true, 1000, 5, std::string("ab\0cd", 5)},
      {"[0000]", valPackageEntry, true, 2, 2, "ab"},
      {"[MISSING]", valPackageEntry, true, 10, 0, ""},
      {nullptr, 0, true, 10, 0, ""},                               // no name: size 0
      {nullptr, valPackageEntry, false, 10, 0, ""},
  };
  for (const Row& r : rows) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    uint32_t size = r.size;
    GetValueCallback(r.name, r.buffer ? buf : nullptr, &size, r.flags);
    EXPECT_EQ(r.expectedSize, size) << (r.name ? r.name : "null");
    if (r.buffer) {
      EXPECT_EQ(r.expectedBytes, std::string(buf, size)) << (r.name ? r.name : "null");
      EXPECT_EQ('#', buf[size]) << "nothing written past the count";
    }
  }
  // No size address: nothing happens.
  char buf[4] = {'#', '#', '#', '#'};
  GetValueCallback("@A", buf, nullptr, 0);
  EXPECT_EQ('#', buf[0]);
}

TEST_F(Callbacks, SetVariablesAndEntries) {
  uint32_t size = 99;
  SetValueCallback("@B", "value", &size, 0);
  EXPECT_EQ("value", GetVariable(ctx, "@B"));
  EXPECT_EQ(6u, size);
  size = 99;
  SetValueCallback("@B", "", &size, 0);
  EXPECT_EQ("", GetVariable(ctx, "@B"));
  EXPECT_EQ(0u, size);
  SetVariable(ctx, "@C", "x");
  size = 99;
  SetValueCallback("@C", nullptr, &size, 0);  // no data: the empty text
  EXPECT_EQ("", GetVariable(ctx, "@C"));
  EXPECT_EQ(0u, size);
  SetValueCallback("@D", "no size address", nullptr, 0);
  EXPECT_EQ("no size address", GetVariable(ctx, "@D"));

  // No name: nothing changes, the size stays.
  std::string before = ctx.script;
  size = 5;
  SetValueCallback(nullptr, "abc", &size, 0);
  SetValueCallback(nullptr, "abc", &size, valPackageEntry);
  EXPECT_EQ(before, ctx.script);
  EXPECT_EQ(5u, size);

  AddEntry("[0000]", "old data");
  AddEntry("[0001]", "next");
  size = 3;
  SetValueCallback("[0000]", "newer", &size, valPackageEntry);  // only the size bytes
  EXPECT_EQ("new", Entry("[0000]"));
  EXPECT_EQ(3u, size);
  EXPECT_EQ("next", Entry("[0001]"));
  size = 4;
  SetValueCallback("[0002]", "\0\1\2\3", &size, valPackageEntry);  // added
  EXPECT_EQ(std::string("\0\1\2\3", 4), Entry("[0002]"));
  EXPECT_EQ(4u, size);

  // Data taken from the package itself while it changes.
  const std::string* stored = PackageFind(ctx.package, "[0001]").bytes;
  ASSERT_TRUE(stored);
  size = (uint32_t)stored->size();
  SetValueCallback("[0001]", stored->data(), &size, valPackageEntry);
  EXPECT_EQ("next", Entry("[0001]"));

  // Refused: a count with no bytes behind it, a count no entry can hold.
  size = 10;
  SetValueCallback("[0001]", nullptr, &size, valPackageEntry);
  EXPECT_EQ(0u, size);
  EXPECT_EQ("next", Entry("[0001]"));
  size = 0x80000000u;
  SetValueCallback("[0001]", "x", &size, valPackageEntry);
  EXPECT_EQ(0u, size);
  EXPECT_EQ("next", Entry("[0001]"));
  // Zero bytes: the entry is gone.
  size = 0;
  SetValueCallback("[0001]", "x", &size, valPackageEntry);
  EXPECT_EQ(0u, size);
  EXPECT_EQ("<none>", Entry("[0001]"));
}

TEST_F(Callbacks, WithoutContextNothingHappens) {
  SetCallbackContext(nullptr);
  uint32_t size = 10;
  char buf[10] = {0};
  GetValueCallback("@A", buf, &size, 0);
  EXPECT_EQ(0u, size);
  size = 3;
  SetValueCallback("@A", "abc", &size, 0);
  EXPECT_EQ(3u, size);
}

}  // namespace
