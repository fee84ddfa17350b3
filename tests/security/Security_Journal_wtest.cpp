// Crash recovery trusts only journals of its own kind of run: a journal a
// user names under HKEY_CURRENT_USER, or one the machine's key names outside
// the protected run root, is never undone by an elevated start; a journal
// whose step reaches outside its run is not undone at all, its value goes and
// the diagnostic log says why.
#include "AcceptanceKit.h"
#include "DiagLog.h"
#include "Journal.h"

namespace {

using acc::TProduct;

const char kPointerKey[] = "Software\\Quav Setup\\Run journals";

std::string PointerValue(HKEY root, const std::string& name) { return acc::RegText(root, kPointerKey, name); }

// A journal file with the steps after its header, in folder.
void WriteJournal(const std::string& folder, const std::vector<TJournalStep>& steps) {
  std::string text = kJournalHeader;
  for (const TJournalStep& s : steps) text += JournalLine(s);
  FsForceDirs(folder);
  ASSERT_TRUE(FsWriteAll(folder + "\\Journal.qvj", text, fsModeReadWrite));
}

// The step of the line with the kind and fields (none holding a byte the
// text escapes), as the recovery reads it from a journal file.
TJournalStep Step(TJournalKind kind, std::vector<std::string> fields) {
  std::string line = kJournalHeader + std::string(1, (char)kind);
  for (const std::string& field : fields) line += "\t" + field;
  TJournal journal = JournalRead(line + "\r\n");
  EXPECT_EQ(journal.steps.size(), 1u) << line;
  return journal.steps.empty() ? TJournalStep() : journal.steps[0];
}

class SecurityJournal : public acc::TScenario {
 protected:
  std::string victim, planted;
  void SetUp() override {
    acc::TScenario::SetUp();
    victim = base + "\\victim.txt";
    planted = base + "\\planted.txt";
    engine::MakeFile(victim, "the machine's bytes");
    engine::MakeFile(planted, "the user's bytes");
  }
  // A journal that would delete the victim and put the planted bytes over
  // another file.
  std::vector<TJournalStep> Hostile(const std::string& folder) {
    return {Step(jrnFolder, {folder + "\\"}),
            Step(jrnBackup, {victim, planted, "32", "0", "0", "0"}),
            Step(jrnCreated, {base + "\\other.txt"})};
  }
};

// An elevated start (every start under Wine is one) reads no journal that a
// user's own key names, and none the machine's key names in the user's %TEMP%.
TEST_F(SecurityJournal, AnElevatedStartUndoesNoJournalAUserPlanted) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  Build(p);
  engine::MakeFile(base + "\\other.txt", "kept");
  const std::string userRuns = TxtTempDir() + "\\QVS0BAD0001.tmp", machineNamed = TxtTempDir() + "\\QVS0BAD0002.tmp";
  WriteJournal(userRuns, Hostile(userRuns));
  WriteJournal(machineNamed, Hostile(machineNamed));
  TJournalPointer userPointer, machinePointer;
  ASSERT_TRUE(JournalPointerSet("QVS0BAD0001.tmp", userRuns + "\\Journal.qvj", userPointer, HKEY_CURRENT_USER));
  ASSERT_TRUE(
      JournalPointerSet("QVS0BAD0002.tmp", machineNamed + "\\Journal.qvj", machinePointer, HKEY_LOCAL_MACHINE));
  const std::string diag = pkgs + "\\setup.log";
  acc::TRunResult r = acc::RunToExit(Exe(p), "/VERYSILENT /LOG=\"" + diag + "\"");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(engine::ReadBytes(victim), "the machine's bytes");
  EXPECT_EQ(engine::ReadBytes(planted), "the user's bytes");
  EXPECT_EQ(engine::ReadBytes(base + "\\other.txt"), "kept");
  // The user's value is the user's (a per-user start of his takes it up);
  // the machine's value naming a journal outside the run root is gone.
  EXPECT_EQ(PointerValue(HKEY_CURRENT_USER, "QVS0BAD0001.tmp"), userRuns + "\\Journal.qvj");
  EXPECT_EQ(PointerValue(HKEY_LOCAL_MACHINE, "QVS0BAD0002.tmp"), "<none>");
  std::string log = engine::ReadBytes(diag);
  EXPECT_NE(log.find("Roll-back of an interrupted setup run refused: journal " + machineNamed +
                     "\\Journal.qvj (named under HKEY_LOCAL_MACHINE): it does not lie in a run folder of "),
            std::string::npos)
      << log;
  JournalPointerDelete(userPointer);
  engine::RemoveTree(userRuns);
  engine::RemoveTree(machineNamed);
  EXPECT_EQ(RemoveSilently(p), 0);
}

