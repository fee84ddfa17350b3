// The variable store moved ahead of the script's lists: every lookup answers
// as before, and [VARIABLES] then [DEFAULT] are the first sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Uinstall_Engine.h"

namespace {

struct Lookup {
  const char* section;
  const char* key;
};

const Lookup kLookups[] = {
    {"", "Top"},          {"GLOBAL", "Product"}, {"FILES", "List"},     {"FILES", "After"},
    {"VARIABLES", "@T"},  {"VARIABLES", "A"},    {"DEFAULT", "Text"},   {"DEFAULT", "Missing"},
    {"PAGE_INTR", "Text"}, {"LAST", "Key"},      {"VARIABLES", "Cont"},
};

std::vector<std::string> Answers(const TSetupContext& ctx) {
  std::vector<std::string> v;
  for (const Lookup& l : kLookups) {
    v.push_back(TxtReadKey(ctx.script, l.section, l.key, fmtRaw));
    v.push_back(ScriptText(ctx, l.section, l.key));
  }
  v.push_back(ExpandText(ctx, "\xAB@T\xBB|\xAB""A\xBB"));
  return v;
}

TEST(StoreFirst, LookupsAnswerAsBefore) {
  const char* scripts[] = {
      // The store behind a list, no [DEFAULT].
      "[GLOBAL]\r\nProduct=P\r\n[FILES]\r\nList=\r\n\"r1\r\n\"r2\r\nAfter=x\r\n\r\n"
      "[VARIABLES]\r\n@T=C:\\t\r\nA=1\r\nCont=a\r\n\"b\r\n[LAST]\r\nKey=k\r\n",
      // Keys before the first section, [DEFAULT] in the middle, the store last
      // without a closing line end, headers with blanks and other letter case.
      "Top=t\r\n[GLOBAL]\r\nProduct=P\r\n  [default]\r\nText=d\r\nText^IT=i\r\n[FILES]\r\nList=\r\n\"r\r\n"
      "[PAGE_INTR]\r\nText=intro\r\n [Variables]\r\n@T=C:\\x\r\nA=2",
      // Already in front.
      "[VARIABLES]\r\n@T=C:\\y\r\n[DEFAULT]\r\nText=d\r\n[FILES]\r\nList=\r\n\"r\r\n",
      // No sections at all, no store.
      "Top=only\r\n",
      "",
  };
  for (const char* s : scripts) {
    SCOPED_TRACE(s);
    TSetupContext ctx;
    ctx.suffix = "^EN";
    ctx.script = s;
    std::vector<std::string> before = Answers(ctx);
    PutVariableStoreFirst(ctx);
    EXPECT_EQ(Answers(ctx), before);
    TTxtKeyPos vars = TxtLocateKey(ctx.script, "VARIABLES", "", fmtText);
    TTxtKeyPos defs = TxtLocateKey(ctx.script, "DEFAULT", "", fmtText);
    TTxtKeyPos global = TxtLocateKey(ctx.script, "GLOBAL", "", fmtText);
    if (vars.blockStart >= 0) {
      ASSERT_GE(defs.blockStart, 0);
      EXPECT_LT(vars.blockStart, defs.blockStart);
      if (global.blockStart >= 0) {
        EXPECT_LT(defs.blockStart, global.blockStart);
      }
    }
    // Setting variables afterwards writes into the store in front.
    SetVariable(ctx, "@INSTITEM", "C:\\a.dat");
    EXPECT_EQ(GetVariable(ctx, "@INSTITEM"), "C:\\a.dat");
    TTxtKeyPos item = TxtLocateKey(ctx.script, "VARIABLES", "@INSTITEM", fmtText);
    TTxtKeyPos list = TxtLocateKey(ctx.script, "FILES", "List", fmtText);
    if (list.valueStart >= 0) {
      EXPECT_LT(item.valueStart, list.valueStart);
    }
    // A second move changes nothing.
    std::string once = ctx.script;
    PutVariableStoreFirst(ctx);
    EXPECT_EQ(ctx.script, once);
  }
}

}  // namespace
