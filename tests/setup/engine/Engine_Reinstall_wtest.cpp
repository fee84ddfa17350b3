// Installing twice into the same folder: the previous log's records merged
// into the new log, shared libraries counted once, an outdated registration
// key deleted.
#include <gtest/gtest.h>

#include "EngineKit.h"

using namespace engine;

namespace {

struct Reinstall : ::testing::Test {
  TEngine e{"again"};
  std::string shared;  // the shared library's place in the system folder
  std::string oldKey, newKey;

  void SetUp() override {
    char sys[MAX_PATH];
    GetSystemDirectoryA(sys, sizeof sys);
    shared = FsLongPath(sys) + "\\qvengtest_shared.dll";
    oldKey = e.uninstKey;
    newKey = e.uninstKey + "_new";
    Forget();
  }
  void TearDown() override { Forget(); }
  void Forget() {
    FsDelete(shared);
    RegValueDelete(HKEY_LOCAL_MACHINE, kSharedDlls, shared);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstall + newKey);
  }

  std::string Lists(const std::string& extraFile) {
    std::string un = "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + "«@UNINSTKEY»";
    std::vector<std::string> files = {
        FileRec("«@T»\\a.dat", "[0000]", {{"Time", "2001/01/15 10:00:00"}}),
        FileRec("«@T»\\qvengtest_shared.dll", "[0001]", {{"Shared", "True"}})};
    if (!extraFile.empty()) files.push_back(FileRec("«@T»\\" + extraFile, "[0000]", {{"Time", "2001/01/15 10:00:00"}}));
    return ListSection("FILES", files) +
           ListSection("REGISTER", {Rec({{"Groups", "BASE"}, {"Key", un}, {"Name", "UninstallString"},
                                         {"Type", "TEXT"}, {"Data", "u.exe «@T»\\Instlog.lsl"}})});
  }
  void Session(const std::string& extraFile) {
    e.Start(Lists(extraFile));
    e.Add("[0000]", "alpha");
    e.Add("[0001]", Fixture("pay_v1_en.dll"));
  }
};

TEST_F(Reinstall, MergedListsSharedCountsAndOutdatedKey) {
  Session("");
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(SharedCount(shared), 1);
  ASSERT_EQ(ReadBytes(shared), Fixture("pay_v1_en.dll"));
  const std::string first = e.Log();
  const std::string firstAdded = TxtReadKey(first, "ADDED", "Files", fmtRaw);
  const std::string firstRemoval = TxtReadKey(first, "UNINSTALL", "Files", fmtRaw);
  // The shared library is logged under its real path in the system folder.
  EXPECT_EQ(firstRemoval, Stored({logfx::FileRec(e.target + "\\a.dat"), logfx::FileRec(shared)}));

  // Second run: the previous log as the previous-installation check reads it,
  // a new registration key, one more file.
  Session("c.dat");
  e.s->run.previousLog = first;
  SetVariable(e.s->ctx, "@UNINSTKEY", newKey);
  ASSERT_TRUE(e.Run());
  std::string log = e.Log();
  // Counted by the first installation already.
  EXPECT_EQ(SharedCount(shared), 1);
  // The earlier registration is gone, the new one is there.
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, kUninstall + oldKey, "UninstallString"), "<none>");
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, kUninstall + newKey, "UninstallString"),
            "TEXT:u.exe " + e.LogPath());

  // ADDED: this run's records, the marker line, the previous run's records.
  std::string added = TxtReadKey(log, "ADDED", "Files", fmtRaw);
  std::string marker = "List of the items previously installed at " +
                       TxtReadKey(first, "", "Date", fmtText) + " " + TxtReadKey(first, "", "Time", fmtText) + " :";
  const std::string timeA = LogTimeText("2001/01/15 10:00:00");
  std::string sharedRec = "\r\n\"Name=" + shared + kJoin + "Time=";
  ASSERT_EQ(added.find(sharedRec), 0u) << added;
  size_t tail = added.find("\r\n", 2);
  const std::string digestA = FileDigest(e.target + "\\a.dat");
  EXPECT_EQ(added.substr(tail),
            Stored({Rec({{"Name", e.target + "\\c.dat"}, {"Time", timeA}, {"Digest", digestA}}), marker}) + firstAdded);
  EXPECT_EQ(TxtReadKey(log, "UPDATED", "Files", fmtRaw),
            Stored({Rec({{"Name", e.target + "\\a.dat"}, {"Time", timeA}, {"Digest", digestA}})}));
  // UNINSTALL: the previous records first, each new one once.
  EXPECT_EQ(TxtReadKey(log, "UNINSTALL", "Files", fmtRaw), firstRemoval + Stored({logfx::FileRec(e.target + "\\c.dat")}));
  // The registration values: updated, listed for removal once.
  std::string hklmNew = "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + newKey;
  std::string hklmOld = "HKEY_LOCAL_MACHINE\\" + std::string(kUninstall) + oldKey;
  EXPECT_EQ(TxtReadKey(log, "UNINSTALLREG", "Registers", fmtRaw),
            Stored({logfx::RegRec(hklmNew, "UninstallString")}));
  // The earlier key's value is no longer the product's: it went with the
  // update, and the merged log does not list it.
  EXPECT_EQ(TxtReadKey(log, "ADDED", "Registers", fmtRaw),
            Stored({Rec({{"Key", hklmNew}, {"Name", "UninstallString"}, {"Type", "TEXT"}, {"Data", "u.exe " + e.LogPath()}})}));
  EXPECT_EQ(log.find("Key=" + hklmOld + kJoin), std::string::npos);
  EXPECT_TRUE(Attributes(e.LogPath()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(Exists(e.LogPath() + ".new"));
}

TEST_F(Reinstall, SharedLibraryReplacingACopyIsCountedOnceAndLoggedAsAdded) {
  MakeFile(shared, Fixture("pay_v1_en.dll"));
  Session("");
  // A newer copy in the package.
  PackageDelete(e.s->ctx.package, "[0001]");
  e.Add("[0001]", Fixture("pay_v2_en.dll"));
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(ReadBytes(shared), Fixture("pay_v2_en.dll"));
  EXPECT_EQ(SharedCount(shared), 1);
  std::string log = e.Log();
  EXPECT_NE(TxtReadKey(log, "ADDED", "Files", fmtRaw).find("Name=" + shared), std::string::npos) << log;
  EXPECT_NE(TxtReadKey(log, "UNINSTALL", "Files", fmtRaw).find("Name=" + shared), std::string::npos) << log;
}

}  // namespace
