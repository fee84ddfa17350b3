// The package builder's checks of the script, run in-process: every mistake
// ends the build with exit status 1, names the script's line and leaves no
// output file; folder and wildcard sources pack the same files as records
// written one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BuilderRun.h"
#include "Package.h"
#include "Record.h"
#include "StubBytes.h"
#include "Strut.h"
#include "TextCodec.h"
#include "Builder.h"

namespace fs = std::filesystem;

namespace {

using builder::gErr;
using builder::gOut;

// The two division signs end a field of a record. They are spelt as UTF-8 bytes, so the tests do
// not depend on the encoding the compiler assumes for this source.
const std::string F = "\xC3\xB7\xC3\xB7";
// A system variable that counts as a full path at the start of a FILES Name, unlike «@PRODUCT» in
// the cases below.
const std::string T = "\xC2\xAB@T\xC2\xBB";

using builder::ReadBytes;
using builder::WriteBytes;

// A correct script: line 1 [GLOBAL] ... the FILES records start on line 13.
// Each part can be replaced to put one mistake in.
struct TScript {
  std::string version = "InfoVersion=QV10C";
  std::string pages = "Pages=INTR;FLDR;INST";
  // The literal is broken before EDITION because E and D are hexadecimal digits: unbroken, they
  // would be read as part of the escape \xAB.
  std::string intro = "Text=Welcome to \xC2\xAB@PRODUCT\xC2\xBB, \xC2\xAB" "EDITION\xC2\xBB edition";
  std::string filesSection = "[FILES]";
  std::string listKey = "List=";
  // The first record takes its bytes from a file under the root, the second from an entry handed
  // over with --entry. Tests that replace only records[0] therefore still need the uninstaller
  // argument.
  std::vector<std::string> records{"Groups=BASE" + F + "Name=" + T + "\\a.txt" + F + "Source=a.txt",
                                   "Groups=BASE" + F + "Name=" + T + "\\un.exe" + F + "Pack id=[UNINSTALLER]" + F +
                                       "LogWritten=False"};
  std::string Text() const {
    std::string s = "[GLOBAL]\r\n" + version + "\r\n" + pages + "\r\nProduct=Acme\r\n"
                    "[VARIABLES]\r\nEDITION=Home\r\n"
                    "[PAGE_INTR]\r\n" + intro + "\r\n"
                    "[FILES_GROUPS]\r\nGroups=BASE\r\n" +
                    filesSection + "\r\n" + listKey + "\r\n";
    for (const std::string& r : records) s += "\"" + r + "\r\n";
    return s;
  }
};

// Every test works in a scratch folder and reads the builder's output from the captured gOut and
// gErr. A test that runs the builder repeatedly clears these between runs where an earlier message
// could satisfy a later check.
struct Checks : ::testing::Test {
  fs::path dir, root, stub, script, out, un;

  // Only the inputs common to all tests are written here. The script is left to each test, and the
  // output path is merely named, so a file found there comes from a build.
  void SetUp() override {
    builder::CaptureTexts();
    dir = builder::ScratchFolder("mkpackage_check_test");
    root = dir / "root";
    stub = dir / "installer.exe";
    script = dir / "product.ini";
    out = dir / "setup.exe";
    un = dir / "qvuninst.exe";
    WriteBytes(root / "a.txt", "A");
    WriteBytes(stub, SetupStubBytes(4096, 1));
    WriteBytes(un, "uninstaller");
  }
  void TearDown() override {
    builder::ReleaseTexts();
    // The error code overload keeps a failed removal from throwing out of the teardown; the result
    // is ignored because leftovers do not change what was tested.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  int Run(std::vector<std::string> args) { return builder::Run(args); }
  // The stub is a parameter so that a test can offer an unsuitable one. The uninstaller flag must
  // agree with the script: its [UNINSTALLER] record names no entry unless --entry supplies one.
  std::vector<std::string> BuildArgs(const fs::path& stubFile, bool uninstaller) {
    std::vector<std::string> args{"build", "--stub", stubFile.string(), "--script", script.string(),
                                  "--root", root.string(), "--out", out.string()};
    if (uninstaller) args.insert(args.end(), {"--entry", "[UNINSTALLER]=" + un.string()});
    return args;
  }
  // Files of the folder other than the inputs: the output and its temporary.
  std::vector<std::string> Written() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      // Only the inputs are passed over. Other files a test makes in this folder, such as stub.txt
      // or an extracted info, count as output and have to be removed before the call.
      if (n != "root" && n != "installer.exe" && n != "product.ini" && n != "qvuninst.exe" && n != "notes.txt")
        names.push_back(n);
    }
    return names;
  }
};

