// FilesUt against real files: each test works in a folder of its own below the
// temporary folder, which is removed afterwards (and checked to be gone, so a
// handle left open by the helpers fails the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FilesUt.h"
#include "MachineState.h"
#include "Strut.h"

namespace {

using machine::Attributes;
using machine::Exists;
using machine::RemoveTree;

// The folder name joins the process id and the running test's name, for example
// "qvfs4711_AttrMatch", so two runs at the same time do not meet in one folder. The suite name is
// not part of it, so tests with equal names in FsFolder and FsTree would use the same path one
// after the other.
struct FsFolder : ::testing::Test {
  std::string dir;

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = TxtTempDir() + "\\qvfs" + std::to_string(GetCurrentProcessId()) + "_" + info->name();
    // Clears what an earlier run with the same process id may have left, because CreateDirectoryA
    // fails on a folder that exists.
    RemoveTree(dir);
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir;
  }

  void TearDown() override {
    RemoveTree(dir);
    EXPECT_FALSE(Exists(dir)) << "left behind: " << dir;
  }

  // Puts exactly one backslash between the two parts, so relative is given without a leading one.
  // A trailing backslash in it is kept, which several tests rely on.
  std::string P(const std::string& relative) const { return dir + "\\" + relative; }

  // The folder that will hold the file must exist already. A failed ASSERT leaves only this
  // helper, so the calling test is marked as failed but runs on.
  void Make(const std::string& relative, const std::string& content = "x") {
    ASSERT_TRUE(FsWriteAll(P(relative), content, fsModeReadWrite)) << relative;
  }

  // Makes one level only: the parent must be there, and the folder itself must not.
  void MakeDir(const std::string& relative) { ASSERT_TRUE(CreateDirectoryA(P(relative).c_str(), nullptr)); }
};

// A path below dir of exactly n bytes (n > dir + a few bytes): folders of up to
// 100-byte names, the last component filling the rest. Folders are made as far
// as the system allows (folder paths up to 247 bytes).
std::string PathOfLength(const std::string& dir, size_t n, bool makeFolders) {
  std::string p = dir;
  // The loop leaves 100 or 101 bytes for the last part. With a dir of 60 bytes and n = 259, 199
  // bytes are open: one folder name of min(100, 98) = 98 bytes brings p to 159, the loop ends at
  // 100, and a backslash with 99 times 'f' gives 259. The sizes are unsigned, so an n below the
  // length of dir would wrap to a huge number.
  while (n - p.size() > 101) {
    p += "\\" + std::string(std::min<size_t>(100, n - p.size() - 101), 'd');
    // The result is not looked at here. A folder that could not be made shows up when the caller
    // writes the file.
    if (makeFolders) CreateDirectoryA(p.c_str(), nullptr);
  }
  return p + "\\" + std::string(n - p.size() - 1, 'f');
}

// ---- whole-file reads and writes ---------------------------------------------

TEST_F(FsFolder, WriteAllThenReadAllKeepsEveryByte) {
  std::string bytes;
  // Because 7 is odd, the low byte of i * 7 runs through all 256 values, including NUL, CR, LF and
  // 0x1A, which a text mode would change. 70000 bytes is also more than a 16-bit length can hold.
  for (int i = 0; i < 70000; ++i) bytes += (char)(i * 7);
  ASSERT_TRUE(FsWriteAll(P("a.bin"), bytes, fsModeReadWrite));
  EXPECT_EQ(FsReadAll(P("a.bin"), fsModeRead), bytes);
  // A shorter write cuts the file after its bytes.
  ASSERT_TRUE(FsWriteAll(P("a.bin"), std::string("short"), fsModeReadWrite));
  EXPECT_EQ(FsReadAll(P("a.bin"), fsModeRead), "short");
  ASSERT_TRUE(FsWriteAll(P("empty"), std::string(), fsModeReadWrite));
  // FsReadAll gives an empty string for a failed open too, so only this check tells an empty file
  // from one that was never created.
  EXPECT_TRUE(Exists(P("empty")));
  EXPECT_EQ(FsReadAll(P("empty"), fsModeRead), "");
}

