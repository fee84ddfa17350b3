// mkpackage test, its portable parts: the registry as Wine saves it, the
// comparison of two machine states with what it leaves out, the diagnostic
// log's item lines, and the JUnit report.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BuilderRun.h"
#include "Trial.h"

namespace {

// The text as it stands in the file, where a backslash inside a name or value is itself escaped.
// The value \x00ef followed by "ve" makes the reader stop after four hex digits, while \xe9 has
// just two before the closing quote. The Bytes value runs on over a line that ends in a backslash.
const char kSaved[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to REGISTRY\\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Quav\\\\Viewer] 1799031781\n"
    "#time=1dd9bf81c41a912\n"
    "@=\"default\"\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Viewer \\\"1\\\"\"\n"
    "\"Caf\\xe9\"=\"na\\x00efve\\t\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Where\"=str(2):\"%ProgramFiles%\\\\V\"\n"
    "\"Bytes\"=hex:01,02,\\\n"
    "  03\n"
    "\n"
    "[Software\\\\Quav\\\\Empty] 1799031781\n"
    "#time=1dd9bf81c41a912\n";

TEST(TrialRegistry, SavedKeysReadBackWithTheirValues) {
  TTrialState s;
  PkgReadSavedKey(kSaved, "HKEY_LOCAL_MACHINE", s.registry);
  // The lookups below need registry64, which is filled here from the same keys with their paths in
  // upper case. The values' names are part of the path, so they are raised too.
  for (const auto& v : s.registry) {
    std::string upper = v.first;
    for (char& c : upper) c = (char)toupper((unsigned char)c);
    s.registry64[upper] = v.second;
  }
  EXPECT_EQ(s.registry.count("HKEY_LOCAL_MACHINE\\Software\\Quav\\Viewer"), 1u);
  EXPECT_EQ(s.registry.count("HKEY_LOCAL_MACHINE\\Software\\Quav\\Empty"), 1u);
  // A value is stored under its key's path plus its name in brackets. The two hex lines come back
  // as one, without the backslash, the line break and the indent.
  EXPECT_EQ(s.registry["HKEY_LOCAL_MACHINE\\Software\\Quav\\Viewer\\[Bytes]"], "hex:01,02,03");
  // The empty name asks for the key's default value, saved as @. The dword 0000002a reads as
  // decimal 42, and the str(2) text keeps %ProgramFiles% unexpanded.
  const std::pair<const char*, const char*> values[] = {
      {"", "default"},          {"Path", "C:\\Program Files\\Viewer \"1\""}, {"Café", "na\xC3\xAFve\t"},
      {"Count", "42"},          {"Where", "%ProgramFiles%\\V"},
  };
  for (const auto& v : values) {
    // A fresh string in each pass, so a lookup that fails cannot match on the text of the one
    // before.
    std::string text;
    // Names compare as the registry compares them: case ignored.
    EXPECT_TRUE(PkgRegistryValue(s, true, "hkey_local_machine\\software\\quav\\VIEWER", v.first, text)) << v.first;
    EXPECT_EQ(text, v.second) << v.first;
  }
  std::string text;
  // The same value is found above with true; with false it must be missed, although registry holds
  // this very path.
  EXPECT_FALSE(PkgRegistryValue(s, false, "HKEY_LOCAL_MACHINE\\Software\\Quav\\Viewer", "Path", text));
  EXPECT_FALSE(PkgRegistryValue(s, true, "HKEY_LOCAL_MACHINE\\Software\\Quav\\Viewer", "Nothing", text));
}

TEST(TrialState, ChangesNameWhatWasLeftGoneOrChangedAndSkipTheChurn) {
  TTrialState before, after;
  // App itself is alike on both sides and so gives no line. The temp entries here and in the after
  // state differ, yet none may be reported.
  before.files = {{"C:\\App", "folder"}, {"C:\\App\\a.txt", "file 3 1.0"}, {"C:\\App\\b.txt", "file 3 1.0"},
                  {"C:\\users\\root\\Temp\\x.tmp", "file 1 1.0"}};
  after.files = {{"C:\\App", "folder"}, {"C:\\App\\a.txt", "file 4 2.0"}, {"C:\\App\\c.txt", "file 3 1.0"},
                 {"C:\\windows\\temp\\y", "file 1 1.0"}, {"C:\\users\\root\\AppData\\Local\\Temp\\z", "folder"}};
  // A key is an entry with empty text, a value an entry whose last part is in brackets. Empty has
  // no values, and its disappearance is not reported, unlike that of Full.
  before.registry = {{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty", ""},
                     {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Full", ""},
                     {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Full\\[v]", "\"1\""}};
  after.registry = {{"HKEY_LOCAL_MACHINE\\SOFTWARE\\X", ""},
                    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\[Name]", "\"v\""},
                    {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\[PendingFileRenameOperations]", "x"}};
  std::vector<std::string> changes = PkgStateChanges(before, after);
  // The whole list is compared, so order counts: files before registry, and within each the
  // changed and left items before those gone. Value names lose their brackets.
  EXPECT_EQ(changes, (std::vector<std::string>{
                         "changed: file C:\\App\\a.txt",
                         "left: file C:\\App\\c.txt",
                         "gone: file C:\\App\\b.txt",
                         "left: registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\X",
                         "left: registry value HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\Name",
                         "gone: registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Full",
                         "gone: registry value HKEY_LOCAL_MACHINE\\SOFTWARE\\Full\\v",
                     }));
  EXPECT_TRUE(PkgStateChanges(after, after).empty());
}

TEST(TrialDiag, ItemLinesGiveKindTargetEntryAndStatus) {
  const std::string log =
      "2026-12-18 23:45:01.123 page FLDR\r\n"
      "2026-12-18 23:45:01.124 file C:\\Program Files\\V\\a.txt (entry [0001]): ADDED\r\n"
      "2026-12-18 23:45:01.125 file C:\\V\\b.dll (entry [0002]): SKIPPED, the installed file is newer: kept\r\n"
      "2026-12-18 23:45:01.126 registry value HKEY_CURRENT_USER\\Software\\V\\Name: A: B: UPDATED\r\n"
      "2026-12-18 23:45:01.127 shortcut C:\\users\\u\\Start Menu\\V\\V.lnk: ADDED\r\n"
      "2026-12-18 23:45:01.128 exit code 0\r\n";
  std::vector<TTrialItem> items = PkgDiagItems(log);
  // Of six lines, the page and exit code lines are no items. The check must stop the test on a
  // wrong count, since the lines below index up to 3.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, "file");
  EXPECT_EQ(items[0].target, "C:\\Program Files\\V\\a.txt");
  EXPECT_EQ(items[0].entry, "[0001]");
  EXPECT_EQ(items[0].status, "ADDED");
  // This status holds a colon and a blank, and so does the target of the next item. Cutting at the
  // last one would give just "kept" here, and cutting at the first would shorten that target to
  // end in Name.
  EXPECT_EQ(items[1].status, "SKIPPED, the installed file is newer: kept");
  EXPECT_EQ(items[2].kind, "registry value");
  EXPECT_EQ(items[2].target, "HKEY_CURRENT_USER\\Software\\V\\Name: A: B");
  EXPECT_EQ(items[2].status, "UPDATED");
  EXPECT_EQ(items[3].target, "C:\\users\\u\\Start Menu\\V\\V.lnk");
  EXPECT_EQ(items[3].entry, "");
}

TEST(TrialReport, JUnitHasOneCaseEachAndEscapesTexts) {
  // Add prints its result line as it records the case, so the output is captured around both calls
  // and compared afterwards.
  builder::CaptureTexts();
  TTrialReport r;
  r.Add("install exits 0", true, "", 1.5);
  r.Add("file C:\\a&b<c>.txt", false, "content differs from \"[0001]\"", 0.25);
  builder::ReleaseTexts();
  EXPECT_EQ(builder::gOut, "ok   install exits 0\nFAIL file C:\\a&b<c>.txt: content differs from \"[0001]\"\n");
  EXPECT_EQ(r.Failed(), 1u);
  std::string xml = PkgJUnit(r, "mkpackage test setup.exe");
  // The suite's time is the sum of its cases, 1.5 + 0.25, written with three decimals.
  EXPECT_NE(xml.find("<testsuite name=\"mkpackage test setup.exe\" tests=\"2\" failures=\"1\" errors=\"0\" time=\"1.750\">"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<testcase classname=\"mkpackage test setup.exe\" name=\"install exits 0\" time=\"1.500\"/>"),
            std::string::npos);
  // The same name and detail that were printed plain above must be escaped here, quotes included,
  // as they stand inside attributes.
  EXPECT_NE(xml.find("name=\"file C:\\a&amp;b&lt;c&gt;.txt\" time=\"0.250\">\n      <failure message=\"content "
                     "differs from &quot;[0001]&quot;\">"),
            std::string::npos)
      << xml;
}

TEST(TrialSetup, MissingWineOrXvfbIsNamedWithTheDebianPackages) {
#ifdef _WIN32
  EXPECT_EQ(PkgWineMissing(), "mkpackage test runs on Linux, with Wine and Xvfb");
#else
  // Copied into a string, because the pointer from getenv may not outlast the setenv below.
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  std::string message = PkgWineMissing();
  // Put back before the checks, so that later tests in this process find their programs again.
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(message.find("missing: wine"), std::string::npos) << message;
  EXPECT_NE(message.find(" xvfb."), std::string::npos) << message;
  EXPECT_NE(message.find("apt-get install wine wine32 xvfb"), std::string::npos) << message;
#endif
}

TEST(TrialSetup, APathThatWouldEndItsQuoteIsRefused) {
  builder::CaptureTexts();
  // Inside quotes, this path would end its own quoting after "setup" and pass /DIR=C:\x on as a
  // separate option.
  EXPECT_EQ(builder::Run({"test", "setup\" /DIR=C:\\x \".exe"}), 1);
  EXPECT_NE(builder::gErr.find("a path with a double quote cannot be given to the setup"), std::string::npos)
      << builder::gErr;
  EXPECT_EQ(builder::Run({"test"}), 1);
  EXPECT_NE(builder::gErr.find("usage: mkpackage test SETUP.exe"), std::string::npos);
  builder::ReleaseTexts();
}

}  // namespace