// This is the baseline for the mistakes below: the unchanged script gives neither error nor
// warning, so whatever a case reports comes from its one change.
TEST_F(Checks, TheCorrectScriptBuilds) {
  WriteBytes(script, TScript().Text());
  ASSERT_EQ(Run(BuildArgs(stub, true)), 0) << gErr;
  EXPECT_EQ(gErr, "");
  EXPECT_TRUE(fs::exists(out));
}

// Every case starts from a new correct script and changes one thing. The expected text is searched
// for within gErr, so further messages caused by the same mistake do no harm.
TEST_F(Checks, EachMistakeStopsTheBuildNamingItsLine) {
  struct Case {
    const char* what;
    TScript script;
    std::string message;
    // The defaults suit most cases: the uninstaller entry is given and the good stub is used, so
    // add() fills in just the first three members.
    bool uninstaller = true;
    std::string stubBytes;  // empty: the good stub
  };
  std::vector<Case> cases;
  // A plain function pointer is enough because the lambdas capture nothing: F and T are at
  // namespace scope and can be used without capture.
  auto add = [&](const char* what, void (*change)(TScript&), const std::string& message) {
    Case c{what, TScript(), message};
    change(c.script);
    cases.push_back(c);
  };
  add("misspelt section", [](TScript& s) { s.filesSection = "[FILE]"; },
      "product.ini: line 11: unknown section [FILE]; did you mean [FILES]?");
  add("misspelt key", [](TScript& s) { s.listKey = "Lst="; },
      "product.ini: line 12: unknown key \"Lst\" in [FILES]; did you mean \"List\"?");
  // The field is misspelt by one letter, so the record also lacks a Source. The check requires the
  // message that points at the misspelling to be among those given.
  add("misspelt field", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\a.txt" + F + "Sourse=a.txt"; },
      "product.ini: line 13: unknown field \"Sourse\" in a FILES record; did you mean \"Source\"?");
  add("record without Name", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Source=a.txt"; },
      "product.ini: line 13: a FILES record without \"Name\"");
  add("record without Source or Pack id", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\a"; },
      "product.ini: line 13: a FILES record with neither \"Source\" nor \"Pack id\"");
  add("Pack id naming no entry", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\a" + F + "Pack id=[0007]"; },
      "product.ini: line 13: \"Pack id\" [0007] names no entry of the package");
  // With spaces in place of the separators nothing marks where Groups ends and Name begins, and
  // the builder must say so instead of taking the whole line as one group name.
  add("record without field separators", [](TScript& s) { s.records[0] = "Groups=BASE Name=" + T + "\\a.txt Source=a.txt"; },
      "product.ini: line 13: a FILES record without field separators");
  add("unknown page codes", [](TScript& s) { s.pages = "Pages=INTRO;LICENSE;INST"; },
      "product.ini: line 3: unknown page code INTRO; did you mean INTR?");
  add("unknown Architecture", [](TScript& s) { s.pages += "\r\nArchitecture=arm64"; },
      "product.ini: line 4: \"Architecture\" is arm64; the setup program knows x86 and x64");
  add("unknown Privileges", [](TScript& s) { s.pages += "\r\nPrivileges=everyone"; },
      "product.ini: line 4: \"Privileges\" is everyone; the setup program knows admin, user and choose");
  add("InfoVersion other than QV10C", [](TScript& s) { s.version = "InfoVersion=QV10"; },
      "product.ini: line 2: \"InfoVersion\" is QV10; the setup program runs only QV10C scripts");
  // The reference differs from the defined EDITION by one missing letter. Without the @ it may be
  // a system variable or one from [VARIABLES], and the message rules out both.
  add("undefined variable", [](TScript& s) { s.intro = "Text=Welcome to \xC2\xAB" "EDITON\xC2\xBB"; },
      "product.ini: line 8: \xC2\xAB" "EDITON\xC2\xBB is neither a system variable nor defined");
  add("misspelt system variable", [](TScript& s) { s.intro = "Text=Welcome to \xC2\xAB@PRODUKT\xC2\xBB"; },
      "product.ini: line 8: \xC2\xAB@PRODUKT\xC2\xBB is no system variable");
  add("Register without an uninstaller", [](TScript& s) { s.version += "\r\nRegister=True"; s.records.pop_back(); },
      "product.ini: line 3: \"Register\" needs a FILES record that installs the uninstaller");
  add("undeclared group", [](TScript& s) { s.records[0] = "Groups=BASIC" + F + "Name=" + T + "\\a.txt" + F + "Source=a.txt"; },
      "product.ini: line 13: group BASIC is not declared in [FILES_GROUPS] \"Groups\"");
  // A FILES Name that is no full path once expanded has no place to go.
  add("Name under an environment variable", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=%ProgramFiles%\\XZ\\a.txt" + F + "Source=a.txt"; },
      "product.ini: line 13: the FILES \"Name\" %ProgramFiles%\\XZ\\a.txt is no full path");
  add("Name relative", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=a.txt" + F + "Source=a.txt"; },
      "product.ini: line 13: the FILES \"Name\" a.txt is no full path");
  // The variable exists, so expanding it succeeds and gives Home\a.txt. The check must therefore
  // judge the expanded name, while the message quotes the name as the script has it.
  add("Name under a variable that holds no folder", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=\xC2\xAB" "EDITION\xC2\xBB\\a.txt" + F + "Source=a.txt"; },
      "product.ini: line 13: the FILES \"Name\" \xC2\xAB" "EDITION\xC2\xBB\\a.txt is no full path");
  add("Name under a system variable that holds no folder", [](TScript& s) { s.records[0] = "Groups=BASE" + F + "Name=\xC2\xAB@PRODUCT\xC2\xBB\\a.txt" + F + "Source=a.txt"; },
      "product.ini: line 13: the FILES \"Name\" \xC2\xAB@PRODUCT\xC2\xBB\\a.txt is no full path");
  {
    Case c{"[UNINSTALLER] named but no --entry", TScript(), "product.ini: line 14: \"Pack id\" [UNINSTALLER] names no entry of the package (give --entry [UNINSTALLER]=qvuninst.exe)"};
    c.uninstaller = false;
    cases.push_back(c);
  }
  // Mistakes in the stub have no script line, so these messages name the stub or what is wrong
  // with it. The path expected here must match the stub.txt the loop below writes.
  cases.push_back(Case{"a text file as stub", TScript(), "stub " + (dir / "stub.txt").string() + ": is not a Windows program", true,
                       "This is not a program.\r\n"});
  std::string foreign = SetupStubBytes(4096, 1);
  // Nine bytes replace nine, so the length and all other offsets stay the same and the file still
  // passes as a Windows program. Only the test for the setup program itself can refuse it.
  foreign.replace(0x50, 9, "SOMETHING");
  cases.push_back(Case{"a program that is not the setup program", TScript(), "is not the setup program", true, foreign});
  std::string wide = SetupStubBytes(4096, 1);
  // The bytes 64 86 are the little-endian machine type 0x8664, x64, in the program's header.
  // Nothing else changes, so the refusal can come only from the machine type.
  wide.replace(0x44, 2, std::string("\x64\x86", 2));
  cases.push_back(Case{"a 64-bit program", TScript(), "is not a 32-bit (i386) Windows program", true, wide});

  for (const Case& c : cases) {
    fs::path stubFile = stub;
    if (!c.stubBytes.empty()) {
      stubFile = dir / "stub.txt";
      WriteBytes(stubFile, c.stubBytes);
    }
    WriteBytes(script, c.script.Text());
    // Each run needs an empty capture, or the message of an earlier case could be found again and
    // hide a missing one.
    gErr.clear();
    EXPECT_EQ(Run(BuildArgs(stubFile, c.uninstaller)), 1) << c.what;
    EXPECT_NE(gErr.find(c.message), std::string::npos) << c.what << ":\n" << gErr;
    // The stub belongs to the test and is not among the names Written() passes over, so it goes
    // first. Removing it when it was never written is no error.
    fs::remove(dir / "stub.txt");
    EXPECT_EQ(Written(), std::vector<std::string>{}) << c.what;
    // The check command finds the same.
    if (c.stubBytes.empty()) {
      // The check command is given no stub, so the cases with a bad stub are left out here. It
      // must report the same text as the build for the same script.
      gErr.clear();
      std::vector<std::string> args{"check", script.string(), "--root", root.string()};
      if (c.uninstaller) args.insert(args.end(), {"--entry", "[UNINSTALLER]=" + un.string()});
      EXPECT_EQ(Run(args), 1) << c.what;
      EXPECT_NE(gErr.find(c.message), std::string::npos) << c.what << " (check):\n" << gErr;
    }
  }
}

