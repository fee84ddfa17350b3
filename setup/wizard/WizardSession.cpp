// wizard: the session's start-up in its fixed order (each step takes what
// the earlier ones leave), its release, the moves that reach the setup
// library, the folder check, the install run and the close request.
#include "WizardSession.h"
#ifdef _WIN32
#include "DiagLog.h"
#include "Strut.h"
#include "Tail.h"

namespace {

// The package as the log names it: entries, bytes and the script's version.
void LogPackage(const TSetupContext& c) {
  DiagLogLine(std::string(c.package.checksummed ? "package (checked): " : "package (no checksums): ") +
              std::to_string(c.package.index.entries.size()) + " entries, " +
              std::to_string(c.package.file.size) + " bytes, script version \"" +
              ScriptText(c, "GLOBAL", "InfoVersion") + "\"");
}

// Whether some optional group has a description (the page then shows one).
bool AnyGroupDescription(const TSetupContext& c, const std::string& all) {
  std::string g;
  for (int32_t i = 0, n = TxtCountTkns(all, ";"); i < n; ++i) {
    TxtGetTkn(all, g, ";", i, 0);
    if (!g.empty() && !GroupText(c, "DESC_" + g).empty()) return true;
  }
  return false;
}

const char kErrorCaption[] = "Error!";
const char kVersionText[] = "Installer Version Error!";

}  // namespace

TWizardSession::TWizardSession(const TSetupSwitches& switches)
    : TSetupCore(*this, switches), TWizardFlow(TSetupCore::ctx, TSetupCore::dialogs) {}

void TWizardSession::Start() {
  TSetupContext& c = TSetupCore::ctx;
  SetupReadCommandLine(c);
  SetupChooseLanguage(c, TSetupCore::switches.language);
  SetupLoadScript(c);
  LogPackage(c);
  if (!ChooseLanguage()) {
    exitCode = exitRefused;
    SetFinished();
    return;
  }
  TSetupCore::dialogs.ReadButtonCaptions();
  unattended.SetCloseChoice(
      UnattendedCloseChoice(switches, ScriptBool(ScriptText(c, "GLOBAL", "CloseApplications"), true)));
  // Before anything reads the registry or a folder: the mode decides which.
  if (!SetupEnterInstallMode(*this, exitCode) || !SetupTakeSingleInstance(*this, exitCode)) {
    SetFinished();
    return;
  }
  // A run that never ended (its process killed, the machine off) is undone
  // before anything else looks at the machine (one setup program at a time).
  RecoverInterruptedSetup(TSetupCore::dialogs);
  pageTitle = ScriptBool(ScriptText(c, "GLOBAL", "PageTitle"), true);
  hasSummary = !ScriptText(c, "SUMMARY", "Text").empty();
  linkText = PageText(c, "SHRT", "TextLink");
  ReadGroupState(c, groups);
  anyDescription = AnyGroupDescription(c, groups.all);
  userFields = ScriptText(c, "USER_FIELDS", "Fields");
  // A person accepts the licence; an unattended run needs no acceptance.
  const TSetupSwitches& sw = TSetupCore::switches;
  AskLicence(!sw.Unattended() && ScriptBool(PageText(c, "CPYR", "Accept"), true));

  // Before the windows: the built-in texts they show name the product.
  SetupSetScriptVariables(c);
  BuildWindows();
  SetupFillSystemVariables(c);
  // What a setup library may show: 0 a person answers, 1 /SILENT (a box of
  // its own would wait for one), 2 no window may wait (/VERYSILENT,
  // /SILENT /SUPPRESSMSGBOXES).
  SetVariable(c, "@UNATTENDED", sw.NoBoxes() ? "2" : sw.Unattended() ? "1" : "0");
  SetPageShown(c, "CUST", false);
  ShowLooks();
  bool versionOk = ScriptVersionOk(c);
  bool goOn = true;
  if (versionOk) {
    // The folder boxes get their first texts (which set @T and @SMFOLDER).
    PutTarget(SetupInitialTarget(c));
    PutShortcutFolder(c.startMenuDir);
    ShowShortcutFolders();
    LoadSetupLibrary(c, library);
    FillTypeList();
    FillUserFields();
    ApplySetSwitches();
    goOn = DetectPreviousInstall(TSetupCore::dialogs, previous);
    // A refused downgrade ends with its own code, in front of a person too.
    if (previous.downgradeRefused) startCode = exitCode = exitOtherVersion;
    if (goOn) {
      UsePreviousFolders();
      RefuseSwitches(ApplyPageSwitches());
      // The introduction is the one page text that is expanded: only now do
      // the variables it may name hold their values (the target with the
      // product's folder, a previous installation's folders).
      ShowIntroduction();
      goOn = startCode == exitSuccess && NextClicked() && !Finished();
    }
  }
  if (versionOk && goOn) return;  // the wizard is shown, or the unattended walk goes on
  if (!versionOk) {
    DiagLogLine("the package is damaged or of another version");
    startCode = exitDamaged;
    TSetupCore::dialogs.Windows().ShowStartError(kErrorCaption, kVersionText);
  }
  SetFinished();
  PageHook(-1, -1);
}

