// Script access: language variants, [DEFAULT] fall-backs, value forms, the
// command-line record and the version check.
#include "Script.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

struct Script : ::testing::Test {
  TSetupContext ctx;
  void Use(const std::string& script, const char* suffix = "^EN") {
    SetupUseScript(ctx, script);
    ctx.suffix = suffix;
  }
};

const std::string kPages = Lines({
    "[DEFAULT]",
    "BtnNext=Next >",
    "Text^IT=testo comune",
    "Title=Common",
    "[PAGE_INTR]",
    "Text=plain text",
    "BtnNext=",
    "Title^IT=Titolo",
    "[PAGE_READ]",
    "Text=read me",
    "Text^IT=",
});

struct Lookup {
  const char* suffix;
  const char* code;
  const char* key;
  const char* expected;
};

TEST_F(Script, LookupOrderOfVariantsAndDefaults) {
  const Lookup rows[] = {
      // A variant in [DEFAULT] wins over the plain key in the section itself.
      {"^IT", "INTR", "Text", "testo comune"},
      {"^EN", "INTR", "Text", "plain text"},
      // An empty value never hides a default.
      {"^EN", "INTR", "BtnNext", "Next >"},
      {"^IT", "READ", "Text", "testo comune"},
      // The variant in the section beats everything.
      {"^IT", "INTR", "Title", "Titolo"},
      {"^EN", "INTR", "Title", "Common"},
      {"^EN", "SEND", "Title", "Common"},
      {"^EN", "SEND", "Missing", ""},
  };
  for (const Lookup& row : rows) {
    Use(kPages, row.suffix);
    EXPECT_EQ(PageText(ctx, row.code, row.key), row.expected)
        << row.suffix << " " << row.code << "/" << row.key;
  }
}

TEST_F(Script, SectionAndKeyNamesIgnoreAsciiCase) {
  Use(Lines({"[Page_Intr]", "TEXT=x"}));
  EXPECT_EQ(PageText(ctx, "INTR", "Text"), "x");
}

TEST_F(Script, TextIsTrimmedAndUnescaped) {
  Use(Lines({"[G]", "a= a|nb ", "bars=x||y", "tab=|t", "q=|q"}));
  EXPECT_EQ(ScriptText(ctx, "G", "a"), "a\r\nb");
  EXPECT_EQ(ScriptText(ctx, "G", "bars"), "x|y");
  EXPECT_EQ(ScriptText(ctx, "G", "tab"), "\t");
  EXPECT_EQ(ScriptText(ctx, "G", "q"), "|q");
}