TEST_F(Checks, EveryMistakeOfOneScriptIsNamedInOneRun) {
  TScript s;
  s.filesSection = "[FILE]";
  s.pages = "Pages=INTR;LICENSE";
  WriteBytes(script, s.Text());
  EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
  EXPECT_NE(gErr.find("line 3: unknown page code LICENSE"), std::string::npos) << gErr;
  EXPECT_NE(gErr.find("line 11: unknown section [FILE]"), std::string::npos) << gErr;
}

TEST_F(Checks, WarningsNameTheirLineAndStopOnlyAStrictBuild) {
  TScript s;
  s.intro += "\r\nText=a second text\r\nthis line is no key";
  WriteBytes(script, s.Text());
  ASSERT_EQ(Run(BuildArgs(stub, true)), 0) << gErr;
  EXPECT_NE(gErr.find("product.ini: line 9: warning: a second \"Text\" in [PAGE_INTR]: only the one of line 8 counts"),
            std::string::npos) << gErr;
  EXPECT_NE(gErr.find("product.ini: line 10: warning: neither a section"), std::string::npos) << gErr;
  // The successful build left its output behind. It must be gone before the strict run, or
  // Written() would report the old file as the strict build's.
  fs::remove(out);
  std::vector<std::string> strict = BuildArgs(stub, true);
  strict.push_back("--strict");
  EXPECT_EQ(Run(strict), 1);
  EXPECT_EQ(Written(), std::vector<std::string>{});
}

