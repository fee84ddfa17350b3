// The bottom button row of the wizard windows (setup program and uninstaller).
#include "Wndut_Classes.h"

#include "DpiScale.h"

#ifdef _WIN32

namespace {
const int32_t kRowHeight = 30;
}  // namespace

TWnd_WizardButtons WndNewWizardButtons(HWND parent, const std::string& rowName,
                                       const std::string& back, const std::string& next,
                                       const std::string& cancel) {
  TWnd_WizardButtons w;
  w.row = WndNew<TWnd_Child>(rowName, parent);
  w.row->SetHeight(Dpi(kRowHeight));
  w.row->SetEdges(EdgeSet(1));
  w.row->SetEdgePlacement(alTop | alClip);
  w.row->SetAlign(alBottom | alClip);
  HWND row = w.row->Handle();
  w.back = TWnd_Button::NewPush(back, row);
  w.next = TWnd_Button::NewPush(next, row);
  w.cancel = TWnd_Button::NewPush(cancel, row);
  for (TWnd_Button* b : {w.back, w.next, w.cancel}) {
    b->SetSize(Dpi(pushButtonWidth), Dpi(pushButtonHeight));
    b->SetGroup(1);
  }
  // Right to left: Cancel at the right edge, Next and Back before it.
  w.back->SetAlign(alConsumeWidth | 0x100);
  w.next->SetAlign(alConsumeWidth | 0x100);
  w.cancel->SetAlign(0x101);
  w.cancel->resultCode = 1;
  w.cancel->SetSecondChord(ChordEscape);
  return w;
}

#endif
