// wizard: the program entry and the wizard's life: building it at start-up
// in its fixed order, the moves that reach the setup library, the folder
// check and the install run, the close request and the release at the end.
#include "MainSetup.h"
#ifdef _WIN32
#include "CmdSwitches.h"
#include "DiagLog.h"
#include "DpiScale.h"
#include "Elevation.h"
#include "FilesUt.h"
#include "ProgramVersion.h"
#include "Strut.h"
#include "Tail.h"

namespace {

TMainSetup* g_wizard = nullptr;

// The package as the log names it: entries, bytes and the script's version.
void LogPackage(const TSetupContext& c) {
  DiagLogLine(std::string(c.package.checksummed ? "package (checked): " : "package (no checksums): ") +
              std::to_string(c.package.index.entries.size()) + " entries, " +
              std::to_string(c.package.file.size) + " bytes, script version \"" +
              ScriptText(c, "GLOBAL", "InfoVersion") + "\"");
}

const char kErrorCaption[] = "Error!";
const char kVersionText[] = "Installer Version Error!";
const char kHelpCaption[] = "Setup";

// A restart that an unattended run asks for (REBOOT) is held back until the
// run has ended and its log is written, or not done at all with /NORESTART.
bool g_restartAsked = false;
void NoteRestart() {
  g_restartAsked = true;
  DiagLogLine("restart requested: held back until the run has ended");
}

// A refused command line: logged (where its /LOG= asked) and shown unless
// the line asked for no windows.
int32_t RefuseCommandLine(const std::string& arguments, const std::string& error) {
  DiagLogLine("command line refused: " + error);
  if (!CmdLineHasFlag(arguments, {"VERYSILENT", "S"})) {
    std::string text = "Unknown or malformed switch " + error + "\r\n\r\n" + SetupSwitchesHelp();
    MessageBoxA(nullptr, text.c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
  }
  return exitBadCommandLine;
}

// The wizard's run, or the unattended one, after the checks of the command
// line and of a second copy running.
int32_t RunSetup(const TSetupSwitches& switches, const std::string& arguments) {
  if (!switches.error.empty()) return RefuseCommandLine(arguments, switches.error);
  if (switches.help) {
    MessageBoxA(nullptr, SetupSwitchesHelp().c_str(), kHelpCaption, MB_OK | MB_ICONINFORMATION);
    return exitSuccess;
  }
  TWnd_Main* owner = new TWnd_Main();
  owner->Create("", nullptr);
  owner->SetBoundsXYWH(-1, -1, 1, 1);
  if (!switches.Unattended()) owner->Show(true);
  TMainSetup* wizard = new TMainSetup(owner, switches);
  wizard->Create("", owner->Handle());
  // An interactive run ends with the code its start-up left (the install
  // mode's refusals, an elevated instance's code), else 0; a second start
  // refused in front of a person ends with 0, as it always has.
  int32_t code = exitSuccess;
  if (switches.Unattended()) {
    code = wizard->RunUnattended();
  } else {
    if (!wizard->Finished()) {
      wizard->ShowWizard();
      wizard->ShowModal();
    }
    code = wizard->exitCode == exitAlreadyRunning ? exitSuccess : wizard->exitCode;
  }
  if (wizard->Handle() && !wizard->windowDestroyed) DestroyWindow(wizard->Handle());
  DestroyWindow(owner->Handle());
  return code;
}

}  // namespace

TMainSetup* SetupWizard() { return g_wizard; }

int SetupMain() {
  // The marker of an elevated instance is the programs' own, no switch.
  std::string arguments = FsOwnArguments();
  TakeElevatedMarker(arguments);
  TSetupSwitches switches = ReadSetupSwitches(arguments);
  std::string diagLog = switches.error.empty() ? switches.logPath : CmdLineLooseValue(arguments, "LOG");
  if (!diagLog.empty()) DiagLogOpen(diagLog);
  DiagLogLine(std::string("setup program ") + kProgramVersion + ", script format " + kScriptFormat);
  // /SET values may be serial numbers: the log shows their names only.
  DiagLogLine("command line: " + CmdLineMasked(arguments, "SET"));
  DWORD start = GetTickCount();
  TCommandSystem system = CommandSystem();
  if (switches.Unattended()) CommandSystem().reboot = NoteRestart;
  int32_t code = RunSetup(switches, arguments);
  CommandSystem() = system;
  bool restartNow = false;
  if (g_restartAsked && code == exitSuccess) {
    if (switches.noRestart) {
      DiagLogLine("restart not done (/NORESTART)");
      code = exitRestartNeeded;
    } else {
      DiagLogLine("restarting the machine");
      restartNow = true;
    }
  }
  DiagLogLine("elapsed " + std::to_string(GetTickCount() - start) + " ms");
  DiagLogLine("exit code " + std::to_string(code));
  DiagLogClose();
  if (restartNow && system.reboot) system.reboot();
  return code;
}

TMainSetup::TMainSetup(TWnd_Main* ownerWindow, const TSetupSwitches& switches)
    : TSetupCore(*this, switches),
      TWizardFlow(TSetupCore::ctx, TSetupCore::dialogs),
      owner(ownerWindow) {}

void TMainSetup::Initialize() { BuildWizard(); }
void TMainSetup::Destroyed() { ReleaseWizard(); }

void TMainSetup::PaletteQuery() {
  if (image) image->RealizeInWindow(hwnd);
}

void TMainSetup::BuildWizard() {
  TWnd_Main::Initialize();
  // An unattended run never shows the wizard: its windows are made (the run
  // goes through their texts, lists and checks) but never laid out.
  if (TSetupCore::switches.Unattended()) HoldLayout();
  g_wizard = this;
  TSetupContext& c = TSetupCore::ctx;
  SetupReadCommandLine(c);
  SetupChooseLanguage(c);
  SetupLoadScript(c);
  LogPackage(c);
  TSetupCore::dialogs.ReadButtonCaptions();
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
  {
    std::string g;
    for (int32_t i = 0, n = TxtCountTkns(groups.all, ";"); i < n && !anyDescription; ++i) {
      TxtGetTkn(groups.all, g, ";", i, 0);
      anyDescription = !g.empty() && !GroupText(c, "DESC_" + g).empty();
    }
  }
  userFields = ScriptText(c, "USER_FIELDS", "Fields");

  // The window.
  icon = LoadIconA(GetModuleHandleA(nullptr), "ICONSETUP");
  if (icon) {
    SetIcon(icon, 0);
    SetIcon(icon, 1);
  }
  OnCloseQuery = [this](TWnd*, int32_t) { return WizardCloseQuery(); };
  dialogKeys = true;
  SetLayoutOrder(2);
  anchor = 8;
  // Lengths of the script and of the layout are pixels at 96 DPI.
  SetClientSize(Dpi(ScriptInt(c, "GLOBAL", "FormWidth", 340)),
                Dpi(ScriptInt(c, "GLOBAL", "FormHeight", 286)));
  SetPaddingAll(Dpi(8));
  CentreOnScreen();
  ApplyFontProps(font, ScriptText(c, "GLOBAL", "FormFont"));

  BuildWidgets();
  SetupFillSystemVariables(c);
  SetupSetScriptVariables(c);
  SetPageShown(c, "CUST", false);
  RefreshPageImage();
  backdrop = ScriptBool(ScriptText(c, "BACKCLOTH", "Enabled"), false);
  backUp = (COLORREF)ScriptInt(c, "BACKCLOTH", "UPColor", (int32_t)GetSysColor(COLOR_BTNFACE));
  backDown = (COLORREF)ScriptInt(c, "BACKCLOTH", "DWColor", (int32_t)GetSysColor(COLOR_BTNFACE));
  backHor = ScriptBool(ScriptText(c, "BACKCLOTH", "ColorHor"), false);
  bool versionOk = ScriptVersionOk(c);
  bool goOn = true;
  if (versionOk) {
    BmpLoadResourceMasked(GetModuleHandleA(nullptr), "RADIOCHECKBMP", marks, 0x00FFFF);
    BmpScaleToDpi(marks);
    // The folder boxes get their first texts (their handlers set @T and
    // @SMFOLDER).
    targetBox->SetText(SetupInitialTarget(c));
    SetTargetFolder();
    shortcutBox->SetText(c.startMenuDir);
    SetShortcutFolder();
    FillShortcutFolders();
    LoadSetupLibrary(c, library);
    FillTypeList();
    BuildUserFields();
    ApplySetSwitches();
    SetText(ScriptText(c, "GLOBAL", "FormTitle"));
    goOn = DetectPreviousInstall(TSetupCore::dialogs, previous);
    if (goOn) {
      UsePreviousFolders();
      RefuseSwitches(ApplyPageSwitches());
      // The introduction is the one page text that is expanded: only now do
      // the variables it may name hold their values (the target with the
      // product's folder, a previous installation's folders).
      intrLabel->SetText(PageTextExpanded(c, "INTR", "Text"));
      goOn = startCode == exitSuccess && NextClicked() && !Finished();
    }
  }
  if (owner && icon) {
    owner->SetIcon(icon, 0);
    owner->SetIcon(icon, 1);
  }
  if (versionOk && goOn) return;  // the program entry shows the wizard
  if (!versionOk) {
    DiagLogLine("the package is damaged or of another version");
    startCode = exitDamaged;
    TSetupCore::dialogs.Windows().ShowStartError(kErrorCaption, kVersionText);
  }
  SetFinished();
  PageHook(-1, -1);
  // The program entry destroys the window without showing it.
}

void TMainSetup::RefuseSwitches(const std::string& why) {
  if (why.empty()) return;
  DiagLogLine("command line refused: " + why);
  startCode = exitBadCommandLine;
  exitCode = exitBadCommandLine;
  TSetupCore::dialogs.Windows().ShowStartError(kErrorCaption, why);
}

void TMainSetup::ShowWizard() {
  ReleaseLayout();
  Show(true);
  if (backdrop) ShowBackdrop();
  Refresh();
}

void TMainSetup::ReleaseWizard() {
  ReleaseSetupLibrary(library);
  if (icon) DestroyIcon(icon);
  icon = nullptr;
  BmpFreeMasked(marks);
  SetupReleasePackage(TSetupCore::ctx);
  g_wizard = nullptr;
  TWnd_Main::Destroyed();
}

bool TMainSetup::WizardCloseQuery() {
  if (running) return false;  // the progress window's Cancel stops a run
  return SetupCloseQuery(TSetupCore::dialogs, ClosesWithoutQuestion(), library, (uintptr_t)hwnd,
                         programs);
}

bool TMainSetup::PageHook(int32_t from, int32_t to) {
  bool allowed = SetupLibraryAllows(library, from, to, (uintptr_t)hwnd);
  // A refused page change ends an unattended run; the closing call (-1, -1)
  // decides nothing about how it went.
  if (!allowed && from >= 0) pageRefused = true;
  return allowed;
}

bool TMainSetup::CheckTargetOwner() {
  bool ok = CheckTargetFolder(TSetupCore::dialogs, previous);
  UsePreviousFolders();
  return ok;
}

bool TMainSetup::RunInstallRun() {
  TInstallRun run(TSetupCore::dialogs);
  UpdateAmount();
  run.totalSize = groups.total > 0 ? (uint64_t)groups.total : 0;
  run.freeSpace = diskFree;
  run.shortcutsOff = linkBox && linkBox->IsChecked();
  UsePreviousInstall(previous, run);
  AttachPrograms(run, programs);
  // The wizard takes no clicks while the run goes on; the progress window's
  // Cancel is the way to stop it.
  running = true;
  EnableWindow(hwnd, FALSE);
  bool ok = RunInstall(run);
  ShowProgramRows();
  EnableWindow(hwnd, TRUE);
  running = false;
  // A damaged package ends the program: its message was the run's last word.
  if (run.damaged) {
    SetFinished();
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  }
  if (IsWindowVisible(hwnd)) SetForegroundWindow(hwnd);
  return ok;
}

// The end page's check list: one unchecked row per program the run offered;
// the rows checked when the wizard closes run then (SetCheckedPrograms).
void TMainSetup::ShowProgramRows() {
  if (!programList) return;
  programList->Clear();
  for (const std::string& caption : programs.rows) programList->AddString(caption);
  programList->UpdateItemHeights();
  programList->Invalidate();
}

void TMainSetup::ShowPageWindow(int32_t index) { pages->SetCurrent(index); }

void TMainSetup::SetButtonsEnabled(bool back, bool next) {
  backButton->SetEnabled(back);
  nextButton->SetEnabled(next);
}

void TMainSetup::PageShown(int32_t index) {
  if (index == pgInst) RefreshSummary();
  RefreshPageImage();
  RefreshPageChrome();
}
#endif