TEST_F(FsFolder, ByteBufferFormsMatchTheTextForms) {
  const std::vector<uint8_t> buf = {'a', 0, 'b', 0, 'c'};
  ASSERT_TRUE(FsWriteAll(P("b.bin"), buf, fsModeReadWrite));
  // The length 5 is spelled out because the constructor without it would stop at the first NUL and
  // compare with "a" alone.
  EXPECT_EQ(FsReadAll(P("b.bin"), fsModeRead), std::string("a\0b\0c", 5));
  // The buffer starts with a byte in it, so a read that appends instead of replacing would be
  // noticed.
  std::vector<uint8_t> in = {'x'};
  ASSERT_TRUE(FsReadAll(P("b.bin"), fsModeRead, in));
  EXPECT_EQ(in, buf);
  EXPECT_FALSE(FsReadAll(P("missing"), fsModeRead, in));
  // The buffer still held the five bytes of the read before. A failed read has to empty it, or a
  // caller could take old content for new.
  EXPECT_TRUE(in.empty());
}

TEST_F(FsFolder, FailedOpensGiveEmptyOrFalse) {
  EXPECT_EQ(FsReadAll(P("missing"), fsModeRead), "");
  EXPECT_FALSE(FsWriteAll(P("missing"), std::string("x"), fsModeRead | fsWrite));  // must exist
  EXPECT_FALSE(Exists(P("missing")));
  // Writing may create the file but not the folders above it.
  EXPECT_FALSE(FsWriteAll(P("no\\such\\folder.txt"), std::string("x"), fsModeReadWrite));
  EXPECT_FALSE(FsWriteAll("", std::string("x"), fsModeReadWrite));
  EXPECT_EQ(FsOpen("", fsModeRead), INVALID_HANDLE_VALUE);
}

// Each call answers its own failure: an earlier, unrelated one does not show
// through a later call.
TEST_F(FsFolder, OpensAndWritesAnswerTheirOwnError) {
  Make("a.txt", "old");
  struct Case {
    std::string path;
    uint32_t mode;
    uint32_t error;
  } opens[] = {
      {P("a.txt"), fsModeRead, 0},
      {P("missing"), fsModeRead, ERROR_FILE_NOT_FOUND},
      {P("no\\such\\folder.txt"), fsModeReadWrite, ERROR_PATH_NOT_FOUND},
      {P("a.txt"), fsWrite | fsCreateNew, ERROR_FILE_EXISTS},
      {"", fsModeRead, ERROR_INVALID_NAME},
  };
  for (const Case& c : opens) {
    // A start value that no case expects: a call that forgets to set error, on success as well, is
    // caught.
    uint32_t error = 12345;
    HANDLE h = FsOpen(c.path, c.mode, error);
    EXPECT_EQ(error, c.error) << c.path;
    // Handle and error must agree: the handle is invalid exactly when the error is not 0.
    EXPECT_EQ(h == INVALID_HANDLE_VALUE, c.error != 0) << c.path;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
  // A write that fails in its write, then one that fails in its open.
  EXPECT_EQ(FsWriteAllError(P("a.txt"), bytes, fsRead | fsShareRead), (uint32_t)ERROR_ACCESS_DENIED);
  EXPECT_EQ(FsWriteAllError(P("no\\such\\folder.txt"), bytes, fsModeReadWrite),
            (uint32_t)ERROR_PATH_NOT_FOUND);
  // Success has to give 0 right after two failures. A helper that passed on the thread's last
  // error without looking at its own result could still show one of them.
  EXPECT_EQ(FsWriteAllError(P("b.txt"), bytes, fsModeReadWrite), 0u);
  EXPECT_EQ(FsReadAll(P("b.txt"), fsModeRead), "new");
}

TEST_F(FsFolder, FailedWriteLeavesTheFileAsItWas) {
  Make("a.txt", "old");
  // Opened for reading only, so the write itself fails.
  EXPECT_FALSE(FsWriteAll(P("a.txt"), std::string("new"), fsRead | fsShareRead));
  // Finding all of "old" shows that neither the open nor the failed write cut the file.
  EXPECT_EQ(FsReadAll(P("a.txt"), fsModeRead), "old");
}

// ---- the mode word -----------------------------------------------------------

TEST_F(FsFolder, ModeWordCreatesWithAttributes) {
  const struct {
    uint32_t mode;
    DWORD attributes;  // of the new file (archive is added by the system)
  } cases[] = {
      {fsModeReadWriteRO, FILE_ATTRIBUTE_READONLY},
      {fsModeReadWrite | fsAttrHidden, FILE_ATTRIBUTE_HIDDEN},
      {fsModeReadWrite | fsAttrSystem, FILE_ATTRIBUTE_SYSTEM},
      {fsModeReadWrite | fsAttrArchive, FILE_ATTRIBUTE_ARCHIVE},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case gets a new file, f0 to f3, because CreateFile applies the attributes only when it
    // creates the file.
    std::string path = P("f" + std::to_string(i++));
    // For the read-only case the write still works: the attribute stops later opens for writing,
    // not the handle that created the file.
    ASSERT_TRUE(FsWriteAll(path, std::string("x"), c.mode));
    EXPECT_EQ(Attributes(path) & c.attributes, c.attributes) << c.mode;
    // The line above asks for the wanted bits, this one for no others. A hidden file with the
    // archive bit has 0x22: 0x22 & 0x02 gives 0x02, and once hidden, archive and normal are masked
    // out, 0 is left.
    EXPECT_EQ(Attributes(path) & ~(c.attributes | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL), 0u)
        << c.mode;
  }
}

TEST_F(FsFolder, ModeWordDispositionAndSharing) {
  EXPECT_EQ(FsOpen(P("a"), fsModeRead), INVALID_HANDLE_VALUE) << "must exist";
  HANDLE h = FsOpen(P("a"), fsRead | fsWrite | fsCreateNew | fsOpenAlways);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // This handle shares nothing, so it must be closed first. Otherwise the next open would fail
  // because the file is in use and prove nothing about create-new.
  CloseHandle(h);
  EXPECT_EQ(FsOpen(P("a"), fsRead | fsCreateNew | fsOpenAlways), INVALID_HANDLE_VALUE)
      << "create-new wins over open-or-create";
  // Others may read only: a second opener for writing is refused.
  h = FsOpen(P("a"), fsModeRead);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // This opener would share everything itself. It is refused because the handle already open
  // allows others to read only.
  EXPECT_EQ(FsOpen(P("a"), fsRead | fsWrite | fsShareRead | fsShareWrite), INVALID_HANDLE_VALUE);
  // Two readers get along, since each asks for reading only and lets the other read.
  HANDLE reader = FsOpen(P("a"), fsModeRead);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  CloseHandle(h);
  // Delete on close.
  h = FsOpen(P("temp"), fsModeReadWrite | fsShareWrite | fsDeleteOnClose);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Exists(P("temp")));
  CloseHandle(h);
  // Closing the only handle removed the file, without a call of FsDelete.
  EXPECT_FALSE(Exists(P("temp")));
}