// A script in UTF-8 (with or without the byte-order mark) is packed as it is,
// every character allowed; one in Windows-1252 (÷÷ and «» as single bytes)
// is converted and reads as the same text.
TEST_F(Checks, AScriptInEitherFormIsPackedAsUtf8) {
  // This script can exist only as UTF-8, so it serves the two UTF-8 cases, while a second one with
  // a smaller character set serves the conversion.
  TScript s;
  // Japanese, Cyrillic and an arrow, which Windows-1252 lacks.
  s.intro = "Text=\xE3\x82\x88\xE3\x81\x86\xE3\x81\x93\xE3\x81\x9D \xD0\x94\xD0\xBE\xD0\xB1\xD1\x80\xD0\xBE "
            "\xE2\x86\x92 \xC2\xAB@PRODUCT\xC2\xBB";
  struct Case {
    const char* what;
    std::string bytes, text, note;
  };
  std::string cp1252;
  TScript latin;  // only characters Windows-1252 has: é, ÷÷, «», §
  latin.intro = "Text=Caf\xC3\xA9 \xC2\xAB@PRODUCT\xC2\xBB \xC2\xA7";
  ASSERT_TRUE(TxtUtf8ToCp1252(latin.Text(), cp1252));
  // Makes sure the input really holds the separators as single bytes; otherwise the third case
  // would just repeat the first.
  ASSERT_NE(cp1252.find("\xF7\xF7"), std::string::npos);
  const Case cases[] = {
      {"UTF-8", s.Text(), s.Text(), ""},
      {"UTF-8 with the byte-order mark", "\xEF\xBB\xBF" + s.Text(), s.Text(), ""},
      {"Windows-1252", cp1252, latin.Text(), "product.ini: note: read as Windows-1252 and converted to UTF-8"},
  };
  // The text expected in the package is UTF-8 in all cases: the mark must be dropped and the
  // Windows-1252 bytes converted, which the note on gErr announces. UTF-8 input must cause no
  // note.
  for (const Case& c : cases) {
    WriteBytes(script, c.bytes);
    gErr.clear();
    ASSERT_EQ(Run(BuildArgs(stub, true)), 0) << c.what << gErr;
    if (c.note.empty()) EXPECT_EQ(gErr.find("note:"), std::string::npos) << c.what << gErr;
    else EXPECT_NE(gErr.find(c.note), std::string::npos) << c.what << gErr;
    ASSERT_EQ(Run({"extract", out.string(), "[SETUPINFO]", "--out", (dir / "info").string()}), 0);
    std::string info = ReadBytes(dir / "info");
    // The script as written (the FILES list aside, which gains a.txt's fields).
    std::string packed = info, written = c.text;
    // The builder adds fields to the FILES list, so the list is emptied in both texts by the same
    // call. Everything else must then agree byte for byte.
    TxtWriteKey(packed, "FILES", "List", "", fmtRaw);
    TxtWriteKey(written, "FILES", "List", "", fmtRaw);
    EXPECT_EQ(packed, written) << c.what;
    // The list blanked above is checked here from the untouched info: its first record can be
    // split into fields only if the separators came through correctly.
    EXPECT_EQ(RecordText(TxtReadKey(info, "FILES", "List", fmtList), "Name"), T + "\\a.txt") << c.what;
    EXPECT_EQ(TxtReadKey(info, "PAGE_INTR", "Text", fmtText), TxtReadKey(c.text, "PAGE_INTR", "Text", fmtText)) << c.what;
    TPackage pkg;
    ASSERT_EQ(PackageOpen(pkg, out.string()), openOk);
    // The flag describes the packed script, not the file it was read from, so it is also set for
    // the script that was converted.
    EXPECT_TRUE(pkg.scriptUtf8) << c.what;
    PackageClose(pkg);
    // Both files go before the next case, so that it cannot pass by reading what this one left.
    fs::remove(dir / "info");
    fs::remove(out);
  }
}

