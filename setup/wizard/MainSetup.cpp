// wizard: the program entry and the wizard's life: building it at start-up
// in its fixed order, the moves that reach the setup library, the folder
// check and the install run, the close request and the release at the end.
#include "MainSetup.h"
#ifdef _WIN32
#include "DpiScale.h"
#include "FilesUt.h"
#include "Strut.h"
#include "Tail.h"

namespace {

TMainSetup* g_wizard = nullptr;

const char kErrorCaption[] = "Error!";
const char kVersionText[] = "Installer Version Error!";

}  // namespace

TMainSetup* SetupWizard() { return g_wizard; }

int SetupMain() {
  TWnd_Main* owner = new TWnd_Main();
  owner->Create("", nullptr);
  owner->SetBoundsXYWH(-1, -1, 1, 1);
  owner->Show(true);
  TMainSetup* wizard = new TMainSetup(owner);
  wizard->Create("", owner->Handle());
  if (!wizard->Finished())
    wizard->ShowModal();
  else if (wizard->Handle() && !wizard->windowDestroyed)
    DestroyWindow(wizard->Handle());
  DestroyWindow(owner->Handle());
  return wizard->exitCode;
}

TMainSetup::TMainSetup(TWnd_Main* ownerWindow)
    : TSetupCore(*this), TWizardFlow(TSetupCore::ctx, TSetupCore::dialogs), owner(ownerWindow) {}

void TMainSetup::Initialize() { BuildWizard(); }
void TMainSetup::Destroyed() { ReleaseWizard(); }

void TMainSetup::PaletteQuery() {
  if (image) image->RealizeInWindow(hwnd);
}

void TMainSetup::BuildWizard() {
  TWnd_Main::Initialize();
  g_wizard = this;
  TSetupContext& c = TSetupCore::ctx;
  SetupReadCommandLine(c);
  SetupChooseLanguage(c);
  SetupLoadScript(c);
  TSetupCore::dialogs.ReadButtonCaptions();
  // Before anything reads the registry or a folder: the mode decides which.
  if (!SetupEnterInstallMode(*this, exitCode) || !SetupTakeSingleInstance()) {
    SetFinished();
    return;
  }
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
    SetText(ScriptText(c, "GLOBAL", "FormTitle"));
    goOn = DetectPreviousInstall(TSetupCore::dialogs, previous);
    if (goOn) {
      UsePreviousFolders();
      // The introduction is the one page text that is expanded: only now do
      // the variables it may name hold their values (the target with the
      // product's folder, a previous installation's folders).
      intrLabel->SetText(PageTextExpanded(c, "INTR", "Text"));
      goOn = NextClicked() && !Finished();
    }
  }
  if (owner && icon) {
    owner->SetIcon(icon, 0);
    owner->SetIcon(icon, 1);
  }
  if (versionOk && goOn) {
    Show(true);
    if (backdrop) ShowBackdrop();
    Refresh();
    return;
  }
  if (!versionOk) MessageBoxA(nullptr, kVersionText, kErrorCaption, MB_ICONWARNING);
  SetFinished();
  PageHook(-1, -1);
  // The program entry destroys the window without showing it.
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
  return SetupLibraryAllows(library, from, to, (uintptr_t)hwnd);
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
