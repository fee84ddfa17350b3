// The removal run on the machine, fed with logs written by hand in the setup
// program's layout: what goes, what stays, the questions and closing messages.
#include <gtest/gtest.h>

#include "InstallMode.h"
#include "TextCodec.h"
#include "SelfRemove.h"
#include "Start.h"

#include "InstallLogFixture.h"
#include "RemovalMachine.h"

using namespace logfx;
using namespace removal;

namespace {

// The header line of a per-user install.
std::string PerUserLine() {
  TInstallMode mode;
  mode.scope = scopeCurrentUser;
  return InstallModeLogLines(mode);
}

class Removal : public ::testing::Test {
 protected:
  std::string base;     // this test's folder
  std::string prog;     // the install folder inside it
  std::string logPath;  // prog\Instlog.lsl
  std::string keys;     // this test's registry key below HKEY_CURRENT_USER
  std::string keysFull; // the same as the log names it
  TScriptedPrompts prompts;

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    base = std::string(kTestRoot) + "\\" + name;
    prog = base + "\\Prog";
    logPath = prog + "\\Instlog.lsl";
    keys = std::string(kTestKeys) + "\\" + name;
    keysFull = std::string(kTestKeysFull) + "\\" + name;
    CleanUp();
    CreateDirectoryA(kTestRoot, nullptr);
    CreateDirectoryA(base.c_str(), nullptr);
  }
  void TearDown() override { CleanUp(); }
  void CleanUp() {
    RemoveTree(base);
    RemoveDirectoryA(kTestRoot);
    RegDeleteTreeA(HKEY_CURRENT_USER, keys.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestKeys);
    ForgetSharedCounts(base);
  }

  // Writes the log and runs the removal as the uninstaller does after DLGSTART.
  TUninstallState Run(const std::string& log) {
    WriteLog(logPath, log);
    return RunAgain();
  }
  // Runs the removal on the log now on disk.
  TUninstallState RunAgain() {
    TUninstallState state = StateFor(logPath);
    PerformUninstall(state, prompts);
    return state;
  }
  // The run ended with this closing message alone and closed the window.
  void ExpectClosedWith(const TUninstallState& state, const char* key, const std::string& log) {
    EXPECT_TRUE(state.done);
    EXPECT_EQ(prompts.closed, 1);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{UninstallText(log, key)});
  }
};

