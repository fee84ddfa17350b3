// Uuninst: the uninstaller's main window. At start-up it reads the install
// log named by the command line, builds its three pages from the log's texts
// and the selection rows, then follows the buttons: Next, Back, Exit and
// Select All, the close question, and the removal run.
#include "RemovalWizard.h"

#ifdef _WIN32
#include <algorithm>

#include "CmdSwitches.h"
#include "DCTxtOut.h"
#include "DiagLog.h"
#include "DpiScale.h"
#include "ExitCodes.h"
#include "FilesUt.h"
#include "ProgramVersion.h"
#include "TextCodec.h"
#include "SelfRemove.h"
#include "Start.h"
#include "Unattended.h"

namespace {

// The string table: the caption and the text of the start-up error.
const UINT kErrorCaptionId = 65520;
const UINT kLogMissingId = 65521;
const UINT kLogDamagedId = 65522;
const UINT kLogChangedId = 65523;
const UINT kLogUnprotectedId = 65524;

const int32_t kFormWidth = 340;
const int32_t kFormHeight = 286;
const int32_t kRadioHeight = 20;
// Lengths at 96 DPI (scaled with Dpi). Room the list box gives beside its widest row.
const int32_t kRowExtentSlack = 10;

std::string ResourceString(UINT id) {
  // With no buffer the system answers a pointer to the text in the
  // program's resources (not NUL-ended) and its length.
  const wchar_t* text = nullptr;
  int n = LoadStringW(GetModuleHandleW(nullptr), id, (LPWSTR)&text, 0);
  return n > 0 && text ? TxtUtf8(text, (size_t)n) : std::string();
}

// A label at the top of a page whose height follows its text (several lines
// where the text has them or the page's width wraps it).
TWnd_Label_AutoSize* PageText(TWnd* page, const std::string& text) {
  TWnd_Label_AutoSize* label = WndNew<TWnd_Label_AutoSize>("", page->Handle());
  label->SetTextFormat(0);  // left, top, wrapped at the page's width
  label->WrapPadded(0, 0, Dpi(8), 0, Dpi(8));
  label->SetAlign(alTop | alClip);
  label->SetText(text);
  return label;
}

}  // namespace

namespace {

// The removal led by the wizard: 0 when it ran and left nothing it was to
// remove (3010 when files in use go at the next restart); 1603 when items stayed behind or the log could not be used, 1602
// when the person left without removing.
TExitCode RemoveInteractive(const std::string& installLog, TUninstallState& state) {
  TMainUninstall* main = new TMainUninstall(installLog);
  main->Create("", nullptr);
  if (main->Started())
    main->ShowModal();
  else if (main->Handle() && !main->windowDestroyed)
    DestroyWindow(main->Handle());
  state = main->state;
  // The process ends here; the window object goes with it.
  if (!main->Started()) return main->StartCode() != exitSuccess ? main->StartCode() : exitFailed;
  if (!state.done) return exitRefused;
  if (state.leftBehind) return exitFailed;
  return state.waiting.empty() ? exitSuccess : exitRestartNeeded;
}

// A refused command line: logged (where its /LOG= asked), and shown unless
// the line asked for no windows.
TExitCode RefuseCommandLine(const std::string& arguments, const std::string& error) {
  std::string diagLog = CmdLineLooseValue(arguments, "LOG");
  if (!diagLog.empty()) DiagLogOpen(diagLog);
  DiagLogLine("command line: " + arguments);
  DiagLogLine("command line refused: " + error);
  if (!UninstallLineQuiet(arguments)) {
    std::string text = "Unknown or malformed switch " + error +
                       "\r\n\r\nqvuninst.exe [/S | /SILENT | /VERYSILENT] [/LOG=file] [/NORESTART] [install-log]";
    UninstallMessageBox(nullptr, text, ResourceString(kErrorCaptionId), MB_OK | MB_ICONERROR);
  }
  return exitBadCommandLine;
}

}  // namespace

