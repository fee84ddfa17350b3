// The uninstaller's reading of the install log, the selection rows and the
// working and kept logs built from them, and the tests of listed paths.
#include <gtest/gtest.h>

#include "InstallLogFixture.h"
#include "Removal.h"
#include "SelfRemove.h"

using namespace logfx;

namespace {

const std::string kFolder = "C:\\Program Files\\Sample";

std::string SampleLog() {
  return Header(kFolder) +
         Section("ADDED", {{"Files", {Rec({{"Name", kFolder + "\\a.dat"}, {"Time", "12/31/00 5:33:24 PM"}})}}}) +
         Section("UNINSTALL", {{"Files", {FileRec(kFolder + "\\a.dat"), FileRec(kFolder + "\\\xC2\xA7" "1.dat")}},
                               {"Registers", {RegRec("HKEY_CURRENT_USER\\Software\\Sample", "Level")}},
                               {"Links", {FileRec("C:\\Menu\\Sample\\Sample.lnk")}}}) +
         Section("UNINSTALLREG", {{"Registers", {RegRec("HKEY_LOCAL_MACHINE\\Software\\X", "UninstallString")}}}) +
         StandardTexts({{"PAGE1", "This program will uninstall it.\r\nPress Next|nto go on"},
                        {"OnTest", "$10"}});
}

std::vector<std::string> Records(const std::string& log, const char* section, const char* list) {
  return LogListRecords(log, section, list);
}

TEST(UuninstLog, TextsFlagsAndFolder) {
  std::string log = SampleLog();
  // Continuation lines come back as lines, and "|n" as CR LF too.
  EXPECT_EQ(UninstallText(log, "PAGE1"), "This program will uninstall it.\r\nPress Next\r\nto go on");
  EXPECT_EQ(UninstallText(log, "DLGENDOK"), "Removal Test was removed.");
  EXPECT_EQ(UninstallText(log, "Missing"), "");
  EXPECT_EQ(UninstallInt(log, "CustomUninstall"), 1);
  EXPECT_EQ(UninstallInt(log, "OnTest"), 16);
  EXPECT_TRUE(UninstallTestFlag(log));
  EXPECT_EQ(UninstallFolder(log), kFolder);

  for (const char* onTest : {"0", "", "yes", "0x1"}) {
    std::string other = Header(kFolder) + Texts({{"OnTest", onTest}});
    EXPECT_FALSE(UninstallTestFlag(other)) << onTest;
  }
}

// Only a log as the setup program writes it counts as whole; whatever was cut
// before its uninstaller texts, converted or replaced is damaged.
TEST(UuninstLog, DamagedLogsAreToldFromWholeOnes) {
  const std::string whole = SampleLog();
  EXPECT_TRUE(UninstallLogIntact(whole));
  EXPECT_TRUE(UninstallLogIntact(Header(kFolder) + Texts({{"Title", "x"}}))) << "no lists is fine";
  const size_t texts = whole.find("\r\n[UNINSTALLCMD]");
  for (size_t n = 0; n <= texts + 2; ++n)
    ASSERT_FALSE(UninstallLogIntact(whole.substr(0, n))) << "cut at " << n;
  std::string lfOnly = whole, random;
  for (size_t at = lfOnly.find("\r\n"); at != std::string::npos; at = lfOnly.find("\r\n", at))
    lfOnly.erase(at, 1);
  uint32_t seed = 7;
  for (int i = 0; i < 4000; ++i) random += (char)((seed = seed * 1103515245u + 12345u) >> 24);
  std::string noPath = whole;
  noPath.replace(noPath.find("Path=") + 5, kFolder.size(), "");
  struct {
    const char* what;
    std::string log;
  } damaged[] = {
      {"LF line ends", lfOnly},
      {"a lone CR", whole.substr(0, 40) + "\r" + whole.substr(40)},
      {"random bytes", random},
      {"random bytes after the signature", "Signature=QV10C\r\n" + random + "\r\n"},
      {"no signature line", whole.substr(whole.find("\r\n") + 2)},
      {"no header", "Signature=QV10C\r\n" + whole.substr(whole.find("\r\n[") + 2)},
      {"no install folder", noPath},
      {"no uninstaller texts", whole.substr(0, texts + 2)},
      {"empty uninstaller texts", whole.substr(0, texts + 2) + "\r\n[UNINSTALLCMD]\r\n"},
      {"no line end at the end", whole.substr(0, whole.size() - 2)},
  };
  for (const auto& c : damaged) EXPECT_FALSE(UninstallLogIntact(c.log)) << c.what;
}

TEST(UuninstLog, WalkKeepsOrderAndWholeRecords) {
  std::string log = SampleLog();
  // The byte 0xA7 in a file name does not split its record.
  EXPECT_EQ(Records(log, kLogUninstall, kListFiles),
            (std::vector<std::string>{FileRec(kFolder + "\\a.dat"), FileRec(kFolder + "\\\xC2\xA7" "1.dat")}));
  EXPECT_EQ(Records(log, kLogUninstallReg, kListRegisters),
            (std::vector<std::string>{RegRec("HKEY_LOCAL_MACHINE\\Software\\X", "UninstallString")}));
  EXPECT_TRUE(Records(log, kLogUninstall, "Nothing").empty());
  EXPECT_EQ(RecordText(Records(log, "ADDED", kListFiles)[0], "Time"), "12/31/00 5:33:24 PM");
  EXPECT_EQ(RecordText(RegRec("HKEY_CURRENT_USER\\A", "V"), "Key"), "HKEY_CURRENT_USER\\A");

  // Empty record lines are skipped; a walk stops when the handler says so.
  std::string gaps = Header(kFolder) + "\r\n[UNINSTALL]\r\nFiles=\r\n\"\r\n\"Name=C:\\a\r\n\"\r\n\"Name=C:\\b\r\n";
  EXPECT_EQ(Records(gaps, kLogUninstall, kListFiles),
            (std::vector<std::string>{"Name=C:\\a", "Name=C:\\b"}));
  int calls = 0;
  WalkLogList(gaps, kLogUninstall, kListFiles, [&](const std::string&) { return ++calls < 1; });
  EXPECT_EQ(calls, 1);
}

TEST(UuninstLog, AppendWritesTheLogLayout) {
  std::string log;
  LogAppendRecord(log, kLogUninstall, kListFiles, "Name=C:\\a");
  LogAppendRecord(log, kLogUninstall, kListFiles, "Name=C:\\b");
  LogAppendRecord(log, kLogUninstall, kListLinks, "Name=C:\\c.lnk");
  EXPECT_EQ(TxtReadKey(log, kLogUninstall, kListFiles, fmtRaw), "\r\n\"Name=C:\\a\r\n\"Name=C:\\b");
  EXPECT_EQ(Records(log, kLogUninstall, kListLinks), (std::vector<std::string>{"Name=C:\\c.lnk"}));

  // Appending to a written log keeps every other section as it was.
  std::string full = SampleLog();
  LogAppendRecord(full, kLogUninstall, kListFiles, FileRec("C:\\z"));
  EXPECT_EQ(Records(full, kLogUninstall, kListFiles).back(), FileRec("C:\\z"));
  EXPECT_EQ(Records(full, kLogUninstall, kListFiles).size(), 3u);
  EXPECT_EQ(Records(full, kLogUninstall, kListRegisters).size(), 1u);
  EXPECT_EQ(Records(full, kLogUninstallReg, kListRegisters).size(), 1u);
  EXPECT_EQ(UninstallText(full, "DLGENDOKNC"), "Some items were kept.");
}

TEST(UuninstSelection, RowsFollowTheUninstallSection) {
  EXPECT_EQ(SelectionRows(SampleLog()),
            (std::vector<std::string>{
                "FILE: " + FileRec(kFolder + "\\a.dat"), "FILE: " + FileRec(kFolder + "\\\xC2\xA7" "1.dat"),
                "SHORTCUT: " + FileRec("C:\\Menu\\Sample\\Sample.lnk"),
                "REGISTER: " + RegRec("HKEY_CURRENT_USER\\Software\\Sample", "Level")}));
  EXPECT_TRUE(SelectionRows(Header(kFolder)).empty());
}

std::vector<TSelectionRow> RowsOf(const std::string& log, std::vector<bool> selected) {
  std::vector<TSelectionRow> rows;
  std::vector<std::string> texts = SelectionRows(log);
  for (size_t i = 0; i < texts.size(); ++i) rows.push_back({texts[i], selected[i]});
  return rows;
}

TEST(UuninstSelection, SelectedRowsGoToTheWorkingLogTheOthersAreKept) {
  std::string log = SampleLog();
  TUninstallState state;
  UninstallBegin(state, "C:\\x\\Instlog.lsl", log);
  EXPECT_EQ(state.workingLog, log);
  EXPECT_TRUE(state.everythingSelected);

  RemoveSelection(RowsOf(log, {true, false, true, true}), state);
  EXPECT_FALSE(state.everythingSelected);
  EXPECT_EQ(Records(state.workingLog, kLogUninstall, kListFiles),
            (std::vector<std::string>{FileRec(kFolder + "\\a.dat")}));
  EXPECT_EQ(Records(state.workingLog, kLogUninstall, kListLinks).size(), 1u);
  EXPECT_EQ(Records(state.workingLog, kLogUninstall, kListRegisters).size(), 1u);
  EXPECT_EQ(state.keptLog, "\r\n[UNINSTALL]\r\nFiles=\r\n\"" + FileRec(kFolder + "\\\xC2\xA7" "1.dat"));

  // Everything selected: nothing kept. Nothing selected: everything kept.
  RemoveSelection(RowsOf(log, {true, true, true, true}), state);
  EXPECT_TRUE(state.everythingSelected);
  EXPECT_EQ(state.keptLog, "");
  EXPECT_EQ(SelectionRows(state.workingLog), SelectionRows(log));
  RemoveSelection(RowsOf(log, {false, false, false, false}), state);
  EXPECT_FALSE(state.everythingSelected);
  EXPECT_EQ(state.workingLog, "");
  EXPECT_EQ(SelectionRows(state.keptLog), SelectionRows(log));

  // Back to automatic removal.
  SelectEverything(state);
  EXPECT_EQ(state.workingLog, log);
  EXPECT_EQ(state.keptLog, "");
  EXPECT_TRUE(state.everythingSelected);
}

TEST(UuninstSelection, RowsOfAnotherFormAreIgnored) {
  TUninstallState state;
  RemoveSelection({{"FOLDER: Name=C:\\a", false},
                   {"FILE Name=C:\\b", false},
                   {"file: Name=C:\\c", false},
                   {"REGISTER: Key=HKEY_CURRENT_USER\\A: B" + kFieldJoin + "Name=V", true}},
                  state);
  EXPECT_TRUE(state.everythingSelected);
  // Split at the first ": " only.
  EXPECT_EQ(Records(state.workingLog, kLogUninstall, kListRegisters),
            (std::vector<std::string>{"Key=HKEY_CURRENT_USER\\A: B" + kFieldJoin + "Name=V"}));
}

TEST(UuninstSafety, DeviceNames) {
  for (const char* name : {"CON", "con", "NUL.txt", "nul.tar.gz", "Aux ", "PRN. .", "COM1", "lpt9.log",
                           "CONIN$", "conout$", "CLOCK$"})
    EXPECT_TRUE(IsDeviceName(name)) << name;
  for (const char* name : {"CONSOLE", "COM0", "COM10", "LPT", "a.con", "NULL", "", "."})
    EXPECT_FALSE(IsDeviceName(name)) << name;
}

TEST(UuninstSafety, RemovablePathTexts) {
  for (const char* path : {"C:\\Prog\\a.dat", "c:\\a b\\c.d", "C:\\Prog\\\xC2\xA7" "1.dat", "C:\\"})
    EXPECT_TRUE(IsRemovablePathText(path)) << path;
  for (const char* path : {"", "a.dat", "C:a.dat", "\\\\server\\share\\a", "C:\\Prog\\..\\Windows\\a.dll",
                           "C:\\Prog\\.\\a", "C:\\Prog\\", "C:\\Prog\\nul", "C:\\CON\\a.dat",
                           "C:\\Prog\\com3.txt", "C:\\Prog\\a*.dat", "C:\\Prog\\a.dat:stream",
                           "C:\\Prog/..\\a"})
    EXPECT_FALSE(IsRemovablePathText(path)) << path;
}

// The private copy's marker comes off the front of its arguments, value and
// blanks with it, and nowhere else counts.
TEST(UuninstPrivateCopy, MarkerTakenOffTheFrontOnly) {
  struct {
    const char* arguments;
    bool taken;
    const char* rest;
  } cases[] = {
      {"/PRIVATECOPY=12,34,56 /S C:\\P\\Instlog.lsl", true, "/S C:\\P\\Instlog.lsl"},
      {"/privatecopy=1,2,3   /ELEVATED /S x", true, "/ELEVATED /S x"},
      {"/PRIVATECOPY=1,2,3", true, ""},
      {"/S /PRIVATECOPY=1,2,3 x", false, "/S /PRIVATECOPY=1,2,3 x"},
      {" /PRIVATECOPY=1,2,3 x", false, " /PRIVATECOPY=1,2,3 x"},
      {"/PRIVATECOPY x", false, "/PRIVATECOPY x"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string arguments = c.arguments;
    EXPECT_EQ(TakePrivateCopyMarker(arguments), c.taken) << c.arguments;
    EXPECT_EQ(arguments, c.rest) << c.arguments;
  }
}

}  // namespace