TEST_F(Removal, AutomaticRemovesEverythingListedAndTheFoldersItEmptied) {
  const std::string files[] = {prog + "\\a.dat", prog + "\\Sub\\Deep\\b.dat", prog + "\\\xC2\xA7" "1.dat",
                               base + "\\Program\\outside.dat"};
  for (const std::string& f : files) MakeFile(f);
  SetFileAttributesA(files[0].c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string links[] = {base + "\\Menu\\Programs\\Group\\App.lnk",
                               base + "\\Menu\\Programs\\Group\\Sub\\Help.lnk"};
  for (const std::string& l : links) MakeFile(l);
  SetText(keys + "\\Sub1\\Sub2", "V1", "1");
  SetText(keys + "\\Keep", "V2", "2");
  SetText(keys + "\\Keep", "Other", "stays");
  SetText(keys + "\\Reg", "UninstallString", "x");
  SetText(keys + "\\Reg", "DisplayName", "y");

  std::string log =
      Header(prog) +
      Section("UNINSTALL", {{"Files", {FileRec(files[0]), FileRec(files[1]), FileRec(files[2]), FileRec(files[3])}},
                            {"Registers", {RegRec(keysFull + "\\Sub1\\Sub2", "V1"), RegRec(keysFull + "\\Keep", "V2")}},
                            {"Links", {FileRec(links[0]), FileRec(links[1])}}}) +
      Section("UNINSTALLREG", {{"Registers", {RegRec(keysFull + "\\Reg", "UninstallString"),
                                              RegRec(keysFull + "\\Reg", "DisplayName")}}}) +
      StandardTexts();
  TUninstallState state = Run(log);

  for (const std::string& f : files) EXPECT_FALSE(Exists(f)) << f;
  EXPECT_FALSE(Exists(logPath));
  EXPECT_FALSE(Exists(prog));                       // emptied up to and including the install folder
  EXPECT_TRUE(IsFolder(base + "\\Program"));        // emptied too, but outside the install folder
  EXPECT_TRUE(IsFolder(base));                      // the install folder's parent is never touched
  EXPECT_FALSE(HasKey(keys + "\\Sub1"));            // emptied keys go, deepest first
  EXPECT_TRUE(HasValue(keys + "\\Keep", "Other"));  // a key with other values stays
  EXPECT_FALSE(HasValue(keys + "\\Keep", "V2"));
  EXPECT_FALSE(HasKey(keys + "\\Reg"));             // the registration, everything being selected
  for (const std::string& l : links) EXPECT_FALSE(Exists(l)) << l;
  EXPECT_FALSE(Exists(base + "\\Menu\\Programs\\Group"));
  EXPECT_TRUE(IsFolder(base + "\\Menu\\Programs"));  // the program group's parent stays, empty or not
  EXPECT_TRUE(prompts.asked.empty());
  ExpectClosedWith(state, "DLGENDOK", log);
}

TEST_F(Removal, AnItemListedTwiceIsRemovedOnce) {
  MakeFile(prog + "\\a.dat");
  MakeFile(prog + "\\b.dat");
  SetText(keys, "V", "1");
  std::string log = Header(prog) +
                    Section("UNINSTALL", {{"Files", {FileRec(prog + "\\a.dat"), FileRec(prog + "\\A.DAT"),
                                                     FileRec(prog + "\\b.dat"), FileRec(prog + "\\a.dat")}},
                                          {"Registers", {RegRec(keysFull, "V"), RegRec(keysFull, "V")}}}) +
                    StandardTexts();
  TUninstallState state = Run(log);
  EXPECT_FALSE(Exists(prog));
  EXPECT_FALSE(HasKey(keys));
  ExpectClosedWith(state, "DLGENDOK", log);

  // Run again on the same log: every item is missing now, and nothing happens.
  MakeFile(base + "\\Other\\c.dat");
  WriteLog(logPath, log);
  prompts = TScriptedPrompts();
  RunAgain();
  EXPECT_TRUE(Exists(base + "\\Other\\c.dat"));
  EXPECT_FALSE(Exists(logPath));
  EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(Removal, SharedLibraryCounts) {
  struct {
    const char* name;
    int before;        // -1: no count
    bool present;      // the file is there before the run
    bool gone;         // the file is gone after the run
    int after;
  } cases[] = {
      {"Lib3.dll", 3, true, false, 2},     // other installations still use it
      {"LibYes.dll", 1, true, true, -1},   // the last user: asked, Yes
      {"LibNo.dll", 1, true, false, 1},    // the last user: asked, No
      {"Plain.dll", -1, true, true, -1},   // not counted: deleted without a question
      {"Missing.dll", 1, false, true, 1},  // nothing there: no question, the count stays
  };
  std::vector<std::string> records;
  for (const auto& c : cases) {
    std::string path = prog + "\\" + c.name;
    if (c.present) MakeFile(path);
    if (c.before >= 0) SetSharedCount(path, c.before);
    records.push_back(FileRec(path));
  }
  prompts.answers = {true, false};
  std::string log = Header(prog) + Section("UNINSTALL", {{"Files", records}}) + StandardTexts();
  TUninstallState state = Run(log);

  for (const auto& c : cases) {
    std::string path = prog + "\\" + c.name;
    EXPECT_EQ(!Exists(path), c.gone) << c.name;
    EXPECT_EQ(SharedCount(path), c.after) << c.name;
  }
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{
                               "No program uses LibYes.dll any more. Remove LibYes.dll?",
                               "No program uses LibNo.dll any more. Remove LibNo.dll?"}));
  EXPECT_TRUE(IsFolder(prog));  // still holds the libraries that stay
  ExpectClosedWith(state, "DLGENDOK", log);
}

