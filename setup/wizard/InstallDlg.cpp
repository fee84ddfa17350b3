// wizard: the setup dialogs on the screen: the message dialogs (an icon, a
// text and a button set, modal over the wizard) and the progress window of
// the install run with its bar, item label and Cancel button.
#include "MainSetup.h"
#ifdef _WIN32
#include "DpiScale.h"
#include "TextCodec.h"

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

void SetUpProgressWindow(TSetupDialogs* d, HICON icon, TWnd_InstallDlg* p) {
  p->label->SetHeight(Dpi(64));
  // The item is shortened by a count of characters: a path still wider than
  // the label (wide letters, ideographs) wraps between characters, not cut.
  p->label->SetTextFormat(tfVCentre | tfBreakWords);
  if (icon) {
    p->Image()->SetIconHandle(icon, imgIcon);
    p->SetIcon(icon, 0);
  }
  p->cancel = p->AddButton(d->CancelCaption(), 0);
  p->cancel->OnClick = [d](TWnd*) { d->CancelClicked(); };
  // Closing the window from its system menu asks like its Cancel button.
  p->OnCloseQuery = [d](TWnd*, int32_t) {
    d->CancelClicked();
    return false;
  };
  p->SetClientSize(Dpi(360), Dpi(146));
  p->CentreOnScreen();
}

}  // namespace

TWizardWindows::~TWizardWindows() {
  // The wizard's own goes with the wizard; one without an owner goes here.
  if (progress_ && !owner_ && !progress_->windowDestroyed) DestroyWindow(progress_->Handle());
}

TWnd_InstallDlg* TWizardWindows::Progress() {
  if (progress_) return progress_;
  HWND owner = owner_ ? owner_->Handle() : nullptr;
  progress_ = new TWnd_InstallDlg();
  progress_->Create(ScriptText(session_.TSetupCore::ctx, "DLG_INSTALL", "Title"), owner);
  // The program's icon (a shared resource: nothing to free).
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"ICONSETUP");
  SetUpProgressWindow(&session_.TSetupCore::dialogs, icon, progress_);
  return progress_;
}

int32_t TWizardWindows::ShowMessage(const std::string& title, const std::string& text,
                                    uintptr_t icon, const std::vector<TDlgButton>& buttons) {
  std::vector<TIconMessageButton> row;
  for (const TDlgButton& b : buttons) row.push_back({b.caption, b.result});
  int32_t answer = ShowIconMessage(owner_ ? owner_->Handle() : nullptr, title, text, MAKEINTRESOURCEA(icon), row);
  if (owner_) owner_->Refresh();
  TWnd_InstallDlg* p = progress_;
  if (p && IsWindowVisible(p->Handle())) p->Refresh();
  return answer;
}

void TWizardWindows::ProgressShow(bool visible) {
  TWnd_InstallDlg* p = Progress();
  if (!p) return;
  p->Show(visible);
  if (visible) {
    SetWindowPos(p->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    p->Refresh();
  }
}

// The whole window: its buttons, its close box and its keys.
void TWizardWindows::ProgressTakeInput(bool on) {
  if (Progress()) Progress()->SetEnabled(on);
}

void TWizardWindows::ProgressEnableCancel(bool enabled) {
  if (Progress()) Progress()->cancel->SetEnabled(enabled);
}

void TWizardWindows::ProgressSetRange(int32_t max) {
  if (Progress()) Progress()->bar->SetRange(0, max);
}

void TWizardWindows::ProgressSetPos(int32_t pos) {
  TWnd_InstallDlg* p = Progress();
  if (!p) return;
  p->bar->SetPosition(pos);
  UpdateWindow(p->bar->Handle());
}

void TWizardWindows::ProgressSetLabel(const std::string& text) {
  TWnd_InstallDlg* p = Progress();
  if (!p) return;
  p->label->SetText(text);
  UpdateWindow(p->label->Handle());
}

int32_t TWizardWindows::ProgressLabelChars() {
  TWnd_InstallDlg* p = Progress();
  if (!p) return 0;
  RECT r;
  GetClientRect(p->label->Handle(), &r);
  HDC dc = GetDC(p->label->Handle());
  HGDIOBJ old = SelectObject(dc, p->label->font->Handle());
  SIZE dot = {0, 0};
  GetTextExtentPoint32W(dc, L".", 1, &dot);
  SelectObject(dc, old);
  ReleaseDC(p->label->Handle(), dc);
  return dot.cx > 0 ? (r.right - r.left) / dot.cx : 0;
}

void TWizardWindows::HandleWaitingMessages() {
  // Only during a run: the size sums walk the same lists from a click handler.
  if (!session_.running) return;
  DWORD now = GetTickCount();
  if (pumped_ && now - pumpedAt_ < kPumpEveryMs) return;
  pumped_ = true;
  pumpedAt_ = now;
  while (PumpOneMessage()) {
  }
}

void TWizardWindows::ShowStartError(const std::string& caption, const std::string& text) {
  MessageBoxW(nullptr, TxtWide(text).c_str(), TxtWide(caption).c_str(), MB_ICONWARNING);
}
#endif