// After a byte-order mark, bytes that form no UTF-8 sequence are an error
// naming the line and the byte; without the mark such a script is read as
// Windows-1252, with a warning when it holds UTF-8 sequences too.
TEST_F(Checks, InvalidUtf8IsNamedWithItsLineAndByte) {
  // Each sequence breaks another rule: a lead byte without a continuation, a line feed written in
  // two bytes and in three, the surrogate U+D800, and 0x110000, just above the last code point. A
  // decoder that checks only the general shape of sequences would let the last four through.
  for (const char* bad : {"\xCA\xCA", "\xC0\x8A", "\xE0\x80\x8A", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    WriteBytes(script, std::string("\xEF\xBB\xBF[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=A") + bad + "\r\n");
    gErr.clear();
    EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
    char hex[8];
    // The cast to uint8_t comes first because char may be signed: 0xCA would otherwise widen to
    // 0xFFFFFFCA and not match the two digits of the message.
    std::snprintf(hex, sizeof hex, "0x%02X", (unsigned)(uint8_t)bad[0]);
    EXPECT_NE(gErr.find(std::string("product.ini: line 3: byte 10 (") + hex + ") is not UTF-8"), std::string::npos)
        << gErr;
    EXPECT_EQ(Written(), std::vector<std::string>{});
  }
  TScript s;
  // Counted in bytes, "Text=Caf" is 8, the two-byte é reaches 10 and " and caf" 18, so the lone E9
  // is byte 19. The valid é before it must not be the one reported.
  s.intro = "Text=Caf\xC3\xA9 and caf\xE9";  // one UTF-8 "é", one Windows-1252 byte
  WriteBytes(script, s.Text());
  gErr.clear();
  // Read as Windows-1252, its UTF-8 ÷÷ are no field ends: the build stops,
  // and the warning says which byte made it Windows-1252.
  EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
  EXPECT_NE(gErr.find("product.ini: line 8: warning: read as Windows-1252, since byte 19 (0xE9) is not UTF-8"),
            std::string::npos) << gErr;
  EXPECT_EQ(Written(), std::vector<std::string>{});
}

TEST_F(Checks, CommentsGoAndPageTextsComeFromFiles) {
  TScript s;
  s.intro = "; the welcome page\r\nTextMemo=@file:notes.txt";
  s.pages = "Pages=INTR;READ;INST";
  std::string text = s.Text();
  text.replace(text.find("[PAGE_INTR]"), 11, "[PAGE_READ]");
  // A comment inside the list does not end it.
  text.replace(text.find("\"Groups=BASE" + F + "Name=" + T + "\\un.exe"), 0, "; the uninstaller\r\n");
  // A replacement of length zero is an insertion: the comment goes in front of the second record's
  // opening quote, between the two records of the list.
  WriteBytes(script, text);
  // The file lies beside the script and not under the root, so the @file: reference must be
  // resolved from the script's folder. It holds a bar, both kinds of line end and a tab.
  WriteBytes(dir / "notes.txt", "Line one | bar\r\n\tindented\n");
  ASSERT_EQ(Run(BuildArgs(stub, true)), 0) << gErr;
  ASSERT_EQ(Run({"extract", out.string(), "[SETUPINFO]", "--out", (dir / "info").string()}), 0);
  std::string info = ReadBytes(dir / "info");
  // Both comments begin with "; the", so this one search covers the page section and the inside of
  // the list.
  EXPECT_EQ(info.find("; the"), std::string::npos) << info;
  // Read raw, the packed value shows the escapes: the bar is doubled, CR LF and a lone LF both
  // become |n, and the tab becomes |t. Without the doubling, a bar in the text could be taken for
  // the start of an escape.
  EXPECT_EQ(TxtReadKey(info, "PAGE_READ", "TextMemo", fmtRaw), "Line one || bar|n|tindented|n");
  std::string list = TxtReadKey(info, "FILES", "List", fmtList);
  // The packed list separates its records with §. Two records mean that the comment neither ended
  // the list nor became a record itself.
  EXPECT_EQ(TxtCountTkns(list, "\xC2\xA7"), 2) << list;
}

TEST_F(Checks, HelpAndVersionGoToStandardOutput) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(gOut.find("mkpackage check SCRIPT.ini --root DIR"), std::string::npos) << gOut;
  gOut.clear();
  EXPECT_EQ(Run({"--version"}), 0);
  // Only the first ten characters are compared, the name and its space, so the test does not
  // depend on the version number.
  EXPECT_EQ(gOut.compare(0, 10, "mkpackage "), 0) << gOut;
  EXPECT_EQ(gErr, "");
  WriteBytes(script, TScript().Text());
  gOut.clear();
  EXPECT_EQ(Run({"check", script.string(), "--root", root.string(), "--entry", "[UNINSTALLER]=" + un.string()}), 0) << gErr;
  EXPECT_NE(gOut.find("no mistakes found"), std::string::npos) << gOut;
  // A check of a correct script also leaves no file behind, so its result is the exit status and
  // the text alone.
  EXPECT_EQ(Written(), std::vector<std::string>{});
}