TEST_F(Removal, HelpFilesTakeTheirCompanionsAlong) {
  for (const char* name : {"Guide.HLP", "Guide.gid", "Guide.fts", "Guide.ftg", "Guide.txt", "Manual.hlp",
                           "Other.dat", "Other.gid"})
    MakeFile(prog + "\\" + name);
  std::string log = Header(prog) +
                    Section("UNINSTALL", {{"Files", {FileRec(prog + "\\Guide.HLP"), FileRec(prog + "\\Manual.hlp"),
                                                     FileRec(prog + "\\Other.dat")}}}) +
                    StandardTexts();
  Run(log);
  for (const char* name : {"Guide.HLP", "Guide.gid", "Guide.fts", "Guide.ftg", "Manual.hlp", "Other.dat"})
    EXPECT_FALSE(Exists(prog + "\\" + name)) << name;
  EXPECT_TRUE(Exists(prog + "\\Guide.txt"));  // not a companion
  EXPECT_TRUE(Exists(prog + "\\Other.gid"));  // companion of a help file only
}

// A log with two files, a value, a shortcut and the registration.
struct TwoFileLog {
  std::string a, b, link, log;
};

TwoFileLog MakeTwoFileLog(const std::string& base, const std::string& prog, const std::string& keys,
                          const std::string& keysFull) {
  TwoFileLog t;
  t.a = prog + "\\a.dat";
  t.b = prog + "\\Sub\\b.dat";
  t.link = base + "\\Menu\\Group\\App.lnk";
  MakeFile(t.a);
  MakeFile(t.b);
  MakeFile(t.link);
  SetText(keys + "\\Data", "V", "1");
  SetText(keys + "\\Reg", "UninstallString", "x");
  t.log = Header(prog) +
          Section("ADDED", {{"Files", {Rec({{"Name", t.a}, {"Time", "12/31/00 5:33:24 PM"}})}}}) +
          Section("UNINSTALL", {{"Files", {FileRec(t.a), FileRec(t.b)}},
                                {"Registers", {RegRec(keysFull + "\\Data", "V")}},
                                {"Links", {FileRec(t.link)}}}) +
          Section("UNINSTALLREG", {{"Registers", {RegRec(keysFull + "\\Reg", "UninstallString")}}}) +
          StandardTexts();
  return t;
}

// The rows of the log with the rows listed in `kept` deselected.
std::vector<TSelectionRow> Select(const std::string& log, const std::vector<std::string>& kept) {
  std::vector<TSelectionRow> rows;
  for (const std::string& text : SelectionRows(log)) {
    bool keep = false;
    for (const std::string& k : kept) keep = keep || text == k;
    rows.push_back({text, !keep});
  }
  return rows;
}

TEST_F(Removal, CustomModeKeepsTheDeselectedItemsAndASecondRunRemovesThem) {
  TwoFileLog t = MakeTwoFileLog(base, prog, keys, keysFull);
  WriteLog(logPath, t.log);
  TUninstallState state = StateFor(logPath);
  RemoveSelection(Select(t.log, {"FILE: " + FileRec(t.b)}), state);
  PerformUninstall(state, prompts);

  EXPECT_FALSE(Exists(t.a));
  EXPECT_TRUE(Exists(t.b));
  EXPECT_TRUE(IsFolder(prog + "\\Sub"));
  EXPECT_FALSE(HasKey(keys + "\\Data"));
  EXPECT_TRUE(HasValue(keys + "\\Reg", "UninstallString"));  // still registered
  EXPECT_FALSE(Exists(t.link));
  ExpectClosedWith(state, "DLGENDOKNC", t.log);

  // The log is written back read-only, with only the kept file to remove and
  // everything else as it was.
  EXPECT_TRUE(Attributes(logPath) & FILE_ATTRIBUTE_READONLY);
  std::string rewritten = ReadFileText(logPath);
  EXPECT_EQ(SelectionRows(rewritten), std::vector<std::string>{"FILE: " + FileRec(t.b)});
  for (const char* key : {"Signature", "Path", "Uninstall"})
    EXPECT_EQ(TxtReadKey(rewritten, "", key, fmtRaw), TxtReadKey(t.log, "", key, fmtRaw)) << key;
  for (const char* section : {"ADDED", "UNINSTALLREG", "UNINSTALLCMD"})
    EXPECT_EQ(TxtReadKey(rewritten, section, "", fmtRaw), TxtReadKey(t.log, section, "", fmtRaw)) << section;

  prompts = TScriptedPrompts();
  state = RunAgain();
  EXPECT_FALSE(Exists(t.b));
  EXPECT_FALSE(Exists(prog));
  EXPECT_FALSE(HasKey(keys));
  EXPECT_FALSE(Exists(logPath));
  ExpectClosedWith(state, "DLGENDOK", rewritten);
}

