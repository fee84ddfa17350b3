// Variables and the expansion of «NAME» references, including bad input that
// must neither loop nor exhaust the stack.
#include <gtest/gtest.h>

#include <string>

#include "Script.h"

namespace {

const std::string O = "\xC2\xAB";  // opens a reference
const std::string C = "\xC2\xBB";  // closes it

std::string Ref(const std::string& name) { return O + name + C; }

struct Vars : ::testing::Test {
  TSetupContext ctx;
  void SetUp() override { ctx.suffix = "^EN"; }
  void Define(const std::string& name, const std::string& value) { SetVariable(ctx, name, value); }
};

TEST_F(Vars, ExpansionCases) {
  Define("@PF", "C:\\Program Files");
  Define("B", "A");
  Define("A", "1");
  Define("X", "x" + Ref("X") + "y");
  Define("D", Ref("D") + Ref("D"));
  Define("E", "a" + O + C + "b");
  struct Row {
    std::string text;
    std::string expected;
  } rows[] = {
      {Ref("@PF") + "\\Games", "C:\\Program Files\\Games"},
      {Ref("X"), "x#Error(X)y"},
      {Ref("D"), "#Error(D)#Error(D)"},
      {O + Ref("B") + C, "1"},
      {"a" + Ref("Z") + "b", "ab"},
      {"a" + O + C + "b", "ab"},
      {Ref("E"), "ab"},
      {Ref("a") + Ref("b"), "1A"},
      {O + "open only", O + "open only"},
      {"close" + C + " only", "close" + C + " only"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ExpandText(ctx, row.text), row.expected) << row.text;
}

TEST_F(Vars, CycleThroughOthersIsReportedAtItsName) {
  Define("P", "<" + Ref("Q") + ">");
  Define("Q", "[" + Ref("p") + "]");
  EXPECT_EQ(ExpandText(ctx, Ref("P")), "<[#Error(p)]>");
  // The same name may appear again once its expansion has ended.
  EXPECT_EQ(ExpandText(ctx, Ref("Q") + Ref("Q")), "[<#Error(Q)>][<#Error(Q)>]");
}

TEST_F(Vars, ExpandInPlace) {
  Define("N", "v");
  std::string text = "1" + Ref("N") + "2";
  ExpandInPlace(ctx, text);
  EXPECT_EQ(text, "1v2");
}

TEST_F(Vars, DefaultSectionAndLanguageVariant) {
  SetupUseScript(
      ctx, "[DEFAULT]\r\nONLYDEF=from default\r\nV=default v\r\n[VARIABLES]\r\nNAME^IT=italiano\r\n");
  ctx.suffix = "^IT";
  EXPECT_EQ(GetVariable(ctx, "ONLYDEF"), "from default");
  EXPECT_EQ(GetVariable(ctx, "NAME"), "italiano");
  SetVariable(ctx, "V", "own");
  EXPECT_EQ(GetVariable(ctx, "V"), "own");
  SetVariable(ctx, "V", "");
  EXPECT_EQ(GetVariable(ctx, "V"), "default v") << "removing the key shows [DEFAULT] again";
}

TEST_F(Vars, SetReplacesTheValueBesideTheScript) {
  SetupUseScript(ctx, "[GLOBAL]\r\nInfoVersion=QV10C\r\n");
  SetVariableInt(ctx, "@SETUPRESULT", -3);
  SetVariable(ctx, "@T", "C:\\a");
  SetVariable(ctx, "@T", "C:\\b");
  EXPECT_EQ(GetVariable(ctx, "@SETUPRESULT"), "-3");
  EXPECT_EQ(GetVariable(ctx, "@t"), "C:\\b");
  EXPECT_EQ(ctx.script, "[GLOBAL]\r\nInfoVersion=QV10C\r\n") << "the script text stays as taken";
}

TEST_F(Vars, EmptyNameIsNoVariable) {
  Define("A", "1");
  EXPECT_EQ(GetVariable(ctx, ""), "") << "not the whole section";
  const std::string before = ctx.script;
  SetVariable(ctx, "", "x");
  EXPECT_EQ(ctx.script, before) << "the section is not replaced";
}

TEST_F(Vars, ValueIsOneLine) {
  SetVariable(ctx, "M", "first\r\nB=2\r\n\"more");
  EXPECT_EQ(GetVariable(ctx, "M"), "first");
  EXPECT_EQ(GetVariable(ctx, "B"), "") << "a value cannot plant other keys";
}

TEST_F(Vars, ValueIsTrimmedAndUnescapedOnRead) {
  SetVariable(ctx, "A", "  a|tb  ");
  EXPECT_EQ(GetVariable(ctx, "A"), "a\tb");
}

// ---- bad input ----------------------------------------------------------------------

TEST_F(Vars, ScriptWithoutLineEnds) {
  SetupUseScript(ctx, "[VARIABLES]A=1[GLOBAL]InfoVersion=QV10C" + std::string(100000, 'x'));
  EXPECT_EQ(GetVariable(ctx, "A"), "");
  EXPECT_FALSE(ScriptVersionOk(ctx));
  EXPECT_EQ(ExpandText(ctx, "a" + Ref("A") + "b"), "ab");
  SetVariable(ctx, "N", "v");
  EXPECT_EQ(GetVariable(ctx, "N"), "v");
}

TEST_F(Vars, ReferenceNestedTenThousandDeep) {
  const int depth = 10000;
  std::string nested;
  for (int i = 0; i < depth; ++i) nested += kTxtRefOpen;
  nested += "X";
  for (int i = 0; i < depth; ++i) nested += kTxtRefClose;
  Define("X", "X");
  EXPECT_EQ(ExpandText(ctx, nested), "X");
  Define("X", "");
  EXPECT_EQ(ExpandText(ctx, "a" + nested + "b"), "ab");
}

TEST_F(Vars, ChainOfThousandNames) {
  const int n = 1000;
  for (int i = 0; i < n; ++i)
    Define("V" + std::to_string(i), i + 1 < n ? Ref("V" + std::to_string(i + 1)) : "end");
  EXPECT_EQ(ExpandText(ctx, Ref("V0")), "end");
  Define("V" + std::to_string(n - 1), Ref("V0"));
  EXPECT_EQ(ExpandText(ctx, Ref("V0")), "#Error(V0)");
  EXPECT_EQ(ExpandText(ctx, Ref("V500")), "#Error(V500)");
}

TEST_F(Vars, MegabyteValue) {
  const std::string big(1 << 20, 'a');
  Define("BIG", big);
  EXPECT_EQ(GetVariable(ctx, "BIG"), big);
  EXPECT_EQ(ExpandText(ctx, "<" + Ref("BIG") + ">"), "<" + big + ">");
  Define("TWICE", Ref("BIG") + Ref("BIG"));
  EXPECT_EQ(ExpandText(ctx, Ref("TWICE")).size(), 2u * big.size());
}

TEST_F(Vars, MultiplyingReferencesStopAtTheLimits) {
  // L0 doubles 40 times: far more than the lookup limit allows.
  for (int i = 0; i < 40; ++i) {
    const std::string next = Ref("L" + std::to_string(i + 1));
    Define("L" + std::to_string(i), next + next);
  }
  Define("L40", "x");
  const std::string out = ExpandText(ctx, Ref("L0"));
  EXPECT_NE(out.find("#Error(L"), std::string::npos);
  EXPECT_EQ(out.find(kTxtRefOpen), std::string::npos);
  EXPECT_LT(out.size(), (size_t)kExpandMaxLookups * 16);
  // A fresh expansion starts with fresh limits.
  EXPECT_EQ(ExpandText(ctx, Ref("L39")), "xx");
}

TEST_F(Vars, ReferencesInFrontOfALongTextLeaveItWhole) {
  // As many references as the lookup limit allows, in front of 4 MB: each one
  // replaced in place would move the 4 MB behind it again.
  const std::string tail(4 << 20, 't');
  struct Row {
    std::string value, each;
  } rows[] = {
      {"1", "1"},
      {"1" + C, "1" + C},  // a close marker of the value pairs with nothing in front
      {Ref("B"), "b"},     // a value that is expanded itself
  };
  Define("B", "b");
  for (const Row& row : rows) {
    Define("A", row.value);
    const int32_t n = row.value == Ref("B") ? kExpandMaxLookups / 2 : kExpandMaxLookups;
    std::string text, expected;
    for (int32_t i = 0; i < n; ++i) {
      text += Ref("A");
      expected += row.each;
    }
    EXPECT_TRUE(ExpandText(ctx, text + tail) == expected + tail) << row.value;
  }
}

}  // namespace