// Each installed name with the bytes the package holds for it.
std::map<std::string, std::string> InstalledFiles(Checks& t) {
  // The packed script is extracted first, and each record of its FILES list then names the entry
  // to extract. The result leaves out the Pack id, so packages that number their entries
  // differently still compare equal.
  std::map<std::string, std::string> files;
  EXPECT_EQ(t.Run({"extract", t.out.string(), "[SETUPINFO]", "--out", (t.dir / "info").string()}), 0) << gErr;
  std::string list = TxtReadKey(ReadBytes(t.dir / "info"), "FILES", "List", fmtList);
  for (int32_t i = 0; i < TxtCountTkns(list, "\xC2\xA7"); ++i) {
    std::string rec;
    TxtGetTkn(list, rec, "\xC2\xA7", i, 0);
    // An empty section name makes TxtReadKey look for the field in the record itself.
    std::string id = TxtReadKey(rec, "", "Pack id", fmtRecord);
    fs::path data = t.dir / "data";
    EXPECT_EQ(t.Run({"extract", t.out.string(), id, "--out", data.string()}), 0) << id;
    // Group and size are part of the key, so a wrong value in either shows up as a differing key
    // even when the bytes agree. The map sorts by key and thus loses the order of the list, which
    // callers have to check separately.
    files[TxtReadKey(rec, "", "Name", fmtRecord) + " | " + TxtReadKey(rec, "", "Groups", fmtRecord) + " | " +
          TxtReadKey(rec, "", "Size", fmtRecord)] = ReadBytes(data);
  }
  // Both files are removed because a caller may extract to the same paths or list the folder
  // afterwards.
  fs::remove(t.dir / "info");
  fs::remove(t.dir / "data");
  return files;
}