TEST_F(Removal, NothingSelectedRemovesNothingAndKeepsEveryItem) {
  TwoFileLog t = MakeTwoFileLog(base, prog, keys, keysFull);
  WriteLog(logPath, t.log);
  TUninstallState state = StateFor(logPath);
  RemoveSelection(Select(t.log, SelectionRows(t.log)), state);
  PerformUninstall(state, prompts);

  EXPECT_TRUE(Exists(t.a) && Exists(t.b) && Exists(t.link));
  EXPECT_TRUE(HasValue(keys + "\\Data", "V"));
  EXPECT_TRUE(HasValue(keys + "\\Reg", "UninstallString"));
  EXPECT_EQ(SelectionRows(ReadFileText(logPath)), SelectionRows(t.log));
  ExpectClosedWith(state, "DLGENDOKNC", t.log);
}

TEST_F(Removal, TestLogRemovesNothing) {
  TwoFileLog t = MakeTwoFileLog(base, prog, keys, keysFull);
  t.log += "OnTest=1\r\n";
  TUninstallState state = Run(t.log);
  EXPECT_TRUE(Exists(t.a) && Exists(t.b) && Exists(t.link) && Exists(logPath));
  EXPECT_TRUE(HasValue(keys + "\\Data", "V"));
  EXPECT_TRUE(HasValue(keys + "\\Reg", "UninstallString"));
  ExpectClosedWith(state, "DLGENDOK", t.log);
}

TEST_F(Removal, FaultsAreSilentAndTheRunStillCloses) {
  std::string inUse = prog + "\\InUse.dll", readOnly = prog + "\\ReadOnly.dat";
  std::string crowded = prog + "\\Crowded\\a.dat", kept = prog + "\\Kept.dat";
  for (const std::string& f : {inUse, readOnly, crowded, prog + "\\Crowded\\unlisted.dat", kept}) MakeFile(f);
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE open = CreateFileA(inUse.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);

  // A per-user log: its removal cannot leave the file in use to the restart.
  std::string log =
      Header(prog) + PerUserLine() +
      Section("UNINSTALL",
              {{"Files", {FileRec(inUse), FileRec(readOnly), FileRec(crowded), FileRec(prog + "\\Missing.dat"),
                          Rec({{"Time", "no name"}}), FileRec(kept)}},
               {"Registers", {RegRec("HKEY_NOWHERE\\Software\\X", "V"), RegRec("HKEY_CURRENT_USER", "V"),
                              RegRec("HKEY_CURRENT_USER\\", "V"), RegRec(keysFull + "\\Missing\\Key", "V"),
                              Rec({{"Name", "V"}})}},
               {"Links", {FileRec(base + "\\Menu\\Missing.lnk")}}}) +
      StandardTexts();
  WriteLog(logPath, log);
  TUninstallState state = StateFor(logPath);
  RemoveSelection(Select(log, {"FILE: " + FileRec(kept)}), state);
  PerformUninstall(state, prompts);
  CloseHandle(open);

  EXPECT_TRUE(Exists(inUse));
  EXPECT_FALSE(Exists(readOnly));
  EXPECT_FALSE(Exists(crowded));
  EXPECT_TRUE(Exists(prog + "\\Crowded\\unlisted.dat"));
  EXPECT_TRUE(Exists(kept));
  EXPECT_TRUE(prompts.asked.empty());
  ExpectClosedWith(state, "DLGENDOKNC", log);

  // The second run takes what the first one kept.
  prompts = TScriptedPrompts();
  state = RunAgain();
  EXPECT_FALSE(Exists(kept));
  EXPECT_FALSE(Exists(logPath));
  ExpectClosedWith(state, "DLGENDOK", log);
}

