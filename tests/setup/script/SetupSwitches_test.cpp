// The setup program's command line: every switch in its forms, any case and
// order, quotes, /D= taking the rest of the line, the words of before, and
// the refusals (an unknown switch or a malformed value refuses the whole line).
#include "SetupSwitches.h"

#include <gtest/gtest.h>

#include "CmdSwitches.h"

namespace {

std::string Describe(const TSetupSwitches& s) {
  std::string d = "ui=" + std::to_string(s.ui);
  if (s.help) d += " help";
  if (s.hasDir) d += " dir=[" + s.dir + "]";
  if (s.hasGroup) d += " group=[" + s.group + "]";
  if (s.noShortcuts) d += " noshortcuts";
  if (s.hasType) d += " type=[" + s.type + "]";
  if (s.hasComponents) {
    d += " components=";
    for (const std::string& c : s.components) d += "[" + c + "]";
  }
  for (const auto& kv : s.sets) d += " set[" + kv.first + "]=[" + kv.second + "]";
  if (!s.logPath.empty()) d += " log=[" + s.logPath + "]";
  if (s.logDefault) d += " log-in-temp";
  if (s.noRestart) d += " norestart";
  if (s.forceRestart) d += " forcerestart";
  if (s.suppressBoxes) d += " noboxes";
  if (s.NoBoxes() != (s.ui == uiVerySilent)) d += " (no boxes)";
  if (!s.language.empty()) d += " lang=[" + s.language + "]";
  if (!s.plainWords.empty()) d += " words=[" + s.plainWords + "]";
  return d;
}

TEST(SetupSwitches, AcceptedLinesTable) {
  struct Row {
    const char* line;
    const char* expect;
  } rows[] = {
      {"", "ui=0"},
      {"TEST=1", "ui=0 words=[TEST=1]"},
      {"LNG=DE TEST=1", "ui=0 words=[LNG=DE TEST=1]"},
      {"/SILENT", "ui=1"},
      {"/silent", "ui=1"},
      {"/VERYSILENT", "ui=2"},
      {"/S", "ui=2"},
      {"/VerySilent /SILENT", "ui=2"},
      {"/SILENT /VERYSILENT", "ui=2"},
      {"/DIR=C:\\Prog", "ui=0 dir=[C:\\Prog]"},
      {"/dir=\"C:\\Program Files\\X\"", "ui=0 dir=[C:\\Program Files\\X]"},
      {"\"/DIR=C:\\Program Files\\X\" /S", "ui=2 dir=[C:\\Program Files\\X]"},
      {"/DIR=a /DIR=b", "ui=0 dir=[b]"},
      {"/S /D=C:\\Program Files\\My App", "ui=2 dir=[C:\\Program Files\\My App]"},
      {"/S /D=C:\\A /LOG=x  ", "ui=2 dir=[C:\\A /LOG=x]"},
      {"/d=\"C:\\Quoted Dir\"", "ui=0 dir=[C:\\Quoted Dir]"},
      {"/GROUP=\"My Group\" /NOSHORTCUTS", "ui=0 group=[My Group] noshortcuts"},
      {"/TYPE=Full", "ui=0 type=[Full]"},
      {"/COMPONENTS=Help,Samples", "ui=0 components=[Help][Samples]"},
      {"/COMPONENTS=\"Help, Samples\"", "ui=0 components=[Help][Samples]"},
      {"/COMPONENTS=", "ui=0 components="},
      {"/SET:SERIAL=123-45 /set:@Mode=", "ui=0 set[SERIAL]=[123-45] set[@Mode]=[]"},
      {"/SET:NAME=\"a b=c\"", "ui=0 set[NAME]=[a b=c]"},
      // UTF-8 texts pass byte for byte (the command line is read wide).
      {"/DIR=C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\\xE8\xA3\xBD\xE5\x93\x81",
       "ui=0 dir=[C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\\xE8\xA3\xBD\xE5\x93\x81]"},
      {"/SET:NAME=\xCE\x96\xF0\x9F\x93\xA6 /COMPONENTS=\xC4\x85,\xE8\xA3\xBD",
       "ui=0 components=[\xC4\x85][\xE8\xA3\xBD] set[NAME]=[\xCE\x96\xF0\x9F\x93\xA6]"},
      {"/LOG=\"C:\\logs\\setup log.txt\"", "ui=0 log=[C:\\logs\\setup log.txt]"},
      {"/NORESTART TEST=1 /s", "ui=2 norestart words=[TEST=1]"},
      {"/?", "ui=0 help"},
      {"/Help", "ui=0 help"},
      {"\t/S\t/NORESTART\t", "ui=2 norestart"},
      {"/S /allusers", "ui=2"},
      {"/CURRENTUSER", "ui=0"},
      // The switches of the usual deployment lines.
      {"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART", "ui=2 norestart noboxes"},
      {"/SILENT /SUPPRESSMSGBOXES", "ui=1 noboxes (no boxes)"},
      {"/SUPPRESSMSGBOXES", "ui=0 noboxes"},
      {"/NOICONS", "ui=0 noshortcuts"},
      {"/LOG", "ui=0 log-in-temp"},
      {"/S /log /LOG=x.txt", "ui=2 log=[x.txt]"},
      {"/LANG=DE", "ui=0 lang=[DE]"},
      {"/FORCERESTART", "ui=0 forcerestart"},
  };
  for (const Row& r : rows) {
    TSetupSwitches s = ReadSetupSwitches(r.line);
    EXPECT_EQ(s.error, "") << r.line;
    EXPECT_EQ(Describe(s), r.expect) << r.line;
  }
}

TEST(SetupSwitches, RefusedLinesTable) {
  struct Row {
    const char* line;
    const char* error;
  } rows[] = {
      {"/QUIET", "/QUIET: is no switch of this program"},
      {"/S /SILENTLY", "/SILENTLY: is no switch of this program"},
      {"/", "/: is no switch of this program"},
      {"/SILENT=1", "/SILENT=1: takes no value"},
      {"/DIR", "/DIR: needs =value"},
      {"/DIR=", "/DIR=: needs a value"},
      {"/DIR:C:\\x", "/DIR:C:\\x: needs =value"},
      {"/D", "/D: needs =value"},
      {"/D=   ", "/D=: needs a value"},
      {"/S /D\nrest", "/D: needs =value"},
      {"/TYPE=", "/TYPE=: needs a value"},
      {"/LOG=", "/LOG=: needs a value"},
      {"/LOG:x", "/LOG:x: needs =value"},
      {"/LANG=", "/LANG=: needs a value"},
      {"/NOICONS=1", "/NOICONS=1: takes no value"},
      {"/SET", "/SET: needs :NAME=value"},
      {"/SET=x", "/SET=x: needs :NAME=value"},
      {"/SET:NAME", "/SET:NAME: needs :NAME=value"},
      {"/SET:=x", "/SET:=x: has a malformed name"},
      {"/SET:A B=x", "/SET:A: needs :NAME=value"},
      {"/SET:\"A B\"=x", "/SET:A B=x: has a malformed name"},
      {"/DIR=\"C:\\open", "/DIR=C:\\open: a quote is not closed"},
      {"TEST=\"1", "\"TEST=1\": a quote is not closed"},
  };
  for (const Row& r : rows) {
    TSetupSwitches s = ReadSetupSwitches(r.line);
    EXPECT_EQ(s.error, r.error) << r.line;
    // Nothing of a refused line is taken, not even the switches before the
    // refused one.
    EXPECT_EQ(Describe(s), "ui=0") << r.line;
  }
}

// A program that takes a path behind its switches (the uninstaller's log):
// the first word without "/" starts it, and it takes the rest of the line up
// to the switches of the table that close it.
TEST(CmdSwitches, RestAfterSwitches) {
  const TSwitchDef defs[] = {{"S", swFlag, 1}, {"LOG", swValue, 2}};
  TSwitchTable table = {defs, 2, true};
  struct Row {
    const char* line;
    const char* rest;
    size_t switches;
  } rows[] = {
      {"C:\\Program Files\\X\\Instlog.lsl", "C:\\Program Files\\X\\Instlog.lsl", 0},
      {"/S C:\\Program Files\\X\\Instlog.lsl", "C:\\Program Files\\X\\Instlog.lsl", 1},
      {"/s /LOG=d.txt \"C:\\a b\\Instlog.lsl\" ", "C:\\a b\\Instlog.lsl", 2},
      {"/S", "", 1},
      {"C:\\x /S", "C:\\x", 1},
      {"\"C:\\a b\\Instlog.lsl\" /S /LOG=d.txt", "C:\\a b\\Instlog.lsl", 2},
      {"/S C:\\Program Files\\X\\Instlog.lsl /S", "C:\\Program Files\\X\\Instlog.lsl", 2},
      // Only switches of the table close the path; a word of the path stays.
      {"C:\\a /b\\Instlog.lsl", "C:\\a /b\\Instlog.lsl", 0},
      {"C:\\a /S\\x /S", "C:\\a /S\\x", 1},
      {"C:\\a /X /S", "C:\\a /X", 1},
  };
  for (const Row& r : rows) {
    TCmdLine line = ParseCmdSwitches(r.line, table);
    EXPECT_TRUE(line.Accepted()) << r.line;
    EXPECT_EQ(line.rest, r.rest) << r.line;
    EXPECT_EQ(line.switches.size(), r.switches) << r.line;
  }
  EXPECT_EQ(ParseCmdSwitches("/X C:\\log", table).error, "/X: is no switch of this program");
}

// The looks at a line as it stands (also a refused one): whether it asked
// for no windows, where its log goes, and the line as a log may show it.
TEST(CmdSwitches, LooseLooksAtTheLine) {
  EXPECT_TRUE(CmdLineHasFlag("/QUIET /verysilent", {"VERYSILENT", "S"}));
  EXPECT_TRUE(CmdLineHasFlag("\"/S\"", {"VERYSILENT", "S"}));
  EXPECT_FALSE(CmdLineHasFlag("/SILENT /SX", {"VERYSILENT", "S"}));
  EXPECT_EQ(CmdLineLooseValue("/X /log=\"C:\\a b.txt\" /LOG=second", "LOG"), "C:\\a b.txt");
  EXPECT_EQ(CmdLineLooseValue("/LOG= /LOGX=a", "LOG"), "");
  struct Row {
    const char* line;
    const char* masked;
  } rows[] = {
      {"/S /SET:SERIAL=123 /DIR=x", "/S /SET:SERIAL=*** /DIR=x"},
      {"/set:A=\"b c\" /set:B=", "/set:A=*** /set:B=***"},
      {"\"/SET:K=v w\" TEST=1", "\"/SET:K=*** TEST=1"},
      {"/SET:NOVALUE /SETTINGS=a", "/SET:NOVALUE /SETTINGS=a"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(CmdLineMasked(r.line, "SET"), r.masked) << r.line;
}

}  // namespace

// What an unattended run does with the programs that hold files: the
// switches (the last of a pair counts, any case), else [GLOBAL]
// CloseApplications; the restart follows unless /NORESTARTAPPLICATIONS.
TEST(SetupSwitches, CloseApplicationsTable) {
  struct Row {
    const char* line;
    bool scriptCloses;
    TCloseChoice expect;
  } rows[] = {
      {"/S", true, closeAndRestart},
      {"/S", false, closeNot},
      {"/S /CLOSEAPPLICATIONS", false, closeAndRestart},
      {"/S /closeapplications", false, closeAndRestart},
      {"/S /NOCLOSEAPPLICATIONS", true, closeNot},
      {"/S /NOCLOSEAPPLICATIONS /CLOSEAPPLICATIONS", false, closeAndRestart},
      {"/S /CLOSEAPPLICATIONS /NOCLOSEAPPLICATIONS", true, closeNot},
      {"/S /NORESTARTAPPLICATIONS", true, closeOnly},
      {"/S /CLOSEAPPLICATIONS /NORESTARTAPPLICATIONS", false, closeOnly},
      {"/S /NORESTARTAPPLICATIONS /RESTARTAPPLICATIONS", true, closeAndRestart},
      {"/S /RESTARTAPPLICATIONS", false, closeNot},  // nothing closed, nothing to start again
      {"/S /NOCLOSEAPPLICATIONS /NORESTARTAPPLICATIONS", true, closeNot},
  };
  for (const Row& r : rows) {
    TSetupSwitches s = ReadSetupSwitches(r.line);
    EXPECT_EQ(s.error, "") << r.line;
    EXPECT_EQ(s.ui, uiVerySilent) << r.line;
    EXPECT_EQ(UnattendedCloseChoice(s, r.scriptCloses), r.expect) << r.line << " script " << r.scriptCloses;
  }
  // A flag takes no value.
  EXPECT_NE(ReadSetupSwitches("/CLOSEAPPLICATIONS=1").error, "");
}
