// File items: install modes, version and language conflicts with remembered
// answers, write-protected files, time comparison of files without version
// resources, missing package entries, unlogged files, attributes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DiagLog.h"
#include "EngineKit.h"
#include "SysLibs.h"

using namespace engine;

namespace {

// The log's list of a section ("" when absent), as stored.
std::string LogList(const std::string& log, const char* section, const char* list = "Files") {
  return TxtReadKey(log, section, list, fmtRaw);
}

TEST(EngineFiles, InstallModes) {
  struct Case {
    const char* mode;
    bool existing;
    const char* content;  // afterwards
    const char* section;  // status section
    bool removal;
  };
  const Case cases[] = {
      {"3", false, "new", "ADDED", true},       {"3", true, "new", "UPDATED", false},
      {"1", false, nullptr, "ADDED", true},     {"1", true, "new", "UPDATED", false},
      {"2", false, "new", "ADDED", true},       {"2", true, "old", "UPDATED", false},
      {"0", true, "old", "UPDATED", false},     {"abc", true, "new", "UPDATED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("InstMode=") + c.mode + (c.existing ? " existing" : " absent"));
    TEngine e("modes");
    std::string path = e.target + "\\f.txt";
    if (c.existing) MakeFile(path, "old", "2000/01/01 00:00:00");
    e.Start(ListSection("FILES", {FileRec("«@T»\\f.txt", "[0000]", {{"InstMode", c.mode},
                                                                      {"Time", "2001/01/01 00:00:00"}})}));
    e.Add("[0000]", "new");
    ASSERT_TRUE(e.Run());
    EXPECT_TRUE(e.Dialogs().empty());
    if (c.content)
      EXPECT_EQ(ReadBytes(path), c.content);
    else
      EXPECT_FALSE(Exists(path));
    std::string log = e.Log();
    EXPECT_NE(LogList(log, c.section).find("Name=" + path), std::string::npos) << log;
    EXPECT_EQ(LogList(log, "UNINSTALL") == Stored({Rec({{"Name", path}})}), c.removal) << log;
  }
}

// The fixture whose bytes these are, or "other".
std::string WhichFixture(const std::string& bytes) {
  for (const char* f : {"pay_v1_en.dll", "pay_v2_en.dll", "pay_v1_de.dll", "pay_v1_uc.dll"})
    if (bytes == Fixture(f)) return f;
  return "other";
}

// Whether the system's version services report a different language or code
// page (Wine's VerInstallFileA compares versions and file types only).
bool ServicesCompareLanguages() {
  TEngine e("probe");
  MakeFile(e.target + "\\p.dll", Fixture("pay_v1_de.dll"));
  MakeFile(e.root + "\\src\\p.dll", Fixture("pay_v1_en.dll"));
  char temp[260] = {0};
  UINT len = sizeof temp;
  DWORD r = SysVersionApi().VerInstallFileA(VIFF_DONTDELETEOLD, "p.dll", "p.dll", (e.root + "\\src").c_str(),
                                            e.target.c_str(), e.target.c_str(), temp, &len);
  return (r & (VIF_DIFFLANG | VIF_DIFFCODEPG)) != 0;
}

// A versioned library over another version or language on the machine.
struct Conflict {
  const char* onMachine;      // fixture already installed
  const char* incoming;       // fixture in the package
  const char* dialog;         // asked, or "" for none
  int32_t answer;
  const char* result;         // fixture on the machine afterwards
  const char* section;
};

void RunConflict(const Conflict& c) {
  SCOPED_TRACE(std::string(c.onMachine) + " <- " + c.incoming + " " + c.dialog);
  TEngine e("conflict");
  std::string path = e.target + "\\lib.dll";
  MakeFile(path, Fixture(c.onMachine));
  e.Start(ListSection("FILES", {FileRec("«@T»\\lib.dll", "[0000]")}));
  e.Add("[0000]", Fixture(c.incoming));
  if (*c.dialog) e.s->win.Answer(c.dialog, {c.answer});
  ASSERT_TRUE(e.Run());
  std::vector<std::string> expected;
  if (*c.dialog) expected.push_back(c.dialog);
  ASSERT_EQ(e.Dialogs(), expected);
  EXPECT_EQ(WhichFixture(ReadBytes(path)), c.result);
  EXPECT_NE(LogList(e.Log(), c.section).find("Name=" + path), std::string::npos) << e.Log();
  if (*c.dialog) {
    EXPECT_EQ(e.s->win.seen[0].text, path);
  }
  // The completed run sets the result code 0 whatever the answers were.
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
  // No temporary file of the version services is left behind.
  std::string tree = Snapshot(e.target);
  EXPECT_EQ(tree.find("\\VER"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("\\ver"), std::string::npos) << tree;
}

TEST(EngineFiles, VersionConflicts) {
  const Conflict cases[] = {
      {"pay_v2_en.dll", "pay_v1_en.dll", "DLG_FILEOLDER", dlgNo, "pay_v2_en.dll", "SKIPPED"},
      {"pay_v2_en.dll", "pay_v1_en.dll", "DLG_FILEOLDER", dlgYes, "pay_v1_en.dll", "UPDATED"},
      {"pay_v2_en.dll", "pay_v1_en.dll", "DLG_FILEOLDER", dlgAll, "pay_v1_en.dll", "UPDATED"},
      {"pay_v1_en.dll", "pay_v2_en.dll", "", 0, "pay_v2_en.dll", "UPDATED"},
  };
  for (const Conflict& c : cases) RunConflict(c);
}

TEST(EngineFiles, LanguageConflicts) {
  if (!ServicesCompareLanguages())
    GTEST_SKIP() << "this system's VerInstallFileA reports no language or code-page conflicts";
  const Conflict cases[] = {
      {"pay_v1_de.dll", "pay_v1_en.dll", "DLG_FILELANGUAGEDIFFERS", dlgNo, "pay_v1_de.dll", "SKIPPED"},
      {"pay_v1_de.dll", "pay_v1_en.dll", "DLG_FILELANGUAGEDIFFERS", dlgYes, "pay_v1_en.dll", "UPDATED"},
      {"pay_v1_uc.dll", "pay_v1_en.dll", "DLG_FILELANGUAGEDIFFERS", dlgNo, "pay_v1_uc.dll", "SKIPPED"},
  };
  for (const Conflict& c : cases) RunConflict(c);
}

TEST(EngineFiles, AllIsRememberedPerConflictKind) {
  TEngine e("remember");
  for (const char* n : {"a.dll", "b.dll", "c.dll", "d.dll"})
    MakeFile(e.target + "\\" + n, Fixture("pay_v2_en.dll"));
  SetFileAttributesA((e.target + "\\d.dll").c_str(), FILE_ATTRIBUTE_READONLY);
  e.Start(ListSection("FILES", {FileRec("«@T»\\a.dll", "[0000]"), FileRec("«@T»\\b.dll", "[0000]"),
                                FileRec("«@T»\\d.dll", "[0000]"), FileRec("«@T»\\c.dll", "[0000]")}));
  e.Add("[0000]", Fixture("pay_v1_en.dll"));
  e.s->win.Answer("DLG_FILEOLDER", {dlgAll});
  e.s->win.Answer("DLG_FILEWRITEPROTECTED", {dlgNo});
  ASSERT_TRUE(e.Run());
  // All for the newer-version kind: b.dll and c.dll go in without a question;
  // the write-protected d.dll still asks its own kind's dialog.
  EXPECT_EQ(e.Dialogs(), (std::vector<std::string>{"DLG_FILEOLDER", "DLG_FILEWRITEPROTECTED"}));
  for (const char* n : {"a.dll", "b.dll", "c.dll"})
    EXPECT_EQ(WhichFixture(ReadBytes(e.target + "\\" + n)), "pay_v1_en.dll") << n;
  EXPECT_EQ(WhichFixture(ReadBytes(e.target + "\\d.dll")), "pay_v2_en.dll");
  EXPECT_EQ(e.Var("@SETUPRESULT"), "0");
}

TEST(EngineFiles, FilesWithoutVersionCompareWriteTimes) {
  struct Case {
    const char* machineTime;
    const char* packageTime;
    bool asked;
  };
  const Case cases[] = {
      {"2005/01/01 00:00:00", "2001/01/01 00:00:00", true},   // the machine's is newer
      {"2001/01/01 00:00:00", "2001/01/01 00:00:00", false},  // equal: the new file is copied
      {"2000/01/01 00:00:00", "2001/01/01 00:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machineTime);
    TEngine e("times");
    std::string path = e.target + "\\t.txt";
    MakeFile(path, "machine", c.machineTime);
    e.Start(ListSection("FILES", {FileRec("«@T»\\t.txt", "[0000]", {{"Time", c.packageTime}})}));
    e.Add("[0000]", "package");
    e.s->win.Answer("DLG_FILEOLDER", {dlgNo});
    ASSERT_TRUE(e.Run());
    EXPECT_EQ(e.Dialogs().size(), c.asked ? 1u : 0u);
    EXPECT_EQ(ReadBytes(path), c.asked ? "machine" : "package");
    EXPECT_EQ(LocalTimeText(path), c.asked ? c.machineTime : c.packageTime);
  }
}

TEST(EngineFiles, WriteProtectedFile) {
  for (int32_t answer : {dlgNo, dlgYes}) {
    SCOPED_TRACE(answer);
    TEngine e("protected");
    std::string path = e.target + "\\ro.txt";
    MakeFile(path, "old", "2000/01/01 00:00:00");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    e.Start(ListSection("FILES", {FileRec("«@T»\\ro.txt", "[0000]", {{"Time", "2001/01/01 00:00:00"}})}));
    e.Add("[0000]", "new");
    e.s->win.Answer("DLG_FILEWRITEPROTECTED", {answer});
    ASSERT_TRUE(e.Run());
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEPROTECTED"});
    EXPECT_EQ(ReadBytes(path), answer == dlgYes ? "new" : "old");
    // Kept: still read-only. Replaced: the attributes the copy produced.
    EXPECT_EQ((Attributes(path) & FILE_ATTRIBUTE_READONLY) != 0, answer == dlgNo);
    EXPECT_NE(LogList(e.Log(), answer == dlgYes ? "UPDATED" : "SKIPPED").find(path), std::string::npos);
  }
}

TEST(EngineFiles, MissingPackageEntry) {
  // Skip: the item is logged as corrupted and the run goes on.
  {
    TEngine e("corrupt");
    e.Start(ListSection("FILES", {FileRec("«@T»\\gone.dat", "[0009]"), FileRec("«@T»\\ok.dat", "[0000]")}));
    e.Add("[0000]", "ok");
    e.s->win.Answer("DLG_FILECORRUPTED", {dlgSkip});
    ASSERT_TRUE(e.Run());
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILECORRUPTED"});
    EXPECT_EQ(e.s->win.seen[0].text, e.target + "\\gone.dat");
    std::string log = e.Log();
    EXPECT_EQ(LogList(log, "CORRUPTED").find(Stored({Rec({{"Name", e.target + "\\gone.dat"}, {"Time", ""}})})), 0u)
        << log;
    EXPECT_EQ(LogList(log, "UNINSTALL"), Stored({Rec({{"Name", e.target + "\\ok.dat"}})}));
    EXPECT_EQ(ReadBytes(e.target + "\\ok.dat"), "ok");
  }
  // Cancel: the run stops, is rolled back and keeps the dialog's code.
  {
    TEngine e("corrupt");
    e.Start(ListSection("FILES", {FileRec("«@T»\\ok.dat", "[0000]"), FileRec("«@T»\\gone.dat", "[0009]"),
                                  FileRec("«@T»\\late.dat", "[0000]")}));
    e.Add("[0000]", "ok");
    e.s->win.Answer("DLG_FILECORRUPTED", {dlgCancel});
    EXPECT_FALSE(e.Run());
    EXPECT_EQ(e.Var("@SETUPRESULT"), "5");
    EXPECT_FALSE(Exists(e.target));
    EXPECT_FALSE(Exists(e.LogPath()));
    EXPECT_FALSE(e.s->win.progressVisible);
  }
}

TEST(EngineFiles, SkipKeepsAConfirmedCancel) {
  TEngine e("skipcancel");
  e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]"), FileRec("«@T»\\gone.dat", "[0009]"),
                                FileRec("«@T»\\b.dat", "[0000]")}));
  e.Add("[0000]", "a");
  e.s->win.Answer("DLG_CONFIRMSETUPCANCEL", {dlgYes});
  e.s->win.Answer("DLG_FILECORRUPTED", {dlgSkip});
  // Cancel pressed and confirmed before the second item: that item still
  // runs to its end, and its Skip must not undo the cancel.
  e.s->win.cancelAtPump = 2;
  EXPECT_FALSE(e.Run());
  EXPECT_EQ(e.Dialogs(), (std::vector<std::string>{"DLG_CONFIRMSETUPCANCEL", "DLG_FILECORRUPTED"}));
  EXPECT_FALSE(Exists(e.target + "\\b.dat"));
  EXPECT_FALSE(Exists(e.target));
}