// An automatic removal that cannot remove everything (files in use) says so:
// the log stays with what is left, the registration stays, the closing
// message names the items left; a second run, once they are free, ends it.
TEST_F(Removal, AutomaticRemovalLeftPartWayKeepsLogRegistrationAndNamesTheRest) {
  const std::string gone = prog + "\\gone.dat", busy = prog + "\\Sub\\busy.dll";
  const std::string link = base + "\\Menu\\Busy.lnk", freeLink = base + "\\Menu\\Free.lnk";
  for (const std::string& f : {gone, busy, link, freeLink}) MakeFile(f);
  SetText(keys + "\\Data", "V", "1");
  SetText(keys + "\\Reg", "UninstallString", "x");
  std::vector<HANDLE> held;
  for (const std::string& f : {busy, link}) {
    held.push_back(CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.back(), INVALID_HANDLE_VALUE) << f;
  }
  // A per-user log: its removal cannot leave the file in use to the restart.
  const std::string log =
      Header(prog) + PerUserLine() +
      Section("UNINSTALL", {{"Files", {FileRec(gone), FileRec(busy)}},
                            {"Registers", {RegRec(keysFull + "\\Data", "V")}},
                            {"Links", {FileRec(freeLink), FileRec(link)}}}) +
      Section("UNINSTALLREG", {{"Registers", {RegRec(keysFull + "\\Reg", "UninstallString")}}}) +
      StandardTexts();
  TUninstallState state = Run(log);
  for (HANDLE h : held) CloseHandle(h);

  EXPECT_FALSE(Exists(gone));
  EXPECT_FALSE(Exists(freeLink));
  EXPECT_FALSE(HasValue(keys + "\\Data", "V"));
  EXPECT_TRUE(Exists(busy));
  EXPECT_TRUE(Exists(link));
  EXPECT_TRUE(HasValue(keys + "\\Reg", "UninstallString"));
  // The log lists exactly what is left, and the uninstaller can run again.
  ASSERT_TRUE(Exists(logPath));
  const std::string left = ReadFileText(logPath);
  EXPECT_EQ(TxtReadKey(left, "UNINSTALL", "Files", fmtRaw), "\r\n\"" + FileRec(busy));
  EXPECT_EQ(TxtReadKey(left, "UNINSTALL", "Links", fmtRaw), "\r\n\"" + FileRec(link));
  EXPECT_EQ(TxtReadKey(left, "UNINSTALL", "Registers", fmtRaw), "");
  EXPECT_EQ(TxtReadKey(left, "UNINSTALLREG", "Registers", fmtRaw),
            TxtReadKey(log, "UNINSTALLREG", "Registers", fmtRaw));
  EXPECT_EQ(prompts.shown, std::vector<std::string>{UninstallText(log, "DLGENDOKNC") + "\r\n\r\n" + busy +
                                                    "\r\n" + link});

  prompts = TScriptedPrompts();
  state = RunAgain();
  EXPECT_FALSE(Exists(busy));
  EXPECT_FALSE(Exists(link));
  EXPECT_FALSE(Exists(prog));
  EXPECT_FALSE(HasKey(keys + "\\Reg"));
  ExpectClosedWith(state, "DLGENDOK", log);
}

TEST_F(Removal, OnlyPlainFilesAtValidPathsAreRemoved) {
  std::string outside = base + "\\Outside\\victim.dat";
  std::string folderAsFile = prog + "\\Data";
  MakeFile(outside);
  MakeFile(folderAsFile + "\\inner.dat");
  SetSharedCount(folderAsFile, 1);
  // A relative name would be taken in the current folder.
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  SetCurrentDirectoryA(base.c_str());
  MakeFile(base + "\\relative.dat");

  std::string log = Header(prog) +
                    Section("UNINSTALL", {{"Files", {FileRec(folderAsFile), FileRec(prog + "\\..\\Outside\\victim.dat"),
                                                     FileRec("relative.dat"), FileRec(prog + "\\nul"),
                                                     FileRec(prog + "\\con.txt"), FileRec(prog + "\\*.dat"),
                                                     FileRec(prog + "/../Outside/victim.dat")}},
                                          {"Links", {FileRec(folderAsFile), FileRec("\\\\.\\" + outside)}}}) +
                    StandardTexts();
  TUninstallState state = Run(log);
  SetCurrentDirectoryA(cwd);

  EXPECT_TRUE(Exists(outside));
  EXPECT_TRUE(Exists(folderAsFile + "\\inner.dat"));
  EXPECT_EQ(SharedCount(folderAsFile), 1);
  EXPECT_TRUE(Exists(base + "\\relative.dat"));
  EXPECT_TRUE(prompts.asked.empty());
  ExpectClosedWith(state, "DLGENDOK", log);
}