TEST_F(Script, ContinuedTextKeepsBreaksAndListJoinsItems) {
  Use(Lines({"[FILES]", "List=one", "\"two", "  \"three", "Next=x"}));
  EXPECT_EQ(ScriptText(ctx, "FILES", "List"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(ScriptList(ctx, "FILES", "List"), "one\xC2\xA7two\xC2\xA7three");
  EXPECT_EQ(ScriptText(ctx, "FILES", "Next"), "x");
}

TEST_F(Script, ListIsNeitherTrimmedNorUnescaped) {
  Use(Lines({"[L]", "List= a|n ", "\" b "}));
  EXPECT_EQ(ScriptList(ctx, "L", "List"), "a|n \xC2\xA7 b ") << "only the leading blanks go";
}

TEST_F(Script, IntegerConversion) {
  struct Row {
    const char* value;
    int32_t expected;
  } rows[] = {
      {"$200", 512}, {"abc", 340}, {"", 340},
      {"-12", -12},  {"  7", 7},   {"12ab", 340},
      {"$", 340},    {"$1F", 31},  {"$00FF8040", 0xFF8040},
  };
  for (const Row& row : rows) {
    Use(Lines({"[GLOBAL]", (std::string("FormWidth=") + row.value).c_str()}));
    EXPECT_EQ(ScriptInt(ctx, "GLOBAL", "FormWidth", 340), row.expected) << row.value;
  }
  Use(Lines({"[GLOBAL]"}));
  EXPECT_EQ(ScriptInt(ctx, "GLOBAL", "FormHeight", 286), 286);
}

TEST_F(Script, BooleanKeywords) {
  struct Row {
    const char* text;
    bool def;
    bool expected;
  } rows[] = {
      {"TRUE", false, true},  {"true", false, true}, {"1", false, true},
      {"False", true, false}, {"0", true, false},    {"yes", false, false},
      {"yes", true, true},    {"", true, true},      {"", false, false},
  };
  for (const Row& row : rows) EXPECT_EQ(ScriptBool(row.text, row.def), row.expected) << row.text;
  Use(Lines({"[BACKCLOTH]", "Enabled=TRUE"}));
  EXPECT_TRUE(ScriptBool(ScriptText(ctx, "BACKCLOTH", "Enabled"), false));
}

TEST_F(Script, RecordFields) {
  const std::string rec =
      "Groups=BASE\xC3\xB7\xC3\xB7Size=1024\xC3\xB7\xC3\xB7Name= a b \xC3\xB7\xC3\xB7"
      "Bad=12x";
  EXPECT_EQ(RecordText(rec, "Groups"), "BASE");
  EXPECT_EQ(RecordText(rec, "name"), " a b ") << "no trimming";
  EXPECT_EQ(RecordInt(rec, "Size", -1), 1024);
  EXPECT_EQ(RecordInt(rec, "Bad", -1), -1);
  EXPECT_EQ(RecordInt(rec, "Missing", 5), 5);
}

TEST_F(Script, PropertyAndGroupTexts) {
  Use(Lines({"[GLOBAL]", "VPS_Title=FNT=Arial", "[PAGE_FLDR]", "VPS_Image=ID=[IMAGE_3]",
             "[FILES_GROUPS]", "CPTN_BASE=Base files"}));
  EXPECT_EQ(PropText(ctx, "GLOBAL", "Title"), "FNT=Arial");
  EXPECT_EQ(PagePropText(ctx, "FLDR", "Image"), "ID=[IMAGE_3]");
  EXPECT_EQ(GroupText(ctx, "CPTN_BASE"), "Base files");
}

TEST_F(Script, VersionCheckWantsExactlyQV10C) {
  struct Row {
    std::string script;
    bool ok;
  } rows[] = {
      {Lines({"[GLOBAL]", "InfoVersion=QV10C"}), true},
      {Lines({"[GLOBAL]", "InfoVersion= QV10C "}), true},
      {Lines({"[GLOBAL]", "InfoVersion=QV10"}), false},
      {Lines({"[GLOBAL]", "InfoVersion=qv10c"}), false},
      {Lines({"[GLOBAL]", "InfoVersion=QV10CX"}), false},
      {Lines({"[GLOBAL]", "Pages=INTR"}), false},
      {"", false},
  };
  for (const Row& row : rows) {
    Use(row.script);
    EXPECT_EQ(ScriptVersionOk(ctx), row.ok) << row.script;
  }
}

TEST_F(Script, ScriptVariablesFromGlobal) {
  Use(Lines({"[GLOBAL]", "Pages=INTR;FLDR;SEND", "Product=Acme", "ProductId=A-1",
             "Uninstall=AcmeKey", "Uninstall text=Acme Tools"}));
  SetupSetScriptVariables(ctx);
  EXPECT_EQ(GetVariable(ctx, "@WIZARDPAGES"), "INTR;FLDR;SEND");
  EXPECT_EQ(GetVariable(ctx, "@PRODUCT"), "Acme");
  EXPECT_EQ(GetVariable(ctx, "@PRODUCTID"), "A-1");
  EXPECT_EQ(GetVariable(ctx, "@INSTSIGN"), "QV10C");
  EXPECT_EQ(GetVariable(ctx, "@UNINSTKEY"), "AcmeKey");
  EXPECT_EQ(GetVariable(ctx, "@UNINSTDSP"), "Acme Tools");
}

// ---- command line -----------------------------------------------------------------

TEST(SetupArguments, TestFlagOnlyAsFirstWordAndLanguageFromLng) {
  struct Row {
    const char* args;
    bool test;
    const char* suffix;
  } rows[] = {
      {"TEST=1 LNG=IT", true, "^IT"},  {"LNG=IT TEST=1", false, "^IT"},
      {"TEST=0 LNG=DE", false, "^DE"}, {"lng=fr", false, "^fr"},
      {"LNG=ITALIANO", false, "^IT"},
  };
  for (const Row& row : rows) {
    TSetupContext ctx;
    SetupReadArguments(ctx, row.args);
    SetupChooseLanguage(ctx);
    EXPECT_EQ(ctx.testFlag, row.test) << row.args;
    EXPECT_EQ(ctx.suffix, row.suffix) << row.args;
    EXPECT_EQ(ctx.languageName, "") << row.args;
  }
}

TEST(SetupArguments, SpacesBecomeFieldSeparators) {
  TSetupContext ctx;
  SetupReadArguments(ctx, "A=1 B=x  C=3");
  EXPECT_EQ(ctx.args,
            "A=1\xC3\xB7\xC3\xB7"
            "B=x\xC3\xB7\xC3\xB7\xC3\xB7\xC3\xB7"
            "C=3");
  EXPECT_EQ(RecordText(ctx.args, "B"), "x");
  EXPECT_EQ(RecordText(ctx.args, "C"), "3");
}

TEST(SetupArguments, LngGivesEmptyLanguageVariable) {
  TSetupContext ctx;
  SetupReadArguments(ctx, "LNG=IT");
  SetupChooseLanguage(ctx);
  SetupFillSystemVariables(ctx);
  EXPECT_EQ(GetVariable(ctx, "@LANGCODE"), "IT");
  EXPECT_EQ(GetVariable(ctx, "@LANGUAGE"), "");
}

// ---- folders remembered with the system variables -----------------------------------

TEST_F(Script, TargetAndProductFolders) {
  struct Row {
    const char* defaultPath;
    const char* defaultDir;
    const char* target;
    const char* product;
    const char* box;
  } rows[] = {
      {"", "Acme", "C:\\PF", "\\Acme", "C:\\PF\\Acme"},
      {"C:\\Games\\\\", "\\\\Acme\\", "C:\\Games", "\\Acme", "C:\\Games\\Acme"},
      {"C:\\Games\\ACME", "acme", "C:\\Games\\ACME", "\\acme", "C:\\Games\\ACME"},
      {"C:\\Games\\MyAcme", "Acme", "C:\\Games\\MyAcme", "\\Acme", "C:\\Games\\MyAcme\\Acme"},
      {"\xC2\xAB@PF\xC2\xBB\\Tools\\", "", "C:\\PF\\Tools", "\\", "C:\\PF\\Tools\\"},
      {"X:\\\xC2\xAB@PRODUCT\xC2\xBB", "\xC2\xAB@PRODUCT\xC2\xBB", "X:", "\\", "X:\\"},
  };
  for (const Row& row : rows) {
    Use(Lines({"[FILES]", (std::string("DefaultPath=") + row.defaultPath).c_str(),
               (std::string("DefaultDir=") + row.defaultDir).c_str(), "[MENU]",
               "DefaultDir=Acme Tools", "[VARIABLES]", "@PF=C:\\PF"}));
    SetupFillTargetFolders(ctx);
    EXPECT_EQ(GetVariable(ctx, "@T"), row.target) << row.defaultPath;
    EXPECT_EQ(ctx.productDir, row.product) << row.defaultDir;
    EXPECT_EQ(SetupInitialTarget(ctx), row.box) << row.defaultPath;
    EXPECT_EQ(ctx.startMenuDir, "Acme Tools");
  }
}

}  // namespace