TEST(EngineFiles, UnloggedFileAndAttributes) {
  TEngine e("unlogged");
  e.Start(ListSection("FILES", {FileRec("«@T»\\quiet.dat", "[0000]", {{"LogWritten", "0"}}),
                                FileRec("«@T»\\hidden.dat", "[0000]", {{"Attributes", "$2"}}),
                                FileRec("«@T»\\plain.dat", "[0000]", {{"Attributes", "0"}})}));
  e.Add("[0000]", "x");
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(ReadBytes(e.target + "\\quiet.dat"), "x");
  std::string log = e.Log();
  EXPECT_EQ(log.find("quiet.dat"), std::string::npos) << log;
  // (Wine reports every file as archived.)
  EXPECT_EQ(Attributes(e.target + "\\hidden.dat") & ~FILE_ATTRIBUTE_ARCHIVE, (DWORD)FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(Attributes(e.target + "\\plain.dat") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
}

TEST(EngineFiles, RunWithEveryItemFilteredOut) {
  TEngine e("filtered");
  e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]"),
                                Rec({{"Name", "«@T»\\nogroup.dat"}, {"Pack id", "[0000]"}})}) +
              ListSection("REGISTER", {Rec({{"Groups", "BASE"}, {"Key", "HKEY_CURRENT_USER\\" + e.keys},
                                           {"Name", "v"}, {"Data", "1"}, {"Type", "T"}})}) +
              "[UNINSTALLCMD]\r\nTitle=Uninstall «@PRODUCT»\r\n",
          "OTHER;NONE");
  e.Add("[0000]", "a");
  ASSERT_TRUE(e.Run());
  EXPECT_FALSE(Exists(e.target + "\\a.dat"));
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "v"), "<none>");
  std::string log = e.Log();
  // The script's texts, then the built-in ones for the keys it leaves out.
  const std::string given = "Uninstall=" + e.uninstKey + "\r\n" + logfx::Texts({{"Title", "Uninstall Sample Product"}});
  EXPECT_EQ(log.substr(log.find("Uninstall="), given.size()), given);
  EXPECT_NE(log.find("\r\nDLGENDOK=Sample Product was removed from this computer.\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("List of the items"), std::string::npos);
}

// A file that cannot be written says why in the diagnostic log: its
// temporary copy meets a folder in its place (the run's own folder, made
// there while the run goes on), and the item's line carries the Windows
// error's code and text.
TEST(EngineFiles, AFileThatCannotBeWrittenLogsItsCause) {
  TEngine e("write_cause");
  MakeFile(e.target + "\\b.dat", "old", "2000/01/01 00:00:00");
  e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]"), FileRec("«@T»\\b.dat", "[0000]")}));
  e.Add("[0000]", "data");
  e.s->win.Answer("DLG_FILEWRITEERROR", {dlgSkip});
  TInstallRun* run = &e.s->run;
  std::string blocked;
  e.s->win.onPump = [run, &blocked](int32_t pump) {
    if (pump != 2) return;
    blocked = run->runTempDir + "b.dat";
    CreateDirectoryA(blocked.c_str(), nullptr);
  };
  const std::string diag = e.root + "-diag.log";
  ASSERT_TRUE(DiagLogOpen(diag));
  EXPECT_TRUE(e.Run());
  DiagLogClose();
  RemoveDirectoryA(blocked.c_str());
  RemoveDirectoryA(FsDirPart(blocked).c_str());
  const std::string log = ReadBytes(diag);
  FsDelete(diag);
  EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEWRITEERROR"});
  const std::string why = "its temporary copy could not be written (error ";
  size_t at = log.find(why);
  ASSERT_NE(at, std::string::npos) << log;
  const uint32_t code = (uint32_t)std::strtoul(log.c_str() + at + why.size(), nullptr, 10);
  EXPECT_NE(code, 0u);
  EXPECT_NE(log.find(SysFailureText("its temporary copy could not be written", SysFailure(code))), std::string::npos)
      << log;
}

}  // namespace