TEST_F(Removal, WithoutAnInstallFolderNoFolderIsRemoved) {
  std::string file = base + "\\Deep\\Deeper\\a.dat";
  MakeFile(file);
  std::string log = Header("") + Section("UNINSTALL", {{"Files", {FileRec(file)}}}) + StandardTexts();
  TUninstallState state = Run(log);
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(IsFolder(base + "\\Deep\\Deeper"));
  EXPECT_FALSE(Exists(logPath));
  ExpectClosedWith(state, "DLGENDOK", log);
}

// The links that tests/uninstall/make-links.sh leaves in drive C, because Wine
// cannot make them from the Windows side: Prog\Through is a folder link to
// Outside, Prog\Linked.dat a file link to Outside\target.dat.
TEST(RemovalLinks, NoLinkIsFollowed) {
  const std::string root = "C:\\qvremoval_links", prog = root + "\\Prog", outside = root + "\\Outside";
  const std::string through = prog + "\\Through", linked = prog + "\\Linked.dat";
  if (!Exists(through) || !(Attributes(through) & FILE_ATTRIBUTE_REPARSE_POINT) || !Exists(linked))
    GTEST_SKIP() << "the links of make-links.sh are not there";
  MakeFile(outside + "\\keep.dat");
  MakeFile(outside + "\\Deep\\deep.dat");
  std::vector<std::string> files = {FileRec(through + "\\keep.dat"), FileRec(through + "\\Deep\\deep.dat"),
                                    FileRec(through)};
  // Wine shows a file link as the plain file it leads to, and deleting it
  // deletes that file; the system shows it as a reparse point.
  bool fileLinkShown = Attributes(linked) & FILE_ATTRIBUTE_REPARSE_POINT;
  if (fileLinkShown) files.push_back(FileRec(linked));

  std::string log = Header(prog) +
                    Section("UNINSTALL", {{"Files", files}, {"Links", {FileRec(through + "\\keep.dat")}}}) +
                    StandardTexts();
  std::string logPath = root + "\\Instlog.lsl";
  WriteLog(logPath, log);
  TUninstallState state = StateFor(logPath);
  TScriptedPrompts prompts;
  PerformUninstall(state, prompts);

  EXPECT_TRUE(Exists(outside + "\\keep.dat"));
  EXPECT_TRUE(Exists(outside + "\\Deep\\deep.dat"));
  EXPECT_TRUE(Exists(through));
  if (fileLinkShown) {
    EXPECT_TRUE(Exists(outside + "\\target.dat"));
  }
  EXPECT_FALSE(Exists(logPath));
  EXPECT_EQ(prompts.shown.size(), 1u);
}