// Journals in their run's place whose steps reach outside the run: none of
// their steps is undone, their value goes, and the diagnostic log says why.
TEST_F(SecurityJournal, AJournalWithAStepOutsideItsRunIsNotUndone) {
  const std::string runRoot = base + "\\Runs";
  struct TCase {
    const char* what;
    bool machine;
    std::vector<TJournalStep> steps;  // after the folder step
    std::string why;
  };
  const std::string folder = runRoot + "\\QVS00000001.tmp";
  char windows[MAX_PATH];
  GetSystemWindowsDirectoryA(windows, MAX_PATH);
  const std::vector<TCase> cases = {
      {"a backup outside its Backup folder", true, {Step(jrnBackup, {victim, planted, "32", "0", "0", "0"})},
       "a backup lies outside the run's Backup folder: " + planted},
      {"a backup named through ..", true,
       {Step(jrnBackup, {victim, folder + "\\Backup\\..\\..\\..\\planted.txt", "32", "0", "0", "0"})},
       "a backup lies outside the run's Backup folder: " + folder + "\\Backup\\..\\..\\..\\planted.txt"},
      {"another run's folder", true, {Step(jrnFolder, {base + "\\"}), Step(jrnCreated, {victim})},
       "its run folder step names " + base + "\\"},
      {"a per-user run in the Windows folder", false, {Step(jrnCreated, {std::string(windows) + "\\win.ini"})},
       "a per-user run names " + std::string(windows) + "\\win.ini in the machine's folder " + windows},
      {"a per-user run's machine key", false,
       {Step(jrnValue, {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "x", "0"})},
       "a per-user run names the key HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {"a per-user run's shared count", false, {Step(jrnCount, {victim, "0"})},
       "a per-user run names a shared count: " + victim},
      {"a relative path", true, {Step(jrnCreated, {"victim.txt"})}, "it names no full path: victim.txt"},
      {"a per-user run's replacement at the restart", false, {Step(jrnScheduled, {victim, planted})},
       "a per-user run names a replacement at the next restart: " + victim},
  };
  for (const TCase& c : cases) {
    std::vector<TJournalStep> steps = {Step(jrnFolder, {folder + "\\"})};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    // The harmless first step that would run if the journal were taken.
    steps.insert(steps.begin() + 1, Step(jrnCreated, {base + "\\made.txt"}));
    engine::MakeFile(base + "\\made.txt", "made");
    WriteJournal(folder, steps);
    TJournalScope scope;
    scope.machine = c.machine;
    scope.root = HKEY_LOCAL_MACHINE;
    scope.runRoot = runRoot + "\\";
    TJournalPointer pointer;
    ASSERT_TRUE(JournalPointerSet("QVS00000001.tmp", folder + "\\Journal.qvj", pointer, scope.root));
    const std::string diag = base + "\\diag.log";
    ASSERT_TRUE(DiagLogOpen(diag));
    EXPECT_TRUE(RecoverInterruptedRuns(scope).empty()) << c.what;
    DiagLogClose();
    EXPECT_EQ(engine::ReadBytes(victim), "the machine's bytes") << c.what;
    EXPECT_EQ(engine::ReadBytes(planted), "the user's bytes") << c.what;
    EXPECT_TRUE(engine::Exists(base + "\\made.txt")) << c.what;
    EXPECT_EQ(PointerValue(HKEY_LOCAL_MACHINE, "QVS00000001.tmp"), "<none>") << c.what;
    EXPECT_NE(engine::ReadBytes(diag).find("): " + c.why + "; nothing of it is undone"), std::string::npos)
        << c.what << "\n" << engine::ReadBytes(diag);
    engine::RemoveTree(folder);
  }
  // The same place with steps inside the run is undone.
  WriteJournal(folder, {Step(jrnFolder, {folder + "\\"}), Step(jrnCreated, {base + "\\made.txt"})});
  TJournalScope scope;
  scope.runRoot = runRoot + "\\";
  TJournalPointer pointer;
  ASSERT_TRUE(JournalPointerSet("QVS00000001.tmp", folder + "\\Journal.qvj", pointer, scope.root));
  EXPECT_EQ(RecoverInterruptedRuns(scope).size(), 1u);
  EXPECT_FALSE(engine::Exists(base + "\\made.txt"));
}

}  // namespace
