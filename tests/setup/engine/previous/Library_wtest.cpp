// The setup library under Wine: a real DLL written from the package into a
// private folder and loaded by its full path, called with its five arguments,
// using both callbacks (refusing a page, the closing call reading
// @SETUPRESULT, setting a variable, replacing a package entry that the file
// installation then writes), released with its file and folder; a library
// that cannot be loaded, and a planted library of the same name that is not
// loaded in its place.
#include <gtest/gtest.h>

#include "PreviousKit.h"

using namespace previous;

namespace {

struct Library : ::testing::Test {
  TWorld w{"lib_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  TSetupLibrary lib;
  TSetupPrograms programs;
  void TearDown() override { ReleaseSetupLibrary(lib); }
  void Start(const std::string& lists = std::string()) {
    w.Start({}, true, lists);
    w.e.Add(kSetupLibraryEntry, Fixture("qv_setuplib.dll"));
  }
  bool Allows(int32_t from, int32_t to, uintptr_t window = 0x1234) {
    return SetupLibraryAllows(lib, from, to, window);
  }
};

TEST_F(Library, LoadedFromAPrivateFolderAndAskedAtPageChanges) {
  Start();
  ASSERT_TRUE(LoadSetupLibrary(*w.ctx, lib));
  ASSERT_NE(nullptr, lib.module);
  // Its own new folder below the run's base (the protected run root for an
  // elevated run, as every run under Wine is), under the library's name.
  const std::string base = RunTempBase(*w.ctx);
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(lib.folder + kSetupLibraryName, lib.path);
  EXPECT_EQ(0u, lib.folder.find(base));
  EXPECT_GT(lib.folder.size(), base.size() + 1);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  EXPECT_FALSE(Exists(std::string(windows) + "\\" + kSetupLibraryName));
  EXPECT_EQ(Fixture("qv_setuplib.dll"), ReadBytes(lib.path));
  EXPECT_EQ((HMODULE)lib.module, GetModuleHandleA(lib.path.c_str()));

  // The five arguments, both callbacks; the lowest byte of the answer counts.
  SetVariable(*w.ctx, "@LIBREFUSE", "2:3");
  EXPECT_TRUE(Allows(0, 1));
  EXPECT_TRUE(Allows(1, 2));
  EXPECT_FALSE(Allows(2, 3, 0xABCD));
  EXPECT_EQ("0:1:1234:1:1;1:2:1234:1:1;2:3:abcd:1:1;", w.Var("@LIBCALLS"));

  // A second run's library lies in a folder of its own.
  TWorld other("lib_other");
  other.Start({});
  other.e.Add(kSetupLibraryEntry, Fixture("qv_setuplib.dll"));
  TSetupLibrary second;
  ASSERT_TRUE(LoadSetupLibrary(*other.ctx, second));
  EXPECT_NE(lib.folder, second.folder);
  ReleaseSetupLibrary(second);

  // Released: the module, the file and the folder are gone.
  const std::string path = lib.path, folder = lib.folder;
  ReleaseSetupLibrary(lib);
  EXPECT_EQ(nullptr, GetModuleHandleA(path.c_str()));
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Allows(2, 3));  // no library: every change allowed
}

TEST_F(Library, ClosingCallAndCallbacks) {
  Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]")}));
  w.e.Add("[0000]", "package data");
  ASSERT_TRUE(LoadSetupLibrary(*w.ctx, lib));
  // The library sets a variable and replaces a package entry.
  SetVariable(*w.ctx, "@LIBSETNAME", "@FROMLIB");
  SetVariable(*w.ctx, "@LIBSETVALUE", "set by the library");
  SetVariable(*w.ctx, "@LIBENTRY", "[0000]");
  SetVariable(*w.ctx, "@LIBENTRYDATA", "replaced by the library");
  EXPECT_TRUE(Allows(4, 5));
  EXPECT_EQ("set by the library", w.Var("@FROMLIB"));
  SetVariable(*w.ctx, "@LIBENTRY", "");
  // The file installation writes the replaced entry.
  ASSERT_TRUE(w.e.Run());
  EXPECT_EQ("replaced by the library", ReadBytes(w.e.target + "\\a.dat"));
  EXPECT_EQ("0", w.Var("@SETUPRESULT"));

  // Closing: the library reads the result code; refusing keeps the window.
  SetVariable(*w.ctx, "@LIBREFUSECLOSE", "1");
  EXPECT_FALSE(SetupCloseQuery(w.e.s->dlg, true, lib, 0x42, programs));
  EXPECT_EQ("0", w.Var("@LIBRESULT"));
  SetVariable(*w.ctx, "@SETUPRESULT", "1");
  w.e.s->win.Answer("DLG_EXIT", {dlgYes});
  EXPECT_FALSE(SetupCloseQuery(w.e.s->dlg, false, lib, 0x42, programs));
  EXPECT_EQ("1", w.Var("@LIBRESULT"));
  EXPECT_EQ(std::vector<std::string>{"DLG_EXIT"}, w.e.Dialogs());
  SetVariable(*w.ctx, "@LIBREFUSECLOSE", "");
  EXPECT_TRUE(SetupCloseQuery(w.e.s->dlg, true, lib, 0x42, programs));
  EXPECT_EQ("4:5:1234:1:1;-1:-1:42:1:1;-1:-1:42:1:1;-1:-1:42:1:1;", w.Var("@LIBCALLS"));
}

TEST_F(Library, UnloadableLibraryAllowsEverything) {
  w.Start({});
  w.e.Add(kSetupLibraryEntry, "this is no library");
  EXPECT_FALSE(LoadSetupLibrary(*w.ctx, lib));
  EXPECT_EQ(nullptr, lib.module);
  EXPECT_TRUE(lib.path.empty());
  EXPECT_TRUE(lib.folder.empty());
  EXPECT_TRUE(Allows(1, 2));
  EXPECT_TRUE(Allows(-1, -1));

  // A library of the same name planted in the Windows folder (where a bare
  // name would be found) and beside the program is not loaded instead.
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string planted[] = {std::string(windows) + "\\" + kSetupLibraryName,
                                 ModuleDir() + "\\" + kSetupLibraryName};
  for (const std::string& p : planted) MakeFile(p, Fixture("qv_setuplib.dll"));
  EXPECT_FALSE(LoadSetupLibrary(*w.ctx, lib));
  EXPECT_EQ(nullptr, GetModuleHandleA(kSetupLibraryName));
  EXPECT_TRUE(Allows(2, 3));
  EXPECT_EQ("", w.Var("@LIBCALLS"));
  for (const std::string& p : planted) FsDelete(p);

  // A package without a library: nothing is written.
  w.Start({});
  EXPECT_FALSE(LoadSetupLibrary(*w.ctx, lib));
  EXPECT_TRUE(lib.folder.empty());
}

}  // namespace
