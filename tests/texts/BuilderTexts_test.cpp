// The builder's warnings about texts: only for a text a listed page needs
// that the script does not give and that has no built-in text, each naming
// its page; none for the texts the programs carry.
#include <gtest/gtest.h>

#include <string>

#include "Check.h"

namespace {

std::string Warnings(const std::string& script) {
  TPkgScriptModel m = PkgReadModel(PkgSplitLines(script));
  TPkgScriptInput in;
  in.path = "p.ini";
  TPkgFindings f;
  PkgCheckTexts(m, in, f);
  std::string all;
  for (const TPkgFinding& x : f.list) all += x.where + ": " + x.text + "\n";
  return all;
}

const std::string kGroups =
    "[FILES_GROUPS]\r\nGroups=BASE;OPT\r\nTypes=FULL\r\nGRPS_FULL=BASE;?OPT\r\n";

TEST(BuilderTexts, NoWarningForTextsWithBuiltInOnes) {
  // Every page listed, no page, dialog or button text given: nothing to say.
  EXPECT_EQ(Warnings("[GLOBAL]\r\nProduct=Acme\r\nPages=INTR;READ;CPYR;USER;TYPS;CUST;FLDR;SHRT;INST;SEND\r\n"
                     "[PAGE_READ]\r\nTextMemo=r\r\n[PAGE_CPYR]\r\nTextMemo^DE=l\r\n"
                     "[USER_FIELDS]\r\nFields=NAME\r\n[DEFAULT]\r\nCPTN_NAME=Name\r\n" +
                     kGroups + "CPTN_FULL=Full\r\nCPTN_OPT=Option\r\n"),
            "");
}

TEST(BuilderTexts, EachMissingTextOfAListedPageNamesItsPage) {
  const std::string w = Warnings("[GLOBAL]\r\nPages=READ;CPYR;USER;TYPS;CUST\r\n"
                                 "[USER_FIELDS]\r\nFields=NAME;MAIL\r\nCPTN_NAME=Name\r\nCPTN_MAIL=\r\n" + kGroups);
  for (const char* expected :
       {"p.ini: line 1: no \"Product\" in [GLOBAL]", "p.ini: line 2: page READ shows an empty read-me box",
        "p.ini: line 2: page CPYR shows an empty licence",
        "p.ini: line 4: page USER: the user field MAIL has no caption",
        "p.ini: line 9: page TYPS: the setup type FULL has no caption",
        "p.ini: line 9: page CUST: the optional group OPT has no caption"})
    EXPECT_NE(w.find(expected), std::string::npos) << expected << "\nin\n" << w;
  EXPECT_EQ(w.find("field NAME"), std::string::npos) << w;
  EXPECT_EQ(w.find("group BASE"), std::string::npos) << w;  // not optional: on no page
}

TEST(BuilderTexts, PagesNotListedNeedNothingAndUnknownLanguagesAreNamed) {
  EXPECT_EQ(Warnings("[GLOBAL]\r\nProduct=Acme\r\nPages=INTR;INST\r\n" + kGroups), "");
  const std::string w = Warnings("[GLOBAL]\r\nProduct=Acme\r\nLanguages=EN;DE;SV\r\n");
  EXPECT_NE(w.find("\"Languages\": SV has no built-in texts"), std::string::npos) << w;
  EXPECT_EQ(w.find(": DE "), std::string::npos) << w;
}

}  // namespace
