// wizard: the wizard's pages and moves: the page list, finding and showing
// pages, Next and Back with their tests.
#include "DiagLog.h"
#include "Strut.h"
#include "Wizard.h"

namespace {
const char kPageCodes[] = "INTR;READ;CPYR;USER;TYPS;CUST;FLDR;SHRT;INST;SEND";
const char kPages[] = "@WIZARDPAGES";
}  // namespace

std::string PageCode(int32_t index) {
  std::string code;
  if (index >= 0 && index < pgCount) TxtGetTkn(std::string(kPageCodes), code, ";", index, 0);
  return code;
}

void SetPageShown(TSetupContext& ctx, const std::string& code, bool shown) {
  std::string pages = GetVariable(ctx, kPages);
  TxtSetTkn(pages, code, ";", shown, tknAppend | TknCmp(0));
  SetVariable(ctx, kPages, pages);
}

bool PageListed(const TSetupContext& ctx, int32_t index) {
  std::string code = PageCode(index);
  return !code.empty() && TxtFindTkn(GetVariable(ctx, kPages), code, ";", TknCmp(0)) >= 0;
}

int32_t FindPageFrom(const TSetupContext& ctx, int32_t current, int32_t step) {
  for (int32_t i = current + step; i >= 0 && i < pgCount; i += step)
    if (PageListed(ctx, i)) return i;
  return -1;
}

void TWizardFlow::ShowPage(int32_t index) {
  ShowPageWindow(index);
  current_ = index;
  currentCode_ = PageCode(index);
  DiagLogLine("page " + currentCode_);
  backEnabled_ = index < pgSend && FindPage(-1) >= 0;
  nextEnabled_ = NextAllowed(index);
  SetButtonsEnabled(backEnabled_, nextEnabled_);
  PageShown(index);
}

bool TWizardFlow::NextAllowed(int32_t index) const {
  if (index == pgCpyr && licenceAsked_ && !licenceAccepted_) return false;
  // Up to INST Next stays enabled until the run completed, so that leaving
  // the last page before the end page can start it; after that only a
  // following page enables it.
  return FindPage(+1) >= 0 || (index <= pgInst && !runCompleted_);
}

void TWizardFlow::TakeLicenceAccepted(bool accepted) {
  licenceAccepted_ = accepted;
  DiagLogLine(accepted ? "licence accepted" : "licence not accepted");
  if (current_ != pgCpyr) return;
  nextEnabled_ = NextAllowed(current_);
  SetButtonsEnabled(backEnabled_, nextEnabled_);
}

int32_t TWizardFlow::GoPage(int32_t step) {
  int32_t i = FindPage(step);
  if (i >= 0) ShowPage(i);
  return i;
}

bool TWizardFlow::NextClicked() {
  // What ends the run is what this click's questions answered.
  dialogs_.ClearEndCode();
  int32_t c = current_;
  // Not past a licence that is not accepted (Enter on the page, a library's click).
  if (c == pgCpyr && licenceAsked_ && !licenceAccepted_) return false;
  int32_t n = FindPage(+1);
  if (runCompleted_ && n < 0) return false;  // nothing follows a completed run
  if (!PageHook(c + 1, n + 1)) return false;
  n = FindPage(+1);
  if (c <= pgInst && (n > pgInst || n < 0) && !runCompleted_) {
    if (!targetPassed_ && !TargetTest()) return false;
    if (!shortcutPassed_ && !ShortcutTest()) return false;
    if (!RunInstallRun()) return false;
    runCompleted_ = true;
  } else if (c == pgFldr) {
    if (!TargetTest()) return false;
  } else if (c == pgShrt) {
    if (!ShortcutTest()) return false;
  }
  if (GoPage(+1) < 0) {
    finished_ = true;
    if (current_ >= 0) ShowPage(current_);  // Next follows the completed run
  }
  return true;
}

void TWizardFlow::BackClicked() { GoPage(-1); }

bool TWizardFlow::FolderTest(const std::string& folder) {
  if (FolderNameValid(folder)) return true;
  dialogs_.AskFileNameError();
  return false;
}

bool TWizardFlow::TargetTest() {
  targetPassed_ = FolderTest(GetVariable(ctx_, "@T")) && CheckTargetOwner();
  return targetPassed_;
}

bool TWizardFlow::ShortcutTest() {
  shortcutPassed_ = !MakesMenuShortcuts() || FolderTest(GetVariable(ctx_, "@SMFOLDER"));
  return shortcutPassed_;
}