TEST_F(Checks, FolderAndWildcardSourcesPackTheSameFilesAsRecordsOneByOne) {
  WriteBytes(root / "bin" / "viewer.dll", "dll one");
  // The extension is in capitals so that the pattern *.dll below finds this file only if case is
  // ignored.
  WriteBytes(root / "bin" / "Codec.DLL", "dll two");
  WriteBytes(root / "bin" / "viewer.exe", "program");
  WriteBytes(root / "docs" / "readme.txt", "read me");
  WriteBytes(root / "docs" / "guide" / "chapter1.txt", "one");
  WriteBytes(root / "docs" / "guide" / "chapter2.txt", "two");
  TScript byHand;
  // The records are listed in the order expected from the folder sources. One Source uses a
  // forward slash, since both separators must lead to the same file.
  byHand.records = {"Groups=BASE" + F + "Name=" + T + "\\bin\\Codec.DLL" + F + "Source=bin\\Codec.DLL",
                    "Groups=BASE" + F + "Name=" + T + "\\bin\\viewer.dll" + F + "Source=bin/viewer.dll",
                    "Groups=BASE" + F + "Name=" + T + "\\bin\\viewer.exe" + F + "Source=bin\\viewer.exe",
                    "Groups=BASE" + F + "Name=" + T + "\\doc\\guide\\chapter1.txt" + F + "Source=docs\\guide\\chapter1.txt",
                    "Groups=BASE" + F + "Name=" + T + "\\doc\\guide\\chapter2.txt" + F + "Source=docs\\guide\\chapter2.txt",
                    "Groups=BASE" + F + "Name=" + T + "\\doc\\readme.txt" + F + "Source=docs\\readme.txt"};
  WriteBytes(script, byHand.Text());
  ASSERT_EQ(Run(BuildArgs(stub, false)), 0) << gErr;
  std::map<std::string, std::string> expected = InstalledFiles(*this);
  // Records that produced the same key would merge in the map, so the count makes sure that all
  // six files are really there to compare with.
  ASSERT_EQ(expected.size(), 6u);

  TScript folders;
  // For a source naming several files, Name is the target folder, with or without a closing
  // backslash. The docs record must also carry the subfolder over: docs\guide\chapter1.txt becomes
  // \doc\guide\chapter1.txt.
  folders.records = {"Groups=BASE" + F + "Name=" + T + "\\bin" + F + "Source=bin\\*.dll",
                     "Groups=BASE" + F + "Name=" + T + "\\bin\\" + F + "Source=bin/*.exe",
                     "Groups=BASE" + F + "Name=" + T + "\\doc" + F + "Source=docs\\"};
  WriteBytes(script, folders.Text());
  // With the first package gone, the comparison cannot succeed on a leftover of the build by hand.
  fs::remove(out);
  ASSERT_EQ(Run(BuildArgs(stub, false)), 0) << gErr;
  EXPECT_EQ(InstalledFiles(*this), expected);
  // The order is stable: bytewise by path, subfolders in their place.
  ASSERT_EQ(Run({"extract", out.string(), "[SETUPINFO]", "--out", (dir / "info").string()}), 0);
  std::string list = TxtReadKey(ReadBytes(dir / "info"), "FILES", "List", fmtList);
  std::vector<std::string> names;
  for (int32_t i = 0; i < TxtCountTkns(list, "\xC2\xA7"); ++i) {
    std::string rec;
    TxtGetTkn(list, rec, "\xC2\xA7", i, 0);
    // The folder variable in front is cut off by its length in bytes, leaving the path below it.
    names.push_back(TxtReadKey(rec, "", "Name", fmtRecord).substr(T.size()));
  }
  // Bytewise order puts "Codec.DLL" before "viewer.dll", as C is 0x43 and v is 0x76, and the
  // folder guide before readme.txt. The .exe comes after both because its record does.
  EXPECT_EQ(names, (std::vector<std::string>{"\\bin\\Codec.DLL", "\\bin\\viewer.dll", "\\bin\\viewer.exe",
                                             "\\doc\\guide\\chapter1.txt", "\\doc\\guide\\chapter2.txt",
                                             "\\doc\\readme.txt"}));
}

// Names found through a folder or wildcard source go into the package exactly
// as the file system gives them: Japanese, Cyrillic, Polish, French, an
// emoji outside the BMP. "?" stands for one character, however many bytes.
TEST_F(Checks, FolderSourcesKeepNonAsciiNamesExactly) {
  const std::vector<std::string> names = {
      "Caf\xC3\xA9 cr\xC3\xA8me.txt",                                  // Café crème.txt
      "\xD0\xBF\xD1\x80\xD0\xBE\xD1\x87\xD1\x82\xD0\xB8.txt",                  // прочти.txt
      "\xE8\xAA\xAD\xE3\x82\x93\xE3\x81\xA7.txt",                          // 読んで.txt
      "\xC5\xBC\xC3\xB3\xC5\x82w.txt",                                  // żółw.txt
      "\xF0\x9F\x98\x80.txt",                                          // 😀.txt
  };
  // Each file contains its own name, so a mix-up of names and contents would show. u8path is
  // needed because Windows would read a narrow string in its own code page and create a different
  // name.
  for (const std::string& n : names) WriteBytes(root / "docs" / fs::u8path(n), n);
  WriteBytes(root / "one" / fs::u8path("\xD0\x94.dat"), "one character");
  TScript s;
  s.records = {"Groups=BASE" + F + "Name=" + T + "\\doc" + F + "Source=docs\\",
               "Groups=BASE" + F + "Name=" + T + "\\one" + F + "Source=one\\?.dat"};
  WriteBytes(script, s.Text());
  ASSERT_EQ(Run(BuildArgs(stub, false)), 0) << gErr;
  std::map<std::string, std::string> files = InstalledFiles(*this);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::map<std::string, std::string> expected;
  for (const std::string& n : sorted)
    expected[T + "\\doc\\" + n + " | BASE | " + std::to_string(n.size())] = n;
  // The 13 is the length of "one character", the content of the file. Its name must come back with
  // both bytes of the letter intact.
  expected[T + "\\one\\\xD0\x94.dat | BASE | 13"] = "one character";
  EXPECT_EQ(files, expected);
}

