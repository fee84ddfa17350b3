// wizard: the setup dialogs on the screen: the message dialogs (an icon, a
// text and a button set, modal over the wizard) and the progress window of
// the install run with its bar, item label and Cancel button.
#include "MainSetup.h"
#ifdef _WIN32
#include "DpiScale.h"

void TWnd_InstallDlg::Initialize() {
  TWnd_MessageBox_Icon::Initialize();
  bar = new TWnd_Progress();
  bar->Create("", hwnd);
  bar->SetHeight(Dpi(10));
  TWnd* shell = bar->WrapPadded(0, Dpi(10), 0, Dpi(10), 0);
  shell->SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
  bar->SetAlign(alTop | alClip);
}

namespace {

void SetUpProgressWindow(TMainSetup& w, TWnd_InstallDlg* p) {
  p->label->SetHeight(Dpi(64));
  p->label->SetTextFormat(tfVCentre);
  if (w.icon) {
    p->Image()->SetIconHandle(w.icon, imgIcon);
    p->SetIcon(w.icon, 0);
  }
  p->cancel = p->AddButton(w.TSetupCore::dialogs.CancelCaption(), 0);
  TSetupDialogs* d = &w.TSetupCore::dialogs;
  p->cancel->OnClick = [d](TWnd*) { d->CancelClicked(); };
  // Closing the window from its system menu asks like its Cancel button.
  p->OnCloseQuery = [d](TWnd*, int32_t) {
    d->CancelClicked();
    return false;
  };
  p->SetClientSize(Dpi(360), Dpi(146));
  p->CentreOnScreen();
}

TWnd_InstallDlg* Progress(TMainSetup& w) { return ProgressWindow(w); }

}  // namespace

TWnd_InstallDlg* ProgressWindow(TMainSetup& w) {
  if (w.progress || !w.Handle()) return w.progress;
  w.progress = new TWnd_InstallDlg();
  w.progress->Create(ScriptText(w.TSetupCore::ctx, "DLG_INSTALL", "Title"), w.Handle());
  SetUpProgressWindow(w, w.progress);
  return w.progress;
}

int32_t TWizardWindows::ShowMessage(const std::string& title, const std::string& text,
                                    uintptr_t icon, const std::vector<TDlgButton>& buttons) {
  TWnd_MessageBox_Icon* box = new TWnd_MessageBox_Icon();
  box->Create("", wizard_.Handle());
  box->font->SetFromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT));
  box->SetFitToText(true);
  for (const TDlgButton& b : buttons) box->AddButton(b.caption, b.result);
  box->Image()->SetSystemIcon(MAKEINTRESOURCEA(icon));
  box->SetTexts(title, text);
  box->CentreOnScreen();
  int32_t answer = box->ShowModal();
  delete box;
  wizard_.Refresh();
  TWnd_InstallDlg* p = wizard_.progress;
  if (p && IsWindowVisible(p->Handle())) p->Refresh();
  return answer;
}

void TWizardWindows::ProgressShow(bool visible) {
  TWnd_InstallDlg* p = Progress(wizard_);
  if (!p) return;
  p->Show(visible);
  if (visible) {
    SetWindowPos(p->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    p->Refresh();
  }
}

// The whole window: its buttons, its close box and its keys.
void TWizardWindows::ProgressTakeInput(bool on) {
  if (Progress(wizard_)) Progress(wizard_)->SetEnabled(on);
}

void TWizardWindows::ProgressEnableCancel(bool enabled) {
  if (Progress(wizard_)) Progress(wizard_)->cancel->SetEnabled(enabled);
}

void TWizardWindows::ProgressSetRange(int32_t max) {
  if (Progress(wizard_)) Progress(wizard_)->bar->SetRange(0, max);
}

void TWizardWindows::ProgressSetPos(int32_t pos) {
  TWnd_InstallDlg* p = Progress(wizard_);
  if (!p) return;
  p->bar->SetPosition(pos);
  UpdateWindow(p->bar->Handle());
}

void TWizardWindows::ProgressSetLabel(const std::string& text) {
  TWnd_InstallDlg* p = Progress(wizard_);
  if (!p) return;
  p->label->SetText(text);
  UpdateWindow(p->label->Handle());
}

int32_t TWizardWindows::ProgressLabelChars() {
  TWnd_InstallDlg* p = Progress(wizard_);
  if (!p) return 0;
  RECT r;
  GetClientRect(p->label->Handle(), &r);
  HDC dc = GetDC(p->label->Handle());
  HGDIOBJ old = SelectObject(dc, p->label->font->Handle());
  SIZE dot = {0, 0};
  GetTextExtentPoint32A(dc, ".", 1, &dot);
  SelectObject(dc, old);
  ReleaseDC(p->label->Handle(), dc);
  return dot.cx > 0 ? (r.right - r.left) / dot.cx : 0;
}

void TWizardWindows::HandleWaitingMessages() {
  // Only during a run: the size sums walk the same lists from a click handler.
  if (!wizard_.running) return;
  DWORD now = GetTickCount();
  if (pumped_ && now - pumpedAt_ < kPumpEveryMs) return;
  pumped_ = true;
  pumpedAt_ = now;
  while (PumpOneMessage()) {
  }
}

void TWizardWindows::ShowStartError(const std::string& caption, const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONWARNING);
}
#endif
