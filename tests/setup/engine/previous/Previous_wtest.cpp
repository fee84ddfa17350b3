// Earlier installations on the machine: the search through the uninstall
// registrations at start-up (own key, REPLACE, NONE, ABORT, update-only
// packages, stale registrations, missing and damaged logs, modes), the update
// run that follows, and the target folder check.
#include <gtest/gtest.h>

#include "LogFingerprint.h"
#include "PreviousKit.h"

using namespace previous;

namespace {

struct Detect : ::testing::Test {
  TWorld w{"prev_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  TPreviousInstall prev;
  std::string oldDir() { return w.e.root + "\\Old"; }
  std::string oldLog() { return oldDir() + "\\Instlog.lsl"; }
  std::string oldKey() { return w.e.uninstKey + "_old"; }
  bool Run() { return DetectPreviousInstall(w.e.s->dlg, prev); }
  std::vector<std::string> Titles() { return w.e.Dialogs(); }
};

TEST_F(Detect, FirstInstallFindsNothing) {
  w.Start({});
  EXPECT_TRUE(Run());
  EXPECT_EQ(0, prev.state);
  EXPECT_EQ("0", w.Var("@UPDATESTATE"));
  EXPECT_TRUE(Titles().empty());
  EXPECT_FALSE(prev.keepFolders);
  EXPECT_EQ("INTR;FLDR;SHRT;READY;SEND", w.Var("@WIZARDPAGES"));
  EXPECT_TRUE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(w.e.LogPath(), prev.logPath);
}

// The product installed by a real run registers itself; the next setup finds
// its own key (APPEND), keeps the earlier folder and merges the earlier log.
TEST_F(Detect, OwnKeyIsUpdatedInPlace) {
  const std::string lists =
      ListSection("FILES", {FileRec("«@T»\\un.exe", "[0000]"), FileRec("«@T»\\a.dat", "[0001]")}) +
      ListSection("REGISTER",
                  {Rec({{"Groups", "BASE"},
                        {"Key", "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + "«@UNINSTKEY»"},
                        {"Name", "UninstallString"}, {"Type", "TEXT"},
                        {"Data", "«@T»\\un.exe «@T»\\Instlog.lsl"}})});
  w.Start({}, true, lists);
  SetVariable(*w.ctx, "@SMFOLDERSUB", "First Group");
  w.e.Add("[0000]", "MZ");
  w.e.Add("[0001]", "first");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(CheckTargetFolder(w.e.s->dlg, prev));
  UsePreviousInstall(prev, w.e.s->run);
  ASSERT_TRUE(w.e.Run());

  // Again: the folder the user would choose now differs, the earlier one wins.
  w.Start({}, true, lists);
  SetVariable(*w.ctx, "@T", w.e.root + "\\Elsewhere");
  w.e.Add("[0000]", "MZ");
  w.e.Add("[0001]", "second");
  w.e.s->win.Answer("DLG_PRGRMEXIST_UPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ(std::vector<std::string>{"DLG_PRGRMEXIST_UPDATE"}, Titles());
  EXPECT_EQ("Sample Product", w.e.s->win.seen[0].text);
  EXPECT_EQ(3, prev.state);
  EXPECT_EQ("3", w.Var("@UPDATESTATE"));
  EXPECT_EQ(w.e.LogPath(), prev.logPath);
  EXPECT_TRUE(prev.keepFolders);
  EXPECT_EQ(w.e.target, prev.folder);
  EXPECT_EQ("First Group", prev.startGroup);
  EXPECT_EQ("INTR;READY;SEND", w.Var("@WIZARDPAGES"));
  EXPECT_TRUE(prev.hasOldKey);
  EXPECT_TRUE(prev.sameKey);
  EXPECT_EQ("BASE", prev.groups);

  // The wizard puts the earlier folder in force; the run updates it.
  SetVariable(*w.ctx, "@T", prev.folder);
  UsePreviousInstall(prev, w.e.s->run);
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ("second", ReadBytes(w.e.target + "\\a.dat"));
  EXPECT_NE(std::string::npos, w.e.Log().find("List of the items previously installed at "));
  EXPECT_FALSE(Exists(w.e.root + "\\Elsewhere"));

  // Answered No: the setup stops, with the dialog's result code.
  w.Start({}, true, lists);
  w.e.s->win.Answer("DLG_PRGRMEXIST_UPDATE", {dlgNo});
  EXPECT_FALSE(Run());
  EXPECT_EQ("1", w.Var("@SETUPRESULT"));
}

// An earlier log is Windows-1252 (WriteLog writes it so, as earlier setup
// programs did): the update reads it as such (its product's name, its
// records with their fields: the file the new version leaves out goes) and
// writes the new log in UTF-8 behind its mark.
TEST_F(Detect, AnUpdateReadsAnOlderLogAndWritesAUtf8One) {
  MakeFile(oldDir() + "\\kept.txt", "the earlier product's");
  w.WriteLog(oldLog(), "Caf\xC3\xA9 Product", oldDir(), oldKey(),
             {{"Files", {logfx::Rec({{"Name", oldDir() + "\\kept.txt"}, {"Time", "x"}})}}});
  ASSERT_NE(ReadBytes(oldLog()).find("Product=Caf\xE9 Product\r\n"), std::string::npos) << "the fixture is Windows-1252";
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  w.Start({Item(oldKey(), "APPEND")});
  w.e.s->win.Answer("DLG_PRGRMEXIST_UPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ("Caf\xC3\xA9 Product", w.e.s->win.seen.empty() ? "" : w.e.s->win.seen[0].text);
  SetVariable(*w.ctx, "@T", prev.folder);
  UsePreviousInstall(prev, w.e.s->run);
  ASSERT_TRUE(w.e.Run());
  EXPECT_FALSE(Exists(oldDir() + "\\kept.txt")) << "the earlier log's record was read";
  const std::string bytes = ReadBytes(oldLog());
  EXPECT_TRUE(TxtHasUtf8Bom(bytes));
  EXPECT_TRUE(TxtIsUtf8(bytes));
  EXPECT_EQ(LogHeaderValue(LogFileText(bytes), kLogProduct), "Sample Product");
}

TEST_F(Detect, ReplaceRemovesTheEarlierShortcuts) {
  const std::string oldLink = w.e.menu + "\\Old\\Old App.lnk";
  MakeFile(oldLink, "link");
  MakeFile(oldDir() + "\\x", "only the earlier product's");
  w.WriteLog(oldLog(), "Old Product", oldDir(), oldKey(),
             {{"Links", {logfx::FileRec(oldLink)}}, {"Files", {logfx::FileRec(oldDir() + "\\x")}}});
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  w.Start({Item(oldKey(), "REPLACE")}, true,
          ListSection("MENU", {Rec({{"Groups", "BASE"}, {"Name", "«@SMFOLDER»\\New App"},
                                    {"Link", "«@T»\\a.dat"}})}));
  w.e.s->win.Answer("DLG_PRGRMEXIST_UPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ(std::vector<std::string>{"DLG_PRGRMEXIST_UPDATE"}, Titles());
  EXPECT_EQ("Old Product", w.e.s->win.seen[0].text);
  EXPECT_EQ(2, prev.state);
  EXPECT_EQ(oldLog(), prev.logPath);
  EXPECT_EQ(oldDir(), w.Var("@OLDTGT"));
  EXPECT_TRUE(prev.hasOldKey);
  EXPECT_FALSE(prev.sameKey);

  SetVariable(*w.ctx, "@T", prev.folder);
  UsePreviousInstall(prev, w.e.s->run);
  ASSERT_TRUE(w.e.Run());
  EXPECT_FALSE(Exists(oldLink));
  EXPECT_FALSE(Exists(w.e.menu + "\\Old"));
  EXPECT_TRUE(Exists(w.e.menu + "\\New App.lnk"));
  // The earlier product's registration goes, and so does its file that this
  // package does not install: the new log no longer lists it.
  EXPECT_EQ("<none>", ValueText(HKEY_LOCAL_MACHINE, kUninstall + oldKey(), "UninstallString"));
  EXPECT_FALSE(Exists(oldDir() + "\\x"));
  std::string files = TxtReadKey(ReadBytes(oldLog()), "UNINSTALL", "Files", fmtRaw);
  EXPECT_EQ(std::string::npos, files.find(oldDir() + "\\x"));
  EXPECT_EQ(std::string::npos, TxtReadKey(ReadBytes(oldLog()), "UNINSTALL", "Links", fmtRaw)
                                   .find("Old App"));
}

// The answers of the other modes, and what the user's answer decides.
TEST_F(Detect, ModesAndTheirDialogs) {
  w.WriteLog(oldLog(), "Old Product", oldDir(), oldKey());
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  struct Row {
    const char* mode;
    bool ownKey;
    int32_t answer;
    bool goOn;
    int32_t state;
    const char* dialog;
  } rows[] = {
      {"NONE", true, dlgYes, true, 1, "DLG_PRGRMEXIST_NOUPDATE"},
      {"none", true, dlgNo, false, 1, "DLG_PRGRMEXIST_NOUPDATE"},
      {"ABORT", true, dlgOk, false, 4, "DLG_PRGRMCONFLICT_ABORT"},
      {"REP", true, dlgYes, true, 2, "DLG_PRGRMEXIST_UPDATE"},
      {"replace", true, dlgYes, true, 2, "DLG_PRGRMEXIST_UPDATE"},
      // Without a key of its own an update is not asked, and is an APPEND.
      {"REPLACE", false, dlgNo, true, 3, nullptr},
      {"Append", false, dlgNo, true, 3, nullptr},
      // A mode not in the table: found, but nothing to do.
      {"UPDATE", true, dlgNo, true, 0, nullptr},
  };
  for (const Row& r : rows) {
    w.Start({Item(oldKey(), r.mode)}, r.ownKey);
    w.e.s->win.Answer(r.dialog ? r.dialog : "", {r.answer});
    prev = TPreviousInstall();
    EXPECT_EQ(r.goOn, Run()) << r.mode;
    EXPECT_EQ(r.state, prev.state) << r.mode;
    EXPECT_EQ(std::to_string(r.state), w.Var("@UPDATESTATE")) << r.mode;
    std::vector<std::string> expected;
    if (r.dialog) expected.push_back(r.dialog);
    EXPECT_EQ(expected, Titles()) << r.mode;
    // Only an update fixes the folder and group pages.
    EXPECT_EQ(r.state == 2 || r.state == 3, prev.keepFolders) << r.mode;
    EXPECT_EQ(prev.keepFolders ? "INTR;READY;SEND" : "INTR;FLDR;SHRT;READY;SEND",
              w.Var("@WIZARDPAGES")) << r.mode;
  }
}

TEST_F(Detect, UpdateOnlyPackageWithoutTheEarlierProduct) {
  w.Start({Item(oldKey(), "APPEND")}, false);
  EXPECT_FALSE(Run());
  EXPECT_EQ(std::vector<std::string>{"DLG_PRGRMNOTEXIST_ABORT"}, Titles());
  EXPECT_EQ(-1, prev.state);
  EXPECT_EQ("-1", w.Var("@UPDATESTATE"));
  EXPECT_EQ("2", w.Var("@SETUPRESULT"));

  // A mode not in the table ends the search: the ABORT item behind it is
  // not examined, and the package still finds nothing to update.
  w.WriteLog(oldLog(), "Old Product", oldDir(), oldKey());
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  w.Register(oldKey() + "2", oldDir() + "\\un.exe", oldLog());
  w.Start({Item(oldKey(), "XYZ"), Item(oldKey() + "2", "ABORT")}, false);
  EXPECT_FALSE(Run());
  EXPECT_EQ(std::vector<std::string>{"DLG_PRGRMNOTEXIST_ABORT"}, Titles());
}

TEST_F(Detect, StaleRegistrationsAndMissingLogs) {
  // The first registration's program is gone; the second's log folder is no
  // path; the third has a string of another type; the fourth is found
  // although its log is missing.
  w.Register(oldKey() + "1", oldDir() + "\\gone.exe", oldLog(), false);
  w.Register(oldKey() + "2", oldDir() + "\\un.exe", "C:\\bad|folder\\Instlog.lsl");
  w.otherKeys.push_back(oldKey() + "3");
  RegValueWriteInt(HKEY_LOCAL_MACHINE, kUninstall + oldKey() + "3", "UninstallString", true, 5);
  w.Register(oldKey() + "4", oldDir() + "\\un.exe", oldDir() + "\\missing.lsl");
  w.Start({Item(oldKey() + "1", "ABORT"), Item(oldKey() + "2", "ABORT"),
           Item(oldKey() + "3", "ABORT"), "", Item(oldKey() + "4", "NONE")});
  w.e.s->win.Answer("DLG_PRGRMEXIST_NOUPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ(std::vector<std::string>{"DLG_PRGRMEXIST_NOUPDATE"}, Titles());
  EXPECT_EQ("", w.e.s->win.seen[0].text);  // no log: no earlier product name
  EXPECT_EQ(1, prev.state);
  EXPECT_EQ(oldDir() + "\\missing.lsl", prev.logPath);
  EXPECT_TRUE(prev.log.empty());

  // Nothing but stale registrations: nothing found.
  w.Start({Item(oldKey() + "1", "ABORT"), Item(oldKey() + "2", "ABORT")});
  EXPECT_TRUE(Run());
  EXPECT_EQ(0, prev.state);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(Detect, BadRegistrationsAndLogs) {
  // An "UninstallString" of 10,000 bytes names nothing that exists.
  w.otherKeys.push_back(oldKey() + "L");
  MakeFile(oldDir() + "\\un.exe", "MZ");
  std::string huge = oldDir() + "\\un.exe" + std::string(10000 - oldDir().size() - 7, 'x');
  ASSERT_EQ(10000u, huge.size());
  RegValueWriteText(HKEY_LOCAL_MACHINE, kUninstall + oldKey() + "L", "UninstallString", true,
                    huge, "TEXT");
  w.Start({Item(oldKey() + "L", "ABORT")});
  EXPECT_TRUE(Run());
  EXPECT_EQ(0, prev.state);
  // The same with a log path of 10,000 bytes behind a real program: the log
  // folder is no path.
  RegValueWriteText(HKEY_LOCAL_MACHINE, kUninstall + oldKey() + "L", "UninstallString", true,
                    oldDir() + "\\un.exe C:\\" + std::string(9980, 'y') + "\\Instlog.lsl", "TEXT");
  w.Start({Item(oldKey() + "L", "ABORT")});
  EXPECT_TRUE(Run());
  EXPECT_EQ(0, prev.state);

  // A previous log of binary garbage, then one cut inside its header.
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage += (char)((i * 7919) % 256);
  MakeFile(oldLog(), garbage);
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  w.Start({Item(oldKey(), "NONE")});
  w.e.s->win.Answer("DLG_PRGRMEXIST_NOUPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ(1, prev.state);
  EXPECT_EQ(LogFileText(garbage), prev.log) << "kept as read: without the mark, Windows-1252";
  MakeFile(oldLog(), "Signature=QV10\r\nProduct=Cut Prod");
  w.Start({Item(oldKey(), "NONE")});
  w.e.s->win.Answer("DLG_PRGRMEXIST_NOUPDATE", {dlgYes});
  EXPECT_TRUE(Run());
  EXPECT_EQ("Cut Prod", w.Var("@OLDPRD"));
  EXPECT_EQ("QV10C", w.Var("@OLDINSTSIGN"));
}

TEST_F(Detect, OldLogFormFromDisk) {
  MakeFile(oldLog(), "Signature=QV10\r\nProduct=Old Form\r\nPath=" + oldDir() +
                         "\r\n\r\n[UNINSTALL]\r\nFiles=\r\n\"Name=C:\\a\"Time=x\r\n");
  w.Register(oldKey(), oldDir() + "\\un.exe", oldLog());
  w.Start({Item(oldKey(), "APPEND")}, false);
  EXPECT_TRUE(Run());
  EXPECT_EQ(3, prev.state);
  EXPECT_EQ("QV10C", w.Var("@OLDINSTSIGN"));
  EXPECT_EQ("\r\n\"Name=C:\\a" + kJoin + "Time=x", TxtReadKey(prev.log, "UNINSTALL", "Files", fmtRaw));
}

TEST_F(Detect, TargetFolderCheck) {
  w.Start({});
  ASSERT_TRUE(Run());
  // Another product's log in the chosen folder.
  w.WriteLog(w.e.LogPath(), "Other Product", w.e.target, "OtherKey");
  EXPECT_FALSE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_EQ(std::vector<std::string>{"DLG_OWNEDFOLDER"}, Titles());
  EXPECT_EQ("Other Product", w.e.s->win.seen[0].text);
  EXPECT_EQ(0, prev.state);
  // The same product's log that no fingerprint of its registration vouches
  // for (anyone who may write the folder may have put it there): not the
  // earlier installation's; nothing of it is taken.
  w.WriteLog(w.e.LogPath(), "Sample Product", w.e.target, w.e.uninstKey);
  EXPECT_TRUE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_EQ(1u, Titles().size());
  EXPECT_EQ(0, prev.state);
  EXPECT_TRUE(prev.log.empty());
  EXPECT_EQ("", w.Var("@OLDPRD"));
  // Vouched for: an update in place, no dialog; @UPDATESTATE keeps the
  // start-up value.
  ASSERT_TRUE(LogFingerprintStore(w.e.uninstKey, ReadBytes(w.e.LogPath())));
  EXPECT_TRUE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_EQ(1u, Titles().size());
  EXPECT_EQ(3, prev.state);
  EXPECT_EQ("0", w.Var("@UPDATESTATE"));
  EXPECT_EQ("BASE;OLDEXTRA", prev.groups);
  UsePreviousInstall(prev, w.e.s->run);
  EXPECT_EQ(w.e.LogPath(), w.e.s->run.logPath);
  EXPECT_EQ(updAppend, w.e.s->run.updateState);
  EXPECT_FALSE(w.e.s->run.previousLog.empty());
  // The state now fixed, the folder's log is not read again.
  w.WriteLog(w.e.LogPath(), "Other Product", w.e.target, "OtherKey");
  EXPECT_TRUE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_EQ("Sample Product", w.Var("@OLDPRD"));

  // With NONE found at start-up, even the same product's log is refused.
  w.Start({});
  prev = TPreviousInstall();
  prev.state = updNoUpdate;
  w.WriteLog(w.e.LogPath(), "Sample Product", w.e.target, w.e.uninstKey);
  LogFingerprintRemove(w.e.uninstKey);
  EXPECT_FALSE(CheckTargetFolder(w.e.s->dlg, prev));
  EXPECT_EQ(std::vector<std::string>{"DLG_OWNEDFOLDER"}, Titles());

  // Folder texts.
  struct Row {
    const char* folder;
    bool ok;
  } rows[] = {{"", false}, {"C:", true}, {"C:\\", true}, {"C:\\a\\", false}, {"C:a", false},
              {"relative\\dir", false}, {"C:\\a\\..", false}, {"1:", false}};
  for (const Row& r : rows) {
    w.Start({});
    prev = TPreviousInstall();
    SetVariable(*w.ctx, "@T", r.folder);
    EXPECT_EQ(r.ok, CheckTargetFolder(w.e.s->dlg, prev)) << r.folder;
    EXPECT_EQ(r.ok ? 0u : 1u, Titles().size()) << r.folder;
    if (!r.ok) {
      EXPECT_EQ("DLG_FILENAMEERROR", Titles()[0]) << r.folder;
    }
  }
}

}  // namespace
