// A first installation end to end: files, registry values, a shortcut, the
// uninstaller file, and the install log byte for byte.
#include <gtest/gtest.h>

#include "EngineKit.h"

using namespace engine;

namespace {

// Both times go into the script's file records and are then checked twice, as the installed files'
// local times and, through LogTimeText, in the install log.
const char kTimeA[] = "2001/01/15 10:00:00";
const char kTimeB[] = "2002/03/04 05:06:07";

// Holds the script text and the path of the one installed file that TearDown deletes by name. The
// path stays empty until the test has worked it out.
struct FirstInstall : ::testing::Test {
  TEngine e{"first"};
  std::string uninstaller;

  // gtest calls this even when an ASSERT ends the test body early, so the uninstaller file goes
  // after a failed run too. An empty path means the test never got as far as naming it, and
  // nothing is deleted.
  void TearDown() override {
    if (!uninstaller.empty()) FsDelete(uninstaller);
  }

  // Builds the script with its variables unexpanded; the run fills them in, so the test can
  // compare the results with the expanded paths and names.
  std::string Lists() {
    std::string hkcu = "HKEY_CURRENT_USER\\" + e.keys;
    std::string un = "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + "«@UNINSTKEY»";
    // Several records are spelled differently from what the run must write. Type "T" is logged as
    // TEXT, "$FF" becomes 255, the lower-case root key is logged in capitals, and "0a1b ff"
    // becomes 0A1BFF. The record of group OTHER must leave no file, as the log's Groups line holds
    // only BASE.
    return ListSection("FILES",
                       {FileRec("«@T»\\a.dat", "[0000]",
                                {{"Size", "1024"}, {"Attributes", "33"}, {"Time", kTimeA}}),
                        FileRec("«@T»\\sub\\b.dat", "[0001]", {{"Time", kTimeB}}),
                        FileRec("«@T»\\lib.dll", "[0002]", {{"Size", "$400"}}),
                        FileRec("«@W»\\QvEngTest_first.exe", "[UNINSTALLER]",
                                {{"LogWritten", "False"}}),
                        Rec({{"Groups", "OTHER"}, {"Name", "«@T»\\other.dat"}, {"Pack id", "[0000]"}})}) +
           ListSection("REGISTER",
                       {Rec({{"Groups", "BASE"}, {"Key", un}, {"Name", "UninstallString"},
                             {"Type", "TEXT"},
                             {"Data", "«@W»\\QvEngTest_first.exe «@T»\\Instlog.lsl"}}),
                        Rec({{"Groups", "BASE"}, {"Key", un}, {"Name", "DisplayName"},
                             {"Data", "«@UNINSTDSP»"}, {"Type", "T"}}),
                        Rec({{"Groups", "BASE"}, {"Key", hkcu}, {"Name", "Count"},
                             {"Type", "INTEGER"}, {"Data", "$FF"}}),
                        Rec({{"Groups", "BASE"}, {"Key", "hkey_current_user\\" + e.keys + "\\Sub"},
                             {"Name", "Blob"}, {"Type", "BINARY"}, {"Data", "0a1b ff"}})}) +
           ListSection("MENU", {Rec({{"Groups", "BASE"}, {"Name", "«@SMFOLDER»\\Readme"},
                                     {"Link", "«@T»\\a.dat"}, {"Args", "one two"},
                                     {"WorkDir", "«@T»"}})}) +
           "[UNINSTALLCMD]\r\nCustomUninstall=1\r\nTitle=Uninstall «@PRODUCT»\r\n"
           "PAGE1=This program will uninstall «@PRODUCT».\r\n\"Press the Next button to continue\r\n";
  }
};

TEST_F(FirstInstall, FilesValuesShortcutAndLog) {
  // The file must be there before the run: that puts b.dat under UPDATED in the log and keeps it
  // out of the ADDED and UNINSTALL lists.
  MakeFile(e.target + "\\sub\\b.dat", "old b", "2000/01/01 00:00:00");
  e.Start(Lists());
  // Set before the run, so that TearDown knows the path whatever happens from here on.
  uninstaller = e.Var("@W") + "\\QvEngTest_first.exe";
  e.Add("[0000]", "alpha data");
  e.Add("[0001]", "new b data");
  e.Add("[0002]", Fixture("pay_v1_en.dll"));
  e.Add("[UNINSTALLER]", Fixture("pay_app.exe"));
  // Equals the two sizes the script declares, 1024 and $400 (also 1024). The packed contents don't
  // have these lengths: "alpha data" is ten bytes.
  e.s->run.totalSize = 2048;
  // 1 TiB, far more than totalSize. The shift needs the 64-bit literal, as a plain int is too
  // narrow for it.
  e.s->run.freeSpace = 1ull << 40;

  ASSERT_TRUE(e.Run());
  EXPECT_EQ(runCompleted, e.s->run.outcome);
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
  EXPECT_TRUE(e.Dialogs().empty());
  EXPECT_FALSE(e.s->win.progressVisible);
  // The progress range is the totalSize given above, not the number of bytes written.
  EXPECT_EQ(e.s->win.range, 2048);

  // Files: contents, times, attributes.
  EXPECT_EQ(ReadBytes(e.target + "\\a.dat"), "alpha data");
  EXPECT_EQ(LocalTimeText(e.target + "\\a.dat"), kTimeA);
  // The script's 33 is 1 (read-only) plus 32 (archive).
  EXPECT_EQ(Attributes(e.target + "\\a.dat"), (DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(ReadBytes(e.target + "\\sub\\b.dat"), "new b data");
  EXPECT_EQ(LocalTimeText(e.target + "\\sub\\b.dat"), kTimeB);
  EXPECT_EQ(ReadBytes(e.target + "\\lib.dll"), Fixture("pay_v1_en.dll"));
  EXPECT_EQ(ReadBytes(uninstaller), Fixture("pay_app.exe"));
  EXPECT_FALSE(Exists(e.target + "\\other.dat"));

  // Registry.
  std::string un = std::string(kUninstall) + e.uninstKey;
  // The script's «@T»\Instlog.lsl must come out as the path of the log that is read below.
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, un, "UninstallString"),
            "TEXT:" + uninstaller + " " + e.LogPath());
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, un, "DisplayName"), "TEXT:Sample Product");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Count"), "INTEGER:255");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys + "\\Sub", "Blob"), "BINARY:0A1BFF");

  // The shortcut.
  TLinkInfo link = ReadLink(e.menu + "\\Readme.lnk");
  ASSERT_TRUE(link.loaded);
  EXPECT_EQ(link.target, e.target + "\\a.dat");
  EXPECT_EQ(link.arguments, "one two");
  EXPECT_EQ(link.workDir, e.target);

  // The log, line for line, read-only.
  EXPECT_TRUE(Attributes(e.LogPath()) & FILE_ATTRIBUTE_READONLY);
  const std::string hklmUn = "HKEY_LOCAL_MACHINE\\" + un;
  const std::string hkcu = "HKEY_CURRENT_USER\\" + e.keys;
  const std::string timeA = LogTimeText(kTimeA), timeB = LogTimeText(kTimeB);
  std::string log = e.Log();
  // lib.dll has no "Time": its record holds the time of the run, read back here.
  std::string libRecord = "\"Name=" + e.target + "\\lib.dll" + kJoin + "Time=";
  // Stops here if the record is missing, since the position is used for the cut that follows; the
  // whole log is printed to show why.
  size_t at = log.find(libRecord);
  ASSERT_NE(at, std::string::npos) << log;
  // Takes the text between "Time=" and the next kJoin. With the record found at 500 and a
  // libRecord of 60 characters, the value starts at 560; a kJoin at 579 gives 579 - 500 - 60 = 19
  // characters.
  std::string libTime = log.substr(at + libRecord.size(), log.find(kJoin, at + libRecord.size()) - at - libRecord.size());
  EXPECT_FALSE(libTime.empty());
  // The time of lib.dll is copied from the log itself, so for that field the comparison proves
  // only its place; the check above proves that it isn't empty. Digests are computed from the
  // installed files. The uninstaller, whose record says LogWritten=False, appears in no file list,
  // and the two values under the uninstall key stand in UNINSTALLREG instead of UNINSTALL.
  std::string expected =
      "Signature=QV10C\r\nLanguage=^EN\r\nProduct=Sample Product\r\nProductId=SP1\r\n"
      "Date=" + e.Var("@DATE") + "\r\nTime=" + e.Var("@TIME") + "\r\nPath=" + e.target +
      "\r\nStart=Sample\r\nGroups=BASE\r\nUninstall=" + e.uninstKey + "\r\n" +
      logfx::Section("ADDED",
                     {{"Files",
                       {Rec({{"Name", e.target + "\\a.dat"}, {"Time", timeA}, {"Digest", FileDigest(e.target + "\\a.dat")}}),
                        Rec({{"Name", e.target + "\\lib.dll"}, {"Time", libTime},
                             {"Digest", FileDigest(e.target + "\\lib.dll")}})}},
                      {"Registers",
                       {Rec({{"Key", hklmUn}, {"Name", "UninstallString"}, {"Type", "TEXT"},
                             {"Data", uninstaller + " " + e.LogPath()}}),
                        Rec({{"Key", hklmUn}, {"Name", "DisplayName"}, {"Type", "TEXT"},
                             {"Data", "Sample Product"}}),
                        Rec({{"Key", hkcu}, {"Name", "Count"}, {"Type", "INTEGER"}, {"Data", "255"}}),
                        Rec({{"Key", hkcu + "\\Sub"}, {"Name", "Blob"}, {"Type", "BINARY"},
                             {"Data", "0A1BFF"}})}},
                      {"Links", {Rec({{"Name", e.menu + "\\Readme.lnk"}, {"Link", e.target + "\\a.dat"}})}}}) +
      logfx::Section("UNINSTALL",
                     {{"Files", {logfx::FileRec(e.target + "\\a.dat"), logfx::FileRec(e.target + "\\lib.dll")}},
                      {"Registers", {logfx::RegRec(hkcu, "Count"), logfx::RegRec(hkcu + "\\Sub", "Blob")}},
                      {"Links", {logfx::FileRec(e.menu + "\\Readme.lnk")}}}) +
      logfx::Section("UPDATED", {{"Files", {Rec({{"Name", e.target + "\\sub\\b.dat"}, {"Time", timeB},
                                                 {"Digest", FileDigest(e.target + "\\sub\\b.dat")}})}}}) +
      logfx::Section("UNINSTALLREG",
                     {{"Registers", {logfx::RegRec(hklmUn, "UninstallString"), logfx::RegRec(hklmUn, "DisplayName")}}}) +
      logfx::Texts({{"CustomUninstall", "1"},
                    {"Title", "Uninstall Sample Product"},
                    {"PAGE1", "This program will uninstall Sample Product.\r\nPress the Next button to continue"}});
  // The keys the script leaves out follow with their built-in texts.
  EXPECT_EQ(log.substr(0, expected.size()), expected);
  // The search starts after the part already compared, so a match inside that part can't satisfy
  // it. If the log is shorter than that, find returns npos and the check fails.
  EXPECT_NE(log.find("\r\nDLGSTART=Remove Sample Product from this computer now?\r\n", expected.size()),
            std::string::npos);
}

}  // namespace
