// The previous log read from its text: the mode table, the older log form
// (QV10), the variables taken from the header, the Obsoletes list, and logs
// that are binary garbage or cut short.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Previous.h"

namespace {

const std::string J = "\xC3\xB7\xC3\xB7";

struct Previous : ::testing::Test {
  TSetupContext ctx;
  TPreviousInstall prev;
  void SetUp() override { ctx.suffix = "^EN"; }
};

TEST(UpdateMode, Table) {
  struct Row {
    const char* text;
    int32_t value;
  } rows[] = {{"NONE", 1},  {"REPLACE", 2}, {"APPEND", 3},     {"ABORT", 4}, {"replace", 2},
              {"REP", 2},   {"app", 3},     {"Abo", 4},        {"N", 1},     {"A", 3},
              {"", 0},      {"XYZ", 0},     {"REPLACEMENT", 2}, {"UPDATE", 0}};
  for (const Row& r : rows) EXPECT_EQ(r.value, UpdateModeValue(r.text)) << r.text;
}

TEST_F(Previous, OldLogFormIsConverted) {
  std::string log = "Signature=QV10\r\nProduct=Old\r\n\r\n[UNINSTALL]\r\nFiles=\r\n"
                    "\"Name=C:\\a\"Time=x\r\n\"Name=C:\\b\"Time=y\"Data=1\r\n"
                    "Registers=\r\n\"Key=HKEY_CURRENT_USER\\S\"Name=v\"Type=TEXT\r\n"
                    "Links=\r\n\"Name=C:\\l.lnk\"Link=C:\\a\r\n";
  EXPECT_TRUE(TakePreviousLog(ctx, prev, log));
  EXPECT_EQ("QV10C", GetVariable(ctx, "@OLDINSTSIGN"));
  EXPECT_EQ("\r\n\"Name=C:\\a" + J + "Time=x\r\n\"Name=C:\\b" + J + "Time=y" + J + "Data=1",
            TxtReadKey(prev.log, "UNINSTALL", "Files", fmtRaw));
  EXPECT_EQ("\r\n\"Key=HKEY_CURRENT_USER\\S" + J + "Name=v" + J + "Type=TEXT",
            TxtReadKey(prev.log, "UNINSTALL", "Registers", fmtRaw));
  EXPECT_EQ("\r\n\"Name=C:\\l.lnk" + J + "Link=C:\\a",
            TxtReadKey(prev.log, "UNINSTALL", "Links", fmtRaw));
  EXPECT_EQ("Old", GetVariable(ctx, "@OLDPRD"));

  std::string record = "Name=C:\\a\"Time=x";
  ConvertOldLog(record);
  EXPECT_EQ("Name=C:\\a" + J + "Time=x", record);
}

TEST_F(Previous, HeaderValuesAndKeyFlags) {
  SetVariable(ctx, "@UNINSTKEY", "MyKey");
  std::string log = "Signature=QV10C\r\nLanguage=^EN\r\nProduct=My Product\r\nProductId=P1\r\n"
                    "Date=12/31/00\r\nTime=5:33:24 PM\r\nPath=C:\\Apps\\My\r\nStart=My Group\r\n"
                    "Groups=BASE;EXTRA\r\nUninstall=mykey\r\n";
  EXPECT_TRUE(TakePreviousLog(ctx, prev, log));
  EXPECT_EQ(log, prev.log);  // other signatures are taken as they are
  const char* const expected[][2] = {
      {"@OLDINSTSIGN", "QV10C"}, {"@OLDTGT", "C:\\Apps\\My"}, {"@OLDSTART", "My Group"},
      {"@OLDTIME", "5:33:24 PM"}, {"@OLDDATE", "12/31/00"}, {"@OLDPRDID", "P1"},
      {"@OLDGROUPS", "BASE;EXTRA"}, {"@OLDUNINSTKEY", "mykey"}, {"@OLDPRD", "My Product"}};
  for (const auto& e : expected) EXPECT_EQ(e[1], GetVariable(ctx, e[0])) << e[0];
  EXPECT_EQ("BASE;EXTRA", prev.groups);
  EXPECT_TRUE(prev.hasOldKey);
  EXPECT_TRUE(prev.sameKey);

  // A later reading replaces everything, also with an empty log.
  EXPECT_FALSE(TakePreviousLog(ctx, prev, ""));
  EXPECT_EQ("", GetVariable(ctx, "@OLDPRD"));
  EXPECT_EQ("", prev.groups);
  EXPECT_FALSE(prev.hasOldKey);
  EXPECT_FALSE(prev.sameKey);
}

TEST_F(Previous, GarbageAndTruncatedLogs) {
  std::mt19937 rng(7);
  std::string good = "Signature=QV10\r\nProduct=P\r\nPath=C:\\x\r\n\r\n[UNINSTALL]\r\n"
                     "Files=\r\n\"Name=C:\\a\"Time=x\r\n";
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    TPreviousInstall p;
    EXPECT_EQ(cut > 0, TakePreviousLog(ctx, p, good.substr(0, cut)));
  }
  for (int i = 0; i < 200; ++i) {
    std::string bytes(1 + rng() % 3000, '\0');
    for (char& c : bytes) c = (char)(rng() % 256);
    if (i % 2) bytes = "Signature=QV10\r\n" + bytes;
    TPreviousInstall p;
    EXPECT_TRUE(TakePreviousLog(ctx, p, bytes));
  }
}

TEST_F(Previous, ObsoletesListPutsOwnKeyFirst) {
  const std::string other = "Key=Other" + J + "Mode=ABORT";
  const std::string own = "Key=MyKey" + J + "Mode=APPEND";
  SetupUseScript(ctx, "[GLOBAL]\r\nObsoletes=\r\n\"" + other + "\r\n");
  EXPECT_EQ(other, ObsoletesList(ctx));
  SetVariable(ctx, "@UNINSTKEY", "MyKey");
  EXPECT_EQ(own + "\xC2\xA7" + other, ObsoletesList(ctx));
  SetupUseScript(ctx, "[GLOBAL]\r\nObsoletes=\r\n\"" + other + "\r\n\"" + own + "\r\n");
  SetVariable(ctx, "@UNINSTKEY", "MyKey");
  EXPECT_EQ(other + "\xC2\xA7" + own, ObsoletesList(ctx));  // an equal item stays where it is
}

}  // namespace
