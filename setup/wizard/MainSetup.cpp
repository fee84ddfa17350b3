// wizard: the program entry and the wizard window's life: building its
// windows when the session's start-up asks, showing it, what the install run
// does to it, and the release at the end.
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
#include "TextCodec.h"

namespace {

const char kErrorCaption[] = "Error!";
const char kHelpCaption[] = "Setup";

// A restart that a run asks for (REBOOT) is held back until the run has
// ended and its log is written, or not done at all with /NORESTART.
bool g_restartAsked = false;
void NoteRestart() {
  g_restartAsked = true;
  DiagLogLine("restart requested: held back until the run has ended");
}

// A refused command line: shown unless the line asked for no windows (no
// diagnostic log is open for it).
TExitCode RefuseCommandLine(const std::string& arguments, const std::string& error) {
  DiagLogLine("command line refused: " + error);
  if (!CmdLineHasFlag(arguments, {"VERYSILENT", "S", "SUPPRESSMSGBOXES"})) {
    std::string text = "Unknown or malformed switch " + error + "\r\n\r\n" + SetupSwitchesHelp();
    MessageBoxW(nullptr, TxtWide(text).c_str(), TxtWide(kErrorCaption).c_str(), MB_OK | MB_ICONWARNING);
  }
  return exitBadCommandLine;
}

// The wizard's run, or the unattended one, after the checks of the command
// line and of a second copy running.
TExitCode RunSetup(const TSetupSwitches& switches, const std::string& arguments) {
  if (!switches.error.empty()) return RefuseCommandLine(arguments, switches.error);
  if (switches.help) {
    MessageBoxW(nullptr, TxtWide(SetupSwitchesHelp()).c_str(), TxtWide(kHelpCaption).c_str(),
                MB_OK | MB_ICONINFORMATION);
    return exitSuccess;
  }
  // Unattended, no window of the wizard is made.
  if (switches.Unattended()) return RunUnattendedSetup(switches);
  TWnd_Main* owner = new TWnd_Main();
  owner->Create("", nullptr);
  owner->SetBoundsXYWH(-1, -1, 1, 1);
  owner->Show(true);
  TMainSetup* wizard = new TMainSetup(owner, switches);
  wizard->Create("", owner->Handle());
  // In front of a person too, only a completed run ends with 0.
  if (!wizard->Finished()) {
    wizard->ShowWizard();
    wizard->ShowModal();
  }
  TExitCode code = wizard->Outcome();
  if (wizard->Handle() && !wizard->windowDestroyed) DestroyWindow(wizard->Handle());
  DestroyWindow(owner->Handle());
  return code;
}

// The log of a bare /LOG: in the temporary folder, named after the product
// (read from the package's script) and the local time.
std::string DefaultDiagLogPath() {
  TSetupContext package;
  SetupLoadScript(package);
  std::string product = ScriptText(package, "GLOBAL", "Product");
  SetupReleasePackage(package);
  std::string name;
  const std::string refused = "\\/:*?\"<>|";
  for (char c : product) name += (unsigned char)c < 32 || refused.find(c) != std::string::npos ? '_' : c;
  if (name.empty()) name = "Setup";
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t stamp[40];
  wsprintfW(stamp, L" %04u-%02u-%02u %02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return TxtTempDir() + "\\" + name + " setup log" + TxtUtf8(stamp) + ".txt";
}

// After the log's last line: a restart asked for and not held back (/NORESTART)
// is started, and the run says so with 1641, as the Windows Installer does.
TExitCode EndWithRestart(const TSetupSwitches& switches, TExitCode code, bool& restartNow) {
  restartNow = false;
  bool completed = code == exitSuccess || code == exitRestartNeeded;
  if (!completed || (!g_restartAsked && !switches.forceRestart)) return code;
  if (switches.noRestart) {
    DiagLogLine("restart not done (/NORESTART)");
    return exitRestartNeeded;
  }
  DiagLogLine(g_restartAsked ? "restarting the machine" : "restarting the machine (/FORCERESTART)");
  restartNow = true;
  return exitRestartStarted;
}

}  // namespace

int SetupMain() {
  // The marker of an elevated instance is the programs' own, no switch.
  std::string arguments = FsOwnArguments();
  TakeElevatedMarker(arguments);
  TSetupSwitches switches = ReadSetupSwitches(arguments);
  // A refused line writes no file: its /LOG= is as little to be trusted as
  // the rest of it. A bare /LOG writes into the temporary folder.
  std::string diagLog = switches.logDefault ? DefaultDiagLogPath() : switches.logPath;
  if (switches.error.empty() && !diagLog.empty()) DiagLogOpen(diagLog);
  DiagLogLine(std::string("setup program ") + kProgramVersion + ", script format " + kScriptFormat);
  // /SET values may be serial numbers: the log shows their names only.
  DiagLogLine("command line: " + CmdLineMasked(arguments, "SET"));
  DWORD start = GetTickCount();
  TCommandSystem system = CommandSystem();
  CommandSystem().reboot = NoteRestart;
  TExitCode code = RunSetup(switches, arguments);
  CommandSystem() = system;
  bool restartNow = false;
  code = EndWithRestart(switches, code, restartNow);
  DiagLogLine("elapsed " + std::to_string(GetTickCount() - start) + " ms");
  DiagLogLine("exit code " + std::to_string(code));
  DiagLogClose();
  if (restartNow && system.reboot) system.reboot();
  return code;
}

TMainSetup::TMainSetup(TWnd_Main* ownerWindow, const TSetupSwitches& switches)
    : TWizardSession(switches), owner(ownerWindow) {
  TSetupCore::windows.SetOwner(this);
}

void TMainSetup::Initialize() { BuildWizard(); }
void TMainSetup::Destroyed() { ReleaseWizard(); }

void TMainSetup::PaletteQuery() {
  if (image) image->RealizeInWindow(hwnd);
}

void TMainSetup::BuildWizard() {
  TWnd_Main::Initialize();
  Start();
  if (owner && icon) {
    owner->SetIcon(icon, 0);
    owner->SetIcon(icon, 1);
  }
  // A stopped start-up: the program entry destroys the window without
  // showing it.
}

// The wizard window itself and its widgets, once the script is read.
void TMainSetup::BuildWindows() {
  TSetupContext& c = TSetupCore::ctx;
  icon = LoadIconW(GetModuleHandleW(nullptr), L"ICONSETUP");
  if (icon) {
    SetIcon(icon, 0);
    SetIcon(icon, 1);
  }
  OnCloseQuery = [this](TWnd*, int32_t) { return CloseQuery(); };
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
  BmpLoadResourceMasked(GetModuleHandleW(nullptr), "RADIOCHECKBMP", marks, 0x00FFFF);
  BmpScaleToDpi(marks);
  SetText(ScriptText(c, "GLOBAL", "FormTitle"));
}

void TMainSetup::ShowLooks() {
  TSetupContext& c = TSetupCore::ctx;
  RefreshPageImage();
  backdrop = ScriptBool(ScriptText(c, "BACKCLOTH", "Enabled"), false);
  backUp = (COLORREF)ScriptInt(c, "BACKCLOTH", "UPColor", (int32_t)GetSysColor(COLOR_BTNFACE));
  backDown = (COLORREF)ScriptInt(c, "BACKCLOTH", "DWColor", (int32_t)GetSysColor(COLOR_BTNFACE));
  backHor = ScriptBool(ScriptText(c, "BACKCLOTH", "ColorHor"), false);
}

void TMainSetup::ShowWizard() {
  Show(true);
  if (backdrop) ShowBackdrop();
  Refresh();
}

void TMainSetup::ReleaseWizard() {
  Release();
  if (icon) DestroyIcon(icon);
  icon = nullptr;
  BmpFreeMasked(marks);
  TWnd_Main::Destroyed();
}

void TMainSetup::RunStarting() { EnableWindow(hwnd, FALSE); }

void TMainSetup::RunEnded() {
  EnableWindow(hwnd, TRUE);
  if (IsWindowVisible(hwnd)) SetForegroundWindow(hwnd);
}

void TMainSetup::CloseAfterRun() { PostMessageW(hwnd, WM_CLOSE, 0, 0); }

// The end page's check list: one unchecked row per program the run offered;
// the rows checked when the wizard closes run then (SetCheckedPrograms).
// Without rows the list is hidden: an empty white box under the end page's
// text said nothing.
void TMainSetup::ShowProgramRows() {
  if (!programList) return;
  programList->Clear();
  for (const std::string& caption : programs.rows) programList->AddString(caption);
  programList->UpdateItemHeights();
  programList->Show(!programs.rows.empty());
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