TExitCode UninstallMain() {
  // A removal that needs administrator rights is done by an elevated
  // instance; this one ends with its exit code.
  TExitCode handedOver = exitSuccess;
  if (UninstallHandOverIfElevationNeeded(handedOver)) return handedOver;
  // Started from the product's folder: a private copy does the removal.
  int32_t copyCode = 0;
  if (UninstallMoveToPrivateCopy(copyCode)) return (TExitCode)copyCode;
  bool elevated = false;
  std::string arguments = UninstallArguments(elevated);
  TUninstallSwitches switches = UninstallCommandLine(elevated);
  TExitCode code = exitBadCommandLine;
  TUninstallState state;
  if (!switches.error.empty()) {
    code = RefuseCommandLine(arguments, switches.error);
  } else {
    if (!switches.diagLog.empty()) DiagLogOpen(switches.diagLog);
    DiagLogLine(std::string("qvuninst ") + kProgramVersion);
    DiagLogLine("command line: " + arguments);
    DWORD start = GetTickCount();
    code = switches.unattended ? RemoveUnattended(switches, state)
                               : RemoveInteractive(switches.installLog, state);
    DiagLogLine("elapsed " + std::to_string(GetTickCount() - start) + " ms");
  }
  DiagLogLine("exit code " + std::to_string(code));
  DiagLogClose();
  // A private copy tells the original how it went, then removes it.
  UninstallReportToOriginal(code);
  UninstallRemoveOriginal(state);
  return code;
}

TMainUninstall::TMainUninstall(const std::string& installLog) : boxes(*this), logPath_(installLog) {}

std::string TMainUninstall::Text(const char* key) const { return UninstallText(state.fullLog, key); }

void TMainUninstall::Initialize() {
  TWnd_Main::Initialize();
  OnCloseQuery = [this](TWnd*, int32_t) { return CloseQuery(); };
  if (!ReadLog()) {
    // Nothing to remove: the window closes without a question.
    state.done = true;
    return;
  }
  BuildWindow();
  started = true;
  ShowPage(offer ? pgUnChoice : pgUnReady);
}

void TMainUninstall::Destroyed() {
  // LoadIconW gives the module's shared icon: it is not destroyed.
  icon = nullptr;
  TWnd_Main::Destroyed();
}

// The log named by the command line.
bool TMainUninstall::ReadLog() {
  const std::string& logPath = logPath_;
  std::string bytes;
  TSysResult read = UninstallReadLog(logPath, bytes);
  UninstallBegin(state, logPath, bytes);
  const std::string& fullLog = state.fullLog;
  offer = UninstallInt(fullLog, "CustomUninstall") != 0;
  nextText = Text("UNBTNNEXT");
  startText = Text("UNBTNSTART");
  if (!fullLog.empty() && UninstallLogIntact(fullLog)) return TrustLog();
  // A missing or damaged log: nothing is removed, the run fails.
  if (!read)
    DiagLogFailure("install log not found or empty: " + logPath, read);
  else
    DiagLogLine((fullLog.empty() ? "install log not found or empty: " : "install log damaged: nothing removed: ") + logPath);
  startCode = exitFailed;
  UINT textId = fullLog.empty() ? kLogMissingId : kLogDamagedId;
  std::string caption = ResourceString(kErrorCaptionId);
  std::string message = UninstallResourceText(ResourceString(textId), logPath);
  UninstallMessageBox(nullptr, message, caption, MB_OK | MB_ICONERROR);
  return false;
}

// A log that its fingerprint does not vouch for removes only the files inside
// its own folder, and only when the user agrees; otherwise nothing.
bool TMainUninstall::TrustLog() {
  if (CheckLogTrust(state)) return true;
  UINT textId = state.trust == logChanged ? kLogChangedId : kLogUnprotectedId;
  std::string caption = ResourceString(kErrorCaptionId);
  std::string message = UninstallResourceText(ResourceString(textId), state.logPath);
  if (UninstallMessageBox(nullptr, message, caption, MB_YESNO | MB_ICONWARNING) == IDYES)
    return true;
  // The person declined the restricted removal: nothing was removed.
  startCode = exitRefused;
  return false;
}

void TMainUninstall::BuildWindow() {
  title = Text("Title");
  SetText(title);
  icon = LoadIconW(GetModuleHandleW(nullptr), L"ICONSETUP");
  if (icon) {
    SetIcon(icon, 0);
    SetIcon(icon, 1);
  }
  dialogKeys = true;
  SetLayoutOrder(2);
  anchor = 8;
  SetClientSize(Dpi(kFormWidth), Dpi(kFormHeight));
  SetPaddingAll(Dpi(8));
  CentreOnScreen();
  BuildButtonRow();
  pages = WndNew<TWnd_ChildPages>("", hwnd);
  pages->WrapPadded(0, 0, Dpi(4), 0, Dpi(4));
  pages->SetAlign(alFill);
  pages->AddPages(3);
  BuildPages();
  FillRows();
}

