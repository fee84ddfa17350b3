// An update and what the earlier version had that it does not install: the
// earlier log's files, values and shortcuts go (through the journal), unless
// the log is not vouched for and they lie outside the product's folders, or
// another installation still counts them; the earlier version's unchanged
// files give way whatever their dates.
#include <gtest/gtest.h>

#include "EngineKit.h"
#include "LogFingerprint.h"

using namespace engine;

namespace {

struct Dropped : ::testing::Test {
  TEngine e{"dropped"};
  std::string shared;  // a library in the system folder that others may count

  void SetUp() override {
    char sys[MAX_PATH];
    GetSystemDirectoryA(sys, sizeof sys);
    shared = FsLongPath(sys) + "\\qvengtest_dropped.dll";
    Forget();
  }
  void TearDown() override { Forget(); }
  void Forget() {
    FsDelete(shared);
    RegValueDelete(HKEY_LOCAL_MACHINE, kSharedDlls, shared);
  }

  // A session installing only a.dat over the earlier log, which the
  // registration vouches for when trusted.
  void Update(const std::string& previous, bool trusted, const std::string& moreLists = "") {
    e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]")}) + moreLists);
    e.Add("[0000]", "alpha");
    e.s->run.previousLog = previous;
    e.s->run.updateState = updAppend;
    if (trusted) ASSERT_TRUE(LogFingerprintStore(e.uninstKey, previous));
    ASSERT_TRUE(e.Run());
  }
};

struct TPlace {
  const char* name;
  bool trusted;
  bool outside;  // below the test's root, not the target folder
  bool removed;
};

// (A file reached through a junction or folder link stays too; Wine's
// links do not resolve for the programs, so only Windows can show it.)
const TPlace kPlaces[] = {
    {"InsideUntrusted", false, false, true},
    {"InsideTrusted", true, false, true},
    {"OutsideUntrusted", false, true, false},
    {"OutsideTrusted", true, true, true},
};

class DroppedPlace : public Dropped, public ::testing::WithParamInterface<TPlace> {};

TEST_P(DroppedPlace, GoesOnlyWhereItMay) {
  const TPlace& p = GetParam();
  const std::string file = p.outside ? e.root + "\\Elsewhere\\old.txt" : e.target + "\\deep\\sub\\old.txt";
  MakeFile(file, "only the earlier version's");
  const std::string previous = logfx::Header(e.target, e.uninstKey) +
                               logfx::Section("UNINSTALL", {{"Files", {logfx::FileRec(file)}}});
  Update(previous, p.trusted);
  EXPECT_EQ(Exists(file), !p.removed);
  // The folders it emptied go up to the target folder.
  if (!p.outside) EXPECT_FALSE(Exists(e.target + "\\deep"));
  EXPECT_TRUE(Exists(e.target + "\\a.dat"));
  std::string removal = TxtReadKey(e.Log(), "UNINSTALL", "Files", fmtRaw);
  EXPECT_EQ(removal.find("old.txt") == std::string::npos, p.removed) << removal;
}

INSTANTIATE_TEST_SUITE_P(Places, DroppedPlace, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<TPlace>& i) { return std::string(i.param.name); });

// A shared library another installation counts loses this product's count
// and stays; the last count takes the file with it.
TEST_F(Dropped, SharedLibraryGoesWithItsLastCount) {
  for (DWORD count : {2u, 1u}) {
    SCOPED_TRACE(count);
    MakeFile(shared, "shared");
    machine::SetSharedCount(shared, count);
    const std::string previous = logfx::Header(e.target, e.uninstKey) +
                                 logfx::Section("UNINSTALL", {{"Files", {logfx::FileRec(shared)}}});
    Update(previous, true);
    EXPECT_EQ(Exists(shared), count > 1);
    EXPECT_EQ(SharedCount(shared), count > 1 ? (int)count - 1 : 0);
    EXPECT_EQ(TxtReadKey(e.Log(), "UNINSTALL", "Files", fmtRaw).find("qvengtest_dropped"), std::string::npos);
  }
}

// A value of the earlier version goes where the log is vouched for; one this
// version writes stays.
TEST_F(Dropped, RegistryValuesOfTheEarlierVersion) {
  for (bool trusted : {false, true}) {
    SCOPED_TRACE(trusted);
    const std::string key = "HKEY_CURRENT_USER\\" + e.keys;
    machine::SetText(e.keys, "Old", "earlier");
    machine::SetText(e.keys, "Kept", "earlier");
    const std::string previous =
        logfx::Header(e.target, e.uninstKey) +
        logfx::Section("UNINSTALL", {{"Registers", {logfx::RegRec(key, "Old"), logfx::RegRec(key, "Kept")}}});
    Update(previous, trusted,
           ListSection("REGISTER", {Rec({{"Groups", "BASE"}, {"Key", key}, {"Name", "Kept"}, {"Type", "TEXT"},
                                         {"Data", "this version"}})}));
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Old"), trusted ? "<none>" : "TEXT:earlier");
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Kept"), "TEXT:this version");
  }
}

// An unversioned file of the earlier version that nobody changed (its
// digest, or in an older log its time) gives way to an older-dated file of
// this version without a question; a changed one is asked about.
TEST_F(Dropped, UnchangedFilesGiveWayWhateverTheirDates) {
  const std::string path = e.target + "\\a.dat";
  const std::string newer = "2010/06/01 12:00:00";
  struct TCase {
    const char* name;
    std::string fields;  // of the earlier status record, besides Name
    bool edited;
    bool replaced;
  };
  const TCase cases[] = {
      {"digest", "Digest=" + Sha256Hex("earlier"), false, true},
      {"digest, edited", "Digest=" + Sha256Hex("earlier"), true, false},
      {"time", "Time=" + LogTimeText(newer.c_str()), false, true},
      {"time, edited", "Time=" + LogTimeText(newer.c_str()), true, false},
      {"no record", "", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeFile(path, c.edited ? "edited" : "earlier", c.edited ? "2012/01/01 00:00:00" : newer.c_str());
    std::string record = "Name=" + path + (c.fields.empty() ? "" : kJoin + c.fields);
    std::string previous = logfx::Header(e.target, e.uninstKey) +
                           logfx::Section(c.fields.empty() ? "SKIPPED" : "ADDED", {{"Files", {record}}}) +
                           logfx::Section("UNINSTALL", {{"Files", {logfx::FileRec(path)}}});
    e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]", {{"Time", "2005/01/01 08:00:00"}})}));
    e.Add("[0000]", "this version");
    e.s->run.previousLog = previous;
    e.s->run.updateState = updAppend;
    e.s->win.Answer("DLG_FILEOLDER", {dlgNo});
    ASSERT_TRUE(e.Run());
    EXPECT_EQ(ReadBytes(path), c.replaced ? "this version" : c.edited ? "edited" : "earlier");
    EXPECT_EQ(e.s->win.seen.empty(), c.replaced);
  }
}

}  // namespace