// What a per-user removal ended after its registration's deletion would
// leave (it may not ask the system to delete at the restart) waits for the
// user's next logon: a RunOnce entry whose command names every path quoted
// (blanks and an ampersand here) deletes the log, then the folders it
// empties. A removal that goes on takes the entry back; a path with a percent
// sign, which the command processor would expand, is handed to nobody.
TEST_F(Removal, PerUserLastItemsWaitForTheNextLogon) {
  const char kRunOnce[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  const std::string entry = "Quav Setup removal of QvTestLastItems";
  auto command = [&]() {
    char text[2048] = "";
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, kRunOnce, entry.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) != 0)
      return std::string();
    return std::string(text);
  };
  const std::string folder = base + "\\Blank & Amp\\Prog", log = folder + "\\Sub\\Instlog.lsl";
  const std::string text = Header(folder, "QvTestLastItems") + PerUserLine() +
                           Section("UNINSTALL", {{"Files", {FileRec(folder + "\\gone.dat")}}}) + StandardTexts();
  WriteLog(log, text);
  TUninstallState state = StateFor(log);
  UninstallHandOverLastItems(state);
  const std::string line = command();
  EXPECT_EQ(state.handedOver, (std::vector<std::string>{log, folder + "\\Sub", folder}));
  EXPECT_NE(line.find("\\cmd.exe\" /d /c cd /d \"" + base + "\\Blank & Amp\" && (del /f /q \"Prog\\Sub\\Instlog.lsl\" & "
                      "rd \"Prog\\Sub\" & rd \"Prog\")"),
            std::string::npos)
      << line;
  // The logon runs it as it is.
  std::wstring wide = TxtWide(line);
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(nullptr, &wide[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                             &pi));
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_FALSE(Exists(log));
  EXPECT_FALSE(IsFolder(folder));
  EXPECT_TRUE(IsFolder(base + "\\Blank & Amp"));
  UninstallTakeBackLastItems(state);
  EXPECT_EQ(command(), "");

  // The whole removal leaves no entry behind.
  WriteLog(log, text);
  state = StateFor(log);
  PerformUninstall(state, prompts);
  EXPECT_FALSE(Exists(log));
  EXPECT_EQ(command(), "");

  const std::string percent = base + "\\100%OS%\\Prog";
  WriteLog(percent + "\\Instlog.lsl", Header(percent, "QvTestLastItems") + PerUserLine() + StandardTexts());
  state = StateFor(percent + "\\Instlog.lsl");
  UninstallHandOverLastItems(state);
  EXPECT_TRUE(state.handedOver.empty());
  EXPECT_EQ(command(), "");
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunOnce, entry.c_str());
}

// A removal run again lowers each shared count once: the registration
// notes the count it found before it changes, and the next run takes a
// count that differs from the note as lowered. The notes are those of one
// log: after a new installation (another fingerprint) a count is lowered
// again, and they go with the registration.
TEST_F(Removal, SharedCountLoweredOnceHoweverOftenTheRemovalRuns) {
  const std::string reg = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvTestCounts";
  const std::string lib = prog + "\\Lib.dll";
  MakeFile(lib);
  SetSharedCount(lib, 3);
  const std::string log = Header(prog, "QvTestCounts") + PerUserLine() +
                          Section("UNINSTALL", {{"Files", {FileRec(lib)}}}) + StandardTexts();
  WriteLog(logPath, log);
  // The registration lies where the removal's rights put it (under Wine,
  // with its full token, the machine's).
  const HKEY root = UninstallRegistrationRoot(log);
  auto print = [&](const char* text) {
    RegSetKeyValueA(root, reg.c_str(), kLogFingerprintValue, REG_SZ, text, (DWORD)strlen(text) + 1);
  };
  auto noted = [&]() {
    return RegGetValueA(root, reg.c_str(), "SharedCountsReleased", RRF_RT_ANY, nullptr, nullptr, nullptr) == 0;
  };
  print("first");
  TUninstallState state = StateFor(logPath);
  EXPECT_FALSE(ReleaseSharedFile(state, prompts, lib));
  EXPECT_EQ(SharedCount(lib), 2);
  // Run again (the first ended before its log changed): the count stays.
  EXPECT_FALSE(ReleaseSharedFile(state, prompts, lib));
  EXPECT_EQ(SharedCount(lib), 2);
  // Ended after the note, before the count changed: it is lowered now.
  SetSharedCount(lib, 3);
  EXPECT_FALSE(ReleaseSharedFile(state, prompts, lib));
  EXPECT_EQ(SharedCount(lib), 2);
  // Another log's notes do not count.
  print("second");
  EXPECT_FALSE(ReleaseSharedFile(state, prompts, lib));
  EXPECT_EQ(SharedCount(lib), 1);
  EXPECT_TRUE(noted());
  ForgetSharedReleases(state);
  EXPECT_FALSE(noted());
  EXPECT_TRUE(prompts.asked.empty());
  RegDeleteTreeA(root, reg.c_str());
  RegDeleteKeyA(root, reg.c_str());
}

}  // namespace