void TMainUninstall::BuildButtonRow() {
  // Exit takes the place of Cancel.
  TWnd_WizardButtons w =
      WndNewWizardButtons(hwnd, "BottomPanel", Text("UNBTNPREV"), nextText, Text("UNBTNCANC"));
  backButton = w.back;
  nextButton = w.next;
  exitButton = w.cancel;
  backButton->OnClick = [this](TWnd*) { BackClicked(); };
  nextButton->OnClick = [this](TWnd*) { NextClicked(); };
}

void TMainUninstall::BuildPages() {
  TWnd* first = pages->Page(pgUnChoice);
  PageText(first, Text("PAGE1"));
  if (offer) {
    TWnd_Child* group = WndNew<TWnd_Child>("", first->Handle());
    group->SetHeight(Dpi(2 * kRadioHeight + 8));
    group->SetAlign(alTop | alClip);
    autoButton = TWnd_Button::NewRadio(Text("UNBTNAUTO"), group->Handle());
    customButton = TWnd_Button::NewRadio(Text("UNBTNCUSTOM"), group->Handle());
    for (TWnd_Button* b : {autoButton, customButton}) {
      b->SetHeight(Dpi(kRadioHeight));
      b->SetGaps(Dpi(8), Dpi(2));
      b->SetAlign(alTop | alClip);
      b->SetGroup(2);
    }
    autoButton->SetChecked(true);
  }

  TWnd* select = pages->Page(pgUnSelect);
  PageText(select, Text("PAGE2"));
  selectAllButton = TWnd_Button::NewPush(Text("UNBTNSELALL"), select->Handle());
  // As wide as its caption needs (Russian "Выделить всё"), never narrower
  // than a push button.
  SIZE caption = {0, 0};
  {
    TWndDC dc(*selectAllButton);
    MeasureString(Text("UNBTNSELALL"), dc.Handle(), caption);
  }
  selectAllButton->SetSize(std::max<int32_t>(Dpi(pushButtonWidth), caption.cx + Dpi(16)),
                           Dpi(pushButtonHeight));
  selectAllButton->SetGaps(0, Dpi(4));
  selectAllButton->SetAlign(alConsumeHeight | 0x01);
  selectAllButton->OnClick = [this](TWnd*) { SelectAllClicked(); };
  rows = new TWnd_ListBox();
  rows->CreateStyled("", select->Handle(),
                     LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL,
                     WS_EX_CLIENTEDGE);
  rows->SetAlign(alFill);
  rows->OnClick = [this](TWnd*) { SelectionChanged(); };

  PageText(pages->Page(pgUnReady), Text("PAGE3"));
}

void TMainUninstall::FillRows() {
  for (const std::string& row : SelectionRows(state.fullLog)) rows->AddString(row);
  rows->SetHorizontalExtent(rows->WidestItemWidth() + Dpi(kRowExtentSlack));
  rows->SelectAll(true);
  SelectionChanged();
}

void TMainUninstall::SelectionChanged() {
  std::vector<TSelectionRow> selection;
  for (int32_t i = 0, n = rows->Count(); i < n; ++i) {
    TSelectionRow row;
    rows->ItemText(i, row.text);
    row.selected = rows->IsSelected(i);
    selection.push_back(row);
  }
  RemoveSelection(selection, state);
}

void TMainUninstall::SelectAllClicked() {
  rows->SelectAll(true);
  SelectionChanged();
}

bool TMainUninstall::CustomChosen() { return offer && customButton && customButton->IsChecked(); }

void TMainUninstall::ShowPage(TUninstallPage page) {
  pages->SetCurrent(page);
  backButton->Show(UninstallBackShown(page, offer));
  nextButton->SetText(page == pgUnReady ? startText : nextText);
  Refresh();
}

TUninstallPage TMainUninstall::CurrentPage() const { return (TUninstallPage)pages->CurrentIndex(); }

void TMainUninstall::NextClicked() {
  TUninstallPage page = CurrentPage();
  if (page == pgUnReady) {
    if (state.done || !AskQuestion(Text("DLGSTART"))) return;
    PerformUninstall(state, boxes);
    return;
  }
  bool custom = CustomChosen();
  if (page == pgUnChoice && !custom) SelectEverything(state);
  // Coming back from automatic removal to the rows: they decide again.
  if (page == pgUnChoice && custom) SelectionChanged();
  ShowPage(UninstallNextPage(page, custom));
}

void TMainUninstall::BackClicked() {
  ShowPage(UninstallBackPage(CurrentPage(), !CustomChosen()));
}

bool TMainUninstall::CloseQuery() { return state.done || AskQuestion(Text("DLGCANCEL")); }

#endif