// ---- deletion ------------------------------------------------------------------

TEST_F(FsFolder, DeleteGetsPastReadOnly) {
  ASSERT_TRUE(FsWriteAll(P("ro.txt"), std::string("x"), fsModeReadWriteRO));
  // Makes sure the file really is read-only. Without the bit, the delete below would succeed with
  // nothing to get past.
  ASSERT_TRUE(Attributes(P("ro.txt")) & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(FsDelete(P("ro.txt")));
  EXPECT_FALSE(Exists(P("ro.txt")));
  // Hidden and system files go without their attributes being touched first.
  for (DWORD attr : {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}) {
    // Made anew in each round, since the round before deleted it.
    Make("plain.txt");
    ASSERT_TRUE(SetFileAttributesA(P("plain.txt").c_str(), attr));
    EXPECT_TRUE(FsDelete(P("plain.txt"))) << attr;
    EXPECT_FALSE(Exists(P("plain.txt"))) << attr;
  }
}

TEST_F(FsFolder, DeleteRefusesMissingEmptyAndFolders) {
  MakeDir("sub");
  // The code tells the cases apart: a folder is refused and stays, a missing file and a missing
  // folder on the way each have their own error.
  EXPECT_EQ(FsDelete(P("sub")).code, (uint32_t)ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Exists(P("sub")));
  EXPECT_EQ(FsDelete(P("missing")).code, (uint32_t)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FsDelete(P("no\\such\\file")).code, (uint32_t)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(FsDelete(""));
}

TEST_F(FsFolder, DeleteOfAFileInUseKeepsItsAttributes) {
  ASSERT_TRUE(FsWriteAll(P("ro.txt"), std::string("x"), fsModeReadWriteRO));
  Make("plain.txt");
  // fsModeRead lets others read but not delete, so both deletes below meet a sharing violation
  // while these handles are open.
  HANDLE ro = FsOpen(P("ro.txt"), fsModeRead);
  HANDLE plain = FsOpen(P("plain.txt"), fsModeRead);
  ASSERT_NE(ro, INVALID_HANDLE_VALUE);
  ASSERT_NE(plain, INVALID_HANDLE_VALUE);
  // The read-only bit has to be cleared before the system would delete the file, and set again
  // once the delete fails. The code must still be that of the delete, not of the steps around it.
  EXPECT_EQ(FsDelete(P("ro.txt")).code, (uint32_t)ERROR_SHARING_VIOLATION);
  EXPECT_EQ(FsDelete(P("plain.txt")).code, (uint32_t)ERROR_SHARING_VIOLATION);
  // Closed before the checks, because an open handle would also keep TearDown from removing the
  // folder.
  CloseHandle(ro);
  CloseHandle(plain);
  ASSERT_TRUE(Exists(P("ro.txt")));
  EXPECT_TRUE(Attributes(P("ro.txt")) & FILE_ATTRIBUTE_READONLY) << "read-only put back";
  // Putting the bit back must not give it to a file that never had it.
  EXPECT_FALSE(Attributes(P("plain.txt")) & FILE_ATTRIBUTE_READONLY);
}

// ---- file times ----------------------------------------------------------------

FILETIME LocalTimeOf(const char* text) {
  SYSTEMTIME st = {};
  sscanf(text, "%hu/%hu/%hu %hu:%hu:%hu", &st.wYear, &st.wMonth, &st.wDay, &st.wHour, &st.wMinute,
         &st.wSecond);
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

TEST_F(FsFolder, TimesAreSetAndReadAsLocalTime) {
  Make("a.txt");
  FILETIME local = LocalTimeOf("2001/01/15 10:00:00");
  ASSERT_TRUE(FsSetTime(P("a.txt"), local, fsModeReadWrite));
  FILETIME back;
  ASSERT_TRUE(FsGetTime(P("a.txt"), back));
  // This alone would also hold if neither function converted anything. The raw times read below
  // settle that.
  EXPECT_EQ(CompareFileTime(&back, &local), 0);
  // The file itself holds the system (UTC) form, in all three times.
  FILETIME utc, created, accessed, written;
  // Windows applies the present offset from UTC here, daylight saving included, not the one valid
  // on the given date. In summer this January time is therefore shifted by the summer offset, and
  // the check holds only if FsSetTime converts in the same way.
  LocalFileTimeToFileTime(&local, &utc);
  HANDLE h = FsOpen(P("a.txt"), fsModeRead);
  ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
  CloseHandle(h);
  EXPECT_EQ(CompareFileTime(&written, &utc), 0);
  EXPECT_EQ(CompareFileTime(&created, &utc), 0);
  EXPECT_EQ(CompareFileTime(&accessed, &utc), 0);
}

TEST_F(FsFolder, TimeFailures) {
  FILETIME t = LocalTimeOf("2001/01/15 10:00:00");
  EXPECT_FALSE(FsGetTime(P("missing"), t));
  // Without fsOpenAlways the missing file is not created, so there is nothing to set a time on.
  EXPECT_FALSE(FsSetTime(P("missing"), t, fsModeReadWrite & ~fsOpenAlways));
}

TEST_F(FsFolder, CompareTime) {
  Make("old.txt");
  Make("new.txt");
  Make("same.txt");
  ASSERT_TRUE(FsSetTime(P("old.txt"), LocalTimeOf("2001/01/15 10:00:00"), fsModeReadWrite));
  ASSERT_TRUE(FsSetTime(P("same.txt"), LocalTimeOf("2001/01/15 10:00:00"), fsModeReadWrite));
  // One second later than the others, so that a single second decides the order.
  ASSERT_TRUE(FsSetTime(P("new.txt"), LocalTimeOf("2001/01/15 10:00:01"), fsModeReadWrite));
  EXPECT_EQ(FsCompareTime(P("old.txt"), P("new.txt")), -1);
  EXPECT_EQ(FsCompareTime(P("new.txt"), P("old.txt")), 1);
  EXPECT_EQ(FsCompareTime(P("old.txt"), P("same.txt")), 0);
  // 0 means equal times but also a file that cannot be read, on either side. A caller that needs
  // to know which must check that both files exist.
  EXPECT_EQ(FsCompareTime(P("old.txt"), P("missing")), 0);
  EXPECT_EQ(FsCompareTime(P("missing"), P("new.txt")), 0);
}

// ---- short and long forms --------------------------------------------------------

TEST_F(FsFolder, ShortAndLongForms) {
  MakeDir("Program Files");
  MakeDir("Program Files\\Long Folder Name");
  Make("Program Files\\Long Folder Name\\Some Library.dll");
  std::string full = P("Program Files\\Long Folder Name\\Some Library.dll");
  std::string shortForm = FsShortPath(full);
  ASSERT_FALSE(shortForm.empty());
  // Needs a volume that creates 8.3 names. Where they are switched off, the short form equals the
  // long one and this check fails.
  EXPECT_NE(shortForm, full);
  EXPECT_TRUE(Exists(shortForm));
  EXPECT_EQ(FsShortPath(P("missing")), "");
  EXPECT_EQ(FsShortPath(""), "");
  // The long form names each component as the file system stores it (the
  // temporary folder itself may be given in its short form).
  std::string base = FsLongPath(dir);
  ASSERT_FALSE(base.empty());
  std::string longForm = FsLongPath(shortForm);
  EXPECT_EQ(longForm, base + "\\Program Files\\Long Folder Name\\Some Library.dll");
  std::string upper = full;
  // The cast to uint8_t keeps bytes above 127 from turning into negative numbers.
  for (char& c : upper) c = (char)TxtUpCase((uint8_t)c);
  // substr(2) drops the drive letter and its colon, so the letter case of the drive is not
  // compared, only that of the components after it.
  EXPECT_EQ(FsLongPath(upper).substr(2), longForm.substr(2));
}

TEST_F(FsFolder, LongFormFailures) {
  Make("a.txt");
  EXPECT_EQ(FsLongPath(P("missing\\a.txt")), "");
  // a.txt exists but is a file, so nothing can lie below it. The trailing backslash further down
  // fails although the file is there.
  EXPECT_EQ(FsLongPath(P("a.txt\\b")), "");
  // A file search would take "a*" as a pattern and find a.txt, so the wildcard has to be refused
  // before the system sees it.
  EXPECT_EQ(FsLongPath(P("a*")), "") << "wildcards are no valid path";
  EXPECT_EQ(FsLongPath(P("a.txt\\")), "");
  EXPECT_EQ(FsLongPath("a.txt"), "");
  EXPECT_EQ(FsLongPath(""), "");
  // The first three characters, such as "C:\", which requires a temporary folder on a drive letter
  // and not on a network share.
  std::string root = dir.substr(0, 3);
  EXPECT_EQ(FsLongPath(root), root);
}

// ---- attributes ------------------------------------------------------------------

TEST_F(FsFolder, AttrMatch) {
  Make("a.txt");
  MakeDir("sub");
  EXPECT_TRUE(FsAttrMatch(P("a.txt"), fsMaskPlainFile));
  EXPECT_FALSE(FsAttrMatch(P("a.txt"), fsMaskFolder));
  EXPECT_TRUE(FsAttrMatch(P("sub"), fsMaskFolder));
  EXPECT_FALSE(FsAttrMatch(P("sub"), fsMaskPlainFile));
  // GetFileAttributes reports a failure as 0xFFFFFFFF, a value with every bit set. Tested against
  // a mask without a check for failure, it would match anything.
  EXPECT_FALSE(FsAttrMatch(P("missing"), 0xFFFFFFFF));
  EXPECT_FALSE(FsAttrMatch("", 0xFFFFFFFF));
}

// ---- folder chains ---------------------------------------------------------------

TEST_F(FsFolder, ForceDirsCreatesFromTheFirstMissingComponent) {
  EXPECT_TRUE(FsForceDirs(P("a\\b\\c")));
  EXPECT_TRUE(FsAttrMatch(P("a\\b\\c"), fsMaskFolder));
  // A chain that exists already is a success, so callers need not check first.
  EXPECT_TRUE(FsForceDirs(P("a\\b\\c")));
  EXPECT_TRUE(FsForceDirs(P("a\\b\\d\\")));
  EXPECT_TRUE(FsAttrMatch(P("a\\b\\d"), fsMaskFolder));
  Make("file");
  // A file in the place of a folder stops the chain.
  EXPECT_FALSE(FsForceDirs(P("file\\x")));
  EXPECT_FALSE(Exists(P("file\\x")));
}

TEST_F(FsFolder, ForceDirsNeedsADriveAndValidNames) {
  EXPECT_FALSE(FsForceDirs("relative\\folder"));
  EXPECT_FALSE(FsForceDirs("\\no\\drive"));
  EXPECT_FALSE(FsForceDirs(""));
  EXPECT_FALSE(FsForceDirs(P("bad*name\\x")));
  EXPECT_FALSE(FsForceDirs(P("bad?name")));
  // ".." is refused although the path has a valid canonical form.
  EXPECT_FALSE(FsForceDirs(P("a\\..\\b")));
  EXPECT_FALSE(Exists(P("bad*name")));
  // The folder "a" would be the first one made for "a\..\b". That it is missing shows the names
  // are checked before anything is created.
  EXPECT_FALSE(Exists(P("a")));
}

TEST_F(FsFolder, RemoveEmptyDirsUpToTheStopFolder) {
  ASSERT_TRUE(FsForceDirs(P("Prog\\Sub\\Deep")));
  // Deep, Sub and Prog go in this order: the stop folder is itself removed when empty. The folder
  // above is empty by then too and stays only because the walk ends.
  FsRemoveEmptyDirs(P("Prog\\Sub\\Deep"), P("Prog"));
  EXPECT_FALSE(Exists(P("Prog")));
  EXPECT_TRUE(Exists(dir)) << "the walk ends at the stop folder";
}

TEST_F(FsFolder, RemoveEmptyDirsKeepsFoldersWithContentAndGoesOn) {
  ASSERT_TRUE(FsForceDirs(P("Prog\\Sub\\Deep\\Deeper")));
  Make("Prog\\Sub\\keep.txt");
  // Deeper and Deep go, Sub is held by keep.txt, and Prog is held by Sub. Trailing backslashes,
  // even doubled, change nothing in either argument.
  FsRemoveEmptyDirs(P("Prog\\Sub\\Deep\\Deeper\\\\"), P("Prog\\"));
  EXPECT_FALSE(Exists(P("Prog\\Sub\\Deep")));
  EXPECT_TRUE(Exists(P("Prog\\Sub\\keep.txt")));
}

// The stop folder is the same folder in any letter case, and a ".." in the
// text cannot walk the removal past it.
TEST_F(FsFolder, RemoveEmptyDirsComparesCanonicalPaths) {
  ASSERT_TRUE(FsForceDirs(P("Prog\\Sub")));
  FsRemoveEmptyDirs(P("Prog\\Sub"), P("PROG"));
  EXPECT_FALSE(Exists(P("Prog"))) << "stop folder in other letter case";
  EXPECT_TRUE(Exists(dir));
  ASSERT_TRUE(FsForceDirs(P("Prog\\Sub")));
  ASSERT_TRUE(FsForceDirs(P("Other\\Empty")));
  // As text this begins with the stop folder, but the two ".." lead up from Sub and Prog, so it
  // means Other\Empty beside Prog. Nothing may be removed.
  FsRemoveEmptyDirs(P("Prog\\Sub\\..\\..\\Other\\Empty"), P("Prog"));
  EXPECT_TRUE(Exists(P("Other\\Empty"))) << "outside the stop folder once canonical";
  EXPECT_TRUE(Exists(P("Prog\\Sub")));
  // Here the canonical forms are Prog\Sub and Prog, so both folders go.
  FsRemoveEmptyDirs(P("Prog\\.\\Sub\\"), P("Prog\\Sub\\.."));
  EXPECT_FALSE(Exists(P("Prog")));
  EXPECT_TRUE(Exists(P("Other\\Empty")));
}

TEST_F(FsFolder, RemoveEmptyDirsOnlyInsideTheStopFolder) {
  // "Prog2" begins with the bytes of "Prog" but is not inside it.
  ASSERT_TRUE(FsForceDirs(P("Prog2\\Sub")));
  MakeDir("Prog");
  FsRemoveEmptyDirs(P("Prog2\\Sub"), P("Prog"));
  EXPECT_TRUE(Exists(P("Prog2\\Sub")));
  // The same folder goes once its own parent is the stop folder, so it was the stop folder that
  // protected it before, not its content.
  FsRemoveEmptyDirs(P("Prog2\\Sub"), P("Prog2\\"));
  EXPECT_FALSE(Exists(P("Prog2")));
  EXPECT_TRUE(Exists(P("Prog")));
}

TEST_F(FsFolder, RemoveEmptyDirsNeverTouchesTheDriveItself) {
  // "C:" alone names the current folder of that drive; a walk that reaches the
  // drive (no stop folder, or the root as stop folder) must leave it alone.
  MakeDir("current");
  ASSERT_TRUE(FsForceDirs(P("a\\b")));
  char saved[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryA(P("current").c_str()));
  // The walk removes b and a and then reaches the test folder, which is not empty because it holds
  // "current". So the walk can go up to the root without taking the test's own folder along.
  FsRemoveEmptyDirs(P("a\\b"), dir.substr(0, 3));
  FsRemoveEmptyDirs(P("a"), "");
  // Set back before the checks, since a process keeps its current folder in use and TearDown could
  // not remove it.
  SetCurrentDirectoryA(saved);
  EXPECT_FALSE(Exists(P("a")));
  EXPECT_TRUE(Exists(P("current")));
}

// ---- command line ---------------------------------------------------------------

TEST_F(FsFolder, SplitCommandLineWithUnquotedBlanks) {
  ASSERT_TRUE(FsForceDirs(P("Program Files\\App")));
  Make("Program Files\\App\\un.exe");
  Make("Program Files\\App\\Instlog.lsl");
  std::string program, arguments;
  std::string uninstaller = P("Program Files\\App\\un.exe");
  std::string log = P("Program Files\\App\\Instlog.lsl");
  // The first blank after the test folder lies within "Program Files". Cutting there would give a
  // program "...\Program", which is no file, so the right cut is the blank after un.exe.
  ASSERT_TRUE(FsSplitCommandLine(uninstaller + " " + log, program, arguments));
  EXPECT_EQ(program, uninstaller);
  EXPECT_EQ(arguments, log);
  ASSERT_TRUE(FsSplitCommandLine("\"" + uninstaller + "\" \"" + log + "\"", program, arguments));
  EXPECT_EQ(program, uninstaller);
  // The program loses both quotes, the arguments only the opening one. Whoever uses them has to
  // expect the closing quote.
  EXPECT_EQ(arguments, log + "\"");
  // A folder is no program.
  EXPECT_FALSE(FsSplitCommandLine(P("Program Files\\App") + " x", program, arguments));
  // Both strings still held the results of the call before, and a failure must empty them.
  EXPECT_EQ(program, "");
  EXPECT_EQ(arguments, "");
}

TEST(FsSplitOwnCommandLine, NamesTheRunningProgram) {
  std::string program, arguments;
  ASSERT_TRUE(FsSplitOwnCommandLine(program, arguments));
  EXPECT_TRUE(FsAttrMatch(program, fsMaskPlainFile)) << program;
  // Ties the test to the name of its program: building it under another one fails here.
  EXPECT_EQ(FsNamePart(program).size(), strlen("FilesUt_wtest.exe")) << program;
  EXPECT_TRUE(TxtSame(FsNamePart(program), "FilesUt_wtest.exe", 0)) << program;
}

// ---- enumeration ----------------------------------------------------------------

// An enumeration callback that keeps every path in seen.
auto Collector(std::vector<std::string>& seen) {
  return [&seen](const std::string& path) {
    seen.push_back(path);
    return true;
  };
}


struct FsTree : FsFolder {
  void SetUp() override {
    // Must come first, as it creates the folder that everything below is put into.
    FsFolder::SetUp();
    Make("a.txt");
    Make("b.dat");
    ASSERT_TRUE(FsForceDirs(P("sub\\deeper")));
    Make("sub\\c.txt");
    Make("sub\\deeper\\d.txt");
    MakeDir("e.txt");  // a folder matching the pattern
  }

  std::vector<std::string> Enum(const std::string& pattern, uint32_t mask, bool sub) {
    std::vector<std::string> seen;
    // True means that the enumeration was not stopped, not that something was found, so it is
    // expected for empty results as well.
    EXPECT_TRUE(FsEnumFiles(P(pattern), mask, Collector(seen), sub));
    // The order of the entries is up to the file system. Sorting makes the result comparable with
    // the fixed lists.
    std::sort(seen.begin(), seen.end());
    return seen;
  }
};

TEST_F(FsTree, FilesOfOneFolder) {
  EXPECT_EQ(Enum("*.txt", fsMaskPlainFile, false), (std::vector<std::string>{P("a.txt")}));
  EXPECT_EQ(Enum("*", fsMaskPlainFile, false), (std::vector<std::string>{P("a.txt"), P("b.dat")}));
}

TEST_F(FsTree, FoldersNeverDotEntries) {
  // "." and ".." are folders that match "*" too, so they have to be left out by name.
  EXPECT_EQ(Enum("*", fsMaskFolder, false), (std::vector<std::string>{P("e.txt"), P("sub")}));
  EXPECT_EQ(Enum("*", fsMaskFolder, true),
            (std::vector<std::string>{P("e.txt"), P("sub"), P("sub\\deeper")}));
}

TEST_F(FsTree, IntoSubfolders) {
  // "sub" does not match "*.txt" and is entered all the same: the pattern selects what is
  // reported, not where the search goes. The folder e.txt matches but fails the mask.
  EXPECT_EQ(Enum("*.txt", fsMaskPlainFile, true),
            (std::vector<std::string>{P("a.txt"), P("sub\\c.txt"), P("sub\\deeper\\d.txt")}));
}

TEST_F(FsTree, CallbackStopsEverything) {
  std::vector<std::string> seen;
  auto stopAtSecond = [&](const std::string& path) {
    seen.push_back(path);
    return seen.size() < 2;
  };
  // Three files match and only one lies in the top folder, so at least one of the two seen comes
  // from a subfolder. The stop must reach every level. Which two are seen depends on the order,
  // hence only the count is checked.
  EXPECT_FALSE(FsEnumFiles(P("*.txt"), fsMaskPlainFile, stopAtSecond, true));
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FsTree, NothingMatches) {
  EXPECT_EQ(Enum("*.none", fsMaskPlainFile, true), (std::vector<std::string>{}));
  // A folder that does not exist counts as nothing found, not as a failure.
  EXPECT_EQ(Enum("missing\\*", 0xFFFFFFFF, true), (std::vector<std::string>{}));
}

// ---- disk space -----------------------------------------------------------------

TEST_F(FsFolder, DiskSpaceOfTheDrive) {
  uint64_t total = 1, free = 1;
  ASSERT_TRUE(FsDiskSpace(dir.substr(0, 3), total, free));
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  // The 64-bit products agree with the system's own 64-bit figures.
  ULARGE_INTEGER callerFree, allBytes, allFree;
  ASSERT_TRUE(GetDiskFreeSpaceExA(dir.substr(0, 3).c_str(), &callerFree, &allBytes, &allFree));
  // Only the totals are compared, because the free space can change between the two calls.
  EXPECT_EQ(total, allBytes.QuadPart);
  uint64_t folderTotal, folderFree;
  EXPECT_TRUE(FsDiskSpace(dir + "\\", folderTotal, folderFree));
  EXPECT_EQ(folderTotal, total);
}

TEST(FsDiskSpace, FailureGivesZeros) {
  uint64_t total = 1, free = 1;
  EXPECT_FALSE(FsDiskSpace("", total, free));
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(free, 0u);
  DWORD drives = GetLogicalDrives();
  // Bit 0 stands for A and bit 25 for Z; the search goes down from Z to the first letter not in
  // use. With Z taken and Y free it ends at 24, which gives "Y:\". One letter from D to Z must be
  // free.
  int unused = 25;
  while (unused > 2 && (drives & (1u << unused))) --unused;
  std::string missing = std::string(1, (char)('A' + unused)) + ":\\";
  // Set to 1 again, since the first failure left zeros that would hide a call that sets nothing.
  total = free = 1;
  EXPECT_FALSE(FsDiskSpace(missing, total, free)) << missing;
  EXPECT_EQ(total + free, 0u);
}

// ---- bad input: long paths and forbidden bytes -------------------------------------

TEST_F(FsFolder, PathOfTheLongestLengthWorks) {
  // MAX_PATH is 260 and counts the closing NUL, so 259 bytes is the longest path that fits.
  std::string p259 = PathOfLength(dir, 259, true);
  ASSERT_EQ(p259.size(), 259u);
  ASSERT_TRUE(FsWriteAll(p259, std::string("x"), fsModeReadWrite));
  EXPECT_EQ(FsReadAll(p259, fsModeRead), "x");
  EXPECT_TRUE(FsAttrMatch(p259, fsMaskPlainFile));
  EXPECT_TRUE(FsIsValidPath(p259));
  EXPECT_TRUE(TxtSame(FsLongPath(p259), p259, 0));
  std::string shortForm = FsShortPath(p259);
  EXPECT_FALSE(shortForm.empty());
  EXPECT_LE(shortForm.size(), 259u);
  std::vector<std::string> seen;
  // "*" is appended directly, so FsDirPart has to keep the trailing backslash. The deepest folder
  // holds just this one file.
  EXPECT_TRUE(FsEnumFiles(FsDirPart(p259) + "*", fsMaskPlainFile, Collector(seen), false));
  EXPECT_EQ(seen, (std::vector<std::string>{p259}));
  EXPECT_TRUE(FsDelete(p259));
}

// Paths beyond MAX_PATH work: FilesUt_Unicode_wtest.

TEST_F(FsFolder, ForbiddenBytesInNames) {
  // The last literal is in two pieces because a \x escape takes all hex digits that follow:
  // "\x01b" would be the single character 0x1B. "a:b" matters since NTFS reads it as a stream of
  // the file a.
  for (const char* name : {"a*b", "a?b", "a|b", "a<b", "a>b", "a\"b", "a:b", "a\x01" "b"}) {
    EXPECT_FALSE(FsIsValidPath(P(name))) << name;
    EXPECT_EQ(FsLongPath(P(name)), "") << name;
    EXPECT_FALSE(FsForceDirs(P(name))) << name;
  }
  std::vector<std::string> seen;
  EXPECT_TRUE(FsEnumFiles(P("*"), 0xFFFFFFFF, Collector(seen), true));
  // The message is built only if the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(seen.empty()) << seen.front();
}

}  // namespace
