// Texts in any script on their way to the machine: shortcuts with Cyrillic
// names, targets, arguments and working folders made by a run, in a Chinese
// folder and below a path longer than 260 characters, read back through
// IShellLinkW; files below such a path and with names the ANSI code page
// lacks through the engine's copy; the locator's listing of a folder with Japanese, Cyrillic and
// emoji names; the setup library's texts in both of its forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineKit.h"
#include "Library.h"
#include "LocatorFolders.h"
#include "ShellUt.h"

using namespace engine;

namespace {

// The texts in UTF-8 (their characters in the comments as escapes).
const std::string kCyrLink = "\xD0\xAF\xD1\x80\xD0\xBB\xD1\x8B\xD0\xBA \xD0\xBF\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B";  // \u042f\u0440\u043b\u044b\u043a \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b
const std::string kCyrProgram = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";  // \u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u0430
const std::string kCyrArgs = "/\xD0\xB8\xD0\xBC\xD1\x8F=\"\xD0\x96 \xD1\x91\"";  // /\u0438\u043c\u044f="\u0416 \u0451"
const std::string kCyrWork = "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB0\xD1\x8F \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // \u0420\u0430\u0431\u043e\u0447\u0430\u044f \u043f\u0430\u043f\u043a\u0430
const std::string kCyrNote = "\xD0\x9E\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5";  // \u041e\u043f\u0438\u0441\u0430\u043d\u0438\u0435
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9";  // \u4e2d\u6587\u6587\u4ef6\u5939
const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";  // \u65e5\u672c\u8a9e.txt
const std::string kEmoji = "\xF0\x9F\x98\x80 smile.txt";  // \U0001f600 smile.txt
const std::string kCyrFile = "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.dat";  // \u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430.dat

// A folder's path of more than 260 characters: the Chinese folder, then
// plain folders down to that length.
std::string LongFolder(const std::string& root) {
  std::string folder = root + "\\" + kChinese;
  while (TxtWide(folder).size() <= 270) folder += "\\" + std::string(40, 'd');
  return folder;
}

// Wine writes a shortcut's location block (what GetPath reads back) in the
// ANSI code page only; the item list beside it, which the shell follows to
// start the target, holds the names in UTF-16. Windows writes both in
// Unicode.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

void ExpectTarget(const TLinkInfo& link, const std::string& target) {
  EXPECT_EQ(link.idlTarget, target);
  if (!UnderWine()) EXPECT_EQ(link.target, target);
}

struct Unicode : ::testing::Test {
  TEngine e{"unicode"};
  void SetUp() override { RemoveStoredTree(e.root); }
  void TearDown() override { RemoveStoredTree(e.root); }
};

TEST_F(Unicode, ARunMakesACyrillicShortcutExactly) {
  e.Start(ListSection("MENU", {BaseRec({{"Name", "«@SMFOLDER»\\«@LNKNAME»"}, {"Link", "«@T»\\«@LNKPROG».exe"}},
                                       {{"Args", "«@LNKARGS»"}, {"WorkDir", "«@T»\\«@LNKWORK»"}})}));
  SetVariable(e.s->ctx, "@LNKNAME", kCyrLink);
  SetVariable(e.s->ctx, "@LNKPROG", kCyrProgram);
  SetVariable(e.s->ctx, "@LNKARGS", kCyrArgs);
  SetVariable(e.s->ctx, "@LNKWORK", kCyrWork);
  // The program is there, as the run's files would have put it.
  WideMakeFile(e.target + "\\" + kCyrProgram + ".exe");
  ASSERT_TRUE(e.Run());
  const std::string link = e.menu + "\\" + kCyrLink + ".lnk";
  EXPECT_EQ(StoredNames(e.menu), std::vector<std::string>{kCyrLink + ".lnk"});
  TLinkInfo made = ReadLink(link);
  ASSERT_TRUE(made.loaded);
  ExpectTarget(made, e.target + "\\" + kCyrProgram + ".exe");
  EXPECT_EQ(made.arguments, kCyrArgs);
  EXPECT_EQ(made.workDir, e.target + "\\" + kCyrWork);
  // The log names it as it is, for the removal.
  EXPECT_NE(TxtReadKey(e.Log(), "UNINSTALL", "Links", fmtRaw).find(link), std::string::npos);
}

TEST_F(Unicode, ShortcutsInAChineseFolderAndBelowALongPath) {
  const std::string chinese = e.root + "\\" + kChinese;
  const std::string deep = LongFolder(e.root);
  ASSERT_GT(TxtWide(deep).size(), 260u);
  WideMakeFolders(deep);
  ASSERT_TRUE(WideExists(deep));
  struct Case {
    std::string link, target, workDir;
  } cases[] = {
      {chinese + "\\" + kCyrLink + ".lnk", chinese + "\\" + kCyrProgram + ".exe", chinese + "\\" + kCyrWork},
      {deep + "\\" + kEmoji + ".lnk", chinese + "\\" + kJapanese, chinese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    WideMakeFile(c.target);
    TSysResult made = CreateShellLink(c.link, c.target, c.workDir, c.target, 3, kCyrNote, kCyrArgs);
    EXPECT_TRUE(made.Ok()) << SysFailureText("not made", made);
    TLinkInfo read = ReadLink(c.link);
    ASSERT_TRUE(read.loaded);
    ExpectTarget(read, c.target);
    EXPECT_EQ(read.arguments, kCyrArgs);
    EXPECT_EQ(read.workDir, c.workDir);
    EXPECT_EQ(read.description, kCyrNote);
    EXPECT_EQ(read.iconFile, c.target);
    EXPECT_EQ(read.iconIndex, 3);
  }
  // A link that cannot be saved says why: its folder does not exist.
  TSysResult failed = CreateShellLink(chinese + "\\missing\\x.lnk", chinese, "", "", 0, "", "");
  EXPECT_FALSE(failed.Ok());
  EXPECT_NE(failed.code, 0u);
}

TEST_F(Unicode, TheLocatorsListingKnowsNamesInAnyScript) {
  const std::string folder = e.root + "\\" + kChinese;
  const std::string names[] = {kJapanese, kCyrFile, kEmoji};
  for (const std::string& name : names) WideMakeFile(folder + "\\" + name);
  TLocatorFolders folders;
  ListLocatorFolders(folders, folder);
  EXPECT_TRUE(folders.listed);
  for (const std::string& name : names) EXPECT_EQ(1u, folders.names.count(UpperKey(name))) << name;
}

// The file's bytes, read through the W calls (any length of path).
std::string WideRead(const std::string& path) {
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<none>";
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(h, &bytes[0], (DWORD)bytes.size(), &got, nullptr);
  CloseHandle(h);
  return bytes.substr(0, got);
}

// Files the version services cannot take (a path longer than their buffers,
// a name the ANSI code page lacks) are installed new, replaced when older,
// kept when the machine's version is newer and the user says so, and put
// back by a run that is cancelled after replacing them.
TEST_F(Unicode, FilesTheVersionServicesCannotTakeAreInstalledReplacedAndRolledBack) {
  const std::string folders[] = {LongFolder(e.target), e.target + "\\" + kChinese};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const std::string text = folder + "\\" + kJapanese, lib = folder + "\\lib.dll";
    auto run = [&](const std::string& bytes, const char* time, const char* dll, bool cancelled) {
      std::vector<std::string> records = {
          FileRec("«@T»" + text.substr(e.target.size()), "[0000]", {{"Time", time}}),
          FileRec("«@T»" + lib.substr(e.target.size()), "[0001]")};
      if (cancelled) records.push_back(FileRec("«@T»\\missing.dat", "[MISSING]"));
      e.Start(ListSection("FILES", records));
      e.Add("[0000]", bytes);
      e.Add("[0001]", Fixture(dll));
      e.s->win.Answer("DLG_FILEOLDER", {dlgNo});
      e.s->win.Answer("DLG_FILECORRUPTED", {dlgCancel});
      return e.Run();
    };
    ASSERT_TRUE(run("one", "2001/01/01 00:00:00", "pay_v2_en.dll", false));
    EXPECT_EQ(WideRead(text), "one");
    EXPECT_EQ(WideRead(lib), Fixture("pay_v2_en.dll"));
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{});
    // The text is older on the machine; the library there is newer: asked, kept.
    ASSERT_TRUE(run("two", "2005/01/01 00:00:00", "pay_v1_en.dll", false));
    EXPECT_EQ(WideRead(text), "two");
    EXPECT_EQ(WideRead(lib), Fixture("pay_v2_en.dll"));
    EXPECT_EQ(e.Dialogs(), std::vector<std::string>{"DLG_FILEOLDER"});
    // Replaced, then the run is cancelled: what was there is back.
    EXPECT_FALSE(run("three", "2009/01/01 00:00:00", "pay_v2_en.dll", true));
    EXPECT_EQ(WideRead(text), "two");
    EXPECT_EQ(WideRead(lib), Fixture("pay_v2_en.dll"));
    std::vector<std::string> names = StoredNames(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lib.dll", kJapanese}));
    RemoveStoredTree(e.target);
  }
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// A library of the interface before UTF-8 gets and gives its texts in the
// system's ANSI code page; one that exports the marker gets and gives UTF-8.
TEST_F(Unicode, TheSetupLibrarysTextsInBothForms) {
  const std::string cafe = "Caf\xC3\xA9";  // in Windows-1252 and most other code pages
  const std::string text = cafe + " " + kCyrProgram;
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8 library" : "code-page library");
    e.Start(std::string());
    e.Add(kSetupLibraryEntry, Fixture(utf8 ? "qv_textlib_utf8.dll" : "qv_textlib.dll"));
    TSetupLibrary lib;
    ASSERT_TRUE(LoadSetupLibrary(e.s->ctx, lib));
    EXPECT_EQ(utf8, lib.utf8);
    SetVariable(e.s->ctx, "@LIBIN", text);
    SetVariable(e.s->ctx, "@LIBNAME", "@NAMED_" + cafe);
    EXPECT_TRUE(SetupLibraryAllows(lib, 1, 2, 0));
    const std::string given = utf8 ? text : TxtWideToAnsi(TxtWide(text));
    EXPECT_EQ(e.Var("@LIBHEX"), Hex(given));
    // What it gave back is ours again; a character its code page lacks came
    // to it as the code page's default character.
    EXPECT_EQ(e.Var("@LIBBACK"), utf8 ? text : TxtUtf8(TxtAnsiToWide(given)));
    if (!utf8 && GetACP() == 1252) {
      EXPECT_EQ(given, "Caf\xE9 ?????????");
      EXPECT_EQ(e.Var("@LIBBACK"), cafe + " ?????????");
    }
    EXPECT_EQ(e.Var("@NAMED_" + cafe), "named");
    ReleaseSetupLibrary(lib);
  }
}

}  // namespace