TExitCode TWizardSession::Outcome() const {
  if (exitCode != exitSuccess) return exitCode;
  if (startCode != exitSuccess) return startCode;
  if (packageDamaged) return exitDamaged;
  if (RunCompleted()) return restartNeeded ? exitRestartNeeded : exitSuccess;
  if (pageRefused) return exitRefused;
  TExitCode ended = TSetupCore::dialogs.EndCode();
  if (ended != exitSuccess) return ended;
  return switches.Unattended() ? exitFailed : exitRefused;
}

void TWizardSession::RefuseSwitches(const std::string& why) {
  if (why.empty()) return;
  DiagLogLine("command line refused: " + why);
  startCode = exitBadCommandLine;
  exitCode = exitBadCommandLine;
  TSetupCore::dialogs.Windows().ShowStartError(kErrorCaption, why);
}

void TWizardSession::Release() {
  ReleaseSetupLibrary(library);
  SetupReleasePackage(TSetupCore::ctx);
}

bool TWizardSession::CloseQuery() {
  if (running) return false;  // the progress window's Cancel stops a run
  return SetupCloseQuery(TSetupCore::dialogs, ClosesWithoutQuestion(), library, LibraryWindow(),
                         programs);
}

bool TWizardSession::PageHook(int32_t from, int32_t to) {
  bool allowed = SetupLibraryAllows(library, from, to, LibraryWindow());
  // A refused page change ends an unattended run; the closing call (-1, -1)
  // decides nothing about how it went.
  if (!allowed && from >= 0) pageRefused = true;
  return allowed;
}

bool TWizardSession::CheckTargetOwner() {
  bool ok = CheckTargetFolder(TSetupCore::dialogs, previous);
  UsePreviousFolders();
  return ok;
}

bool TWizardSession::MakesMenuShortcuts() {
  TInstallRun run(TSetupCore::dialogs);
  run.shortcutsOff = shortcutsOff;
  return RunMakesMenuFolderLinks(run);
}

bool TWizardSession::RunInstallRun() {
  TInstallRun run(TSetupCore::dialogs);
  UpdateAmount();
  run.totalSize = groups.total > 0 ? (uint64_t)groups.total : 0;
  run.freeSpace = diskFree;
  run.shortcutsOff = shortcutsOff;
  UsePreviousInstall(previous, run);
  AttachPrograms(run, programs);
  // The wizard takes no clicks while the run goes on; the progress window's
  // Cancel is the way to stop it.
  running = true;
  RunStarting();
  bool ok = RunInstall(run);
  restartNeeded = ok && !run.waitingFiles.empty();
  if (restartNeeded) OfferRestart(programs, TSetupCore::dialogs.FilesInUseText("Restart"));
  ShowProgramRows();
  running = false;
  RunEnded();
  // A damaged package ends the program: its message was the run's last word.
  if (run.outcome == runDamaged) {
    packageDamaged = true;
    SetFinished();
    CloseAfterRun();
  }
  return ok;
}
#endif