#ifndef _WIN32
// A name that is not UTF-8 (possible on Linux) has no known characters: it is
// an error naming the file, its bytes that are not UTF-8 written as \xNN.
TEST_F(Checks, AFolderSourceWithANameThatIsNotUtf8IsRefused) {
  WriteBytes(root / "docs" / "good.txt", "good");
  // E9 is é in Windows-1252, but in UTF-8 it opens a three-byte sequence, which the dot after it
  // cannot continue.
  WriteBytes(root / "docs" / "caf\xE9.txt", "1252");
  TScript s;
  s.records = {"Groups=BASE" + F + "Name=" + T + "\\doc" + F + "Source=docs\\"};
  WriteBytes(script, s.Text());
  EXPECT_EQ(Run(BuildArgs(stub, false)), 1);
  // The doubled backslash makes the expected text hold the four characters \xE9 and not the byte,
  // so the message itself stays valid UTF-8. The good file beside it does not save the build.
  EXPECT_NE(gErr.find("product.ini: line 13: the file name " + (root / "docs").string() +
                      "/caf\\xE9.txt (found for \"Source\" docs\\) is not valid UTF-8"),
            std::string::npos) << gErr;
  EXPECT_EQ(Written(), std::vector<std::string>{});
}
#endif

#ifndef _WIN32
// A linked folder is not walked: a link to a folder above it would lead the
// walk round for ever. A NUL byte in a source names no folder either.
TEST_F(Checks, AFolderSourceWalksNoLinkedFolder) {
  WriteBytes(root / "docs" / "a.txt", "a");
  fs::create_directory_symlink("..", root / "docs" / "up");
  TScript s;
  s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\doc" + F + "Source=docs\\";
  WriteBytes(script, s.Text());
  ASSERT_EQ(Run(BuildArgs(stub, true)), 0) << gErr;
  // The three are the packed script, docs\a.txt and the uninstaller. Files reached through the
  // link would raise the count.
  EXPECT_NE(gOut.find("3 entries"), std::string::npos) << gOut;
  // The NUL is added as a string of length 1, since a literal would end there. If the builder cut
  // the source at the NUL, it would see the existing folder docs and wrongly go on.
  s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\doc" + F + "Source=docs" + std::string(1, '\0') + "x\\";
  WriteBytes(script, s.Text());
  gErr.clear();
  EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
  EXPECT_NE(gErr.find("line 13: source file"), std::string::npos) << gErr;
}
#endif

TEST_F(Checks, AFolderOrWildcardSourceTakesNoFieldsOfOneFile) {
  WriteBytes(root / "bin" / "a.dll", "a");
  TScript s;
  // The pattern matches just one file here, and Pack id is refused all the same: what counts is
  // that a wildcard may name several files, not how many it finds.
  s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\bin" + F + "Source=bin\\*.dll" + F + "Pack id=[X]";
  WriteBytes(script, s.Text());
  EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
  EXPECT_NE(gErr.find("line 13: \"Source\" bin\\*.dll names several files: give no \"Pack id\""), std::string::npos) << gErr;
  s.records[0] = "Groups=BASE" + F + "Name=" + T + "\\bin" + F + "Source=b*\\a.dll";
  WriteBytes(script, s.Text());
  gErr.clear();
  EXPECT_EQ(Run(BuildArgs(stub, true)), 1);
  EXPECT_NE(gErr.find("line 13: "), std::string::npos) << gErr;
  EXPECT_EQ(Written(), std::vector<std::string>{});
}

}  // namespace
