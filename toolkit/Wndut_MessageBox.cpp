// Text dialogs and message boxes: a label over a centred row of buttons that
// end the modal loop with their result codes, and an image left of the text.
#include "Wndut_Classes.h"

#include <algorithm>

#include "DpiScale.h"

#ifdef _WIN32

namespace {
const int32_t kRowSpacing = 6;
// Also counted twice in the minimum width that AddButton sets, so changing it moves the text, the
// row and the narrowest dialog together.
const int32_t kTextMargin = 10;
const int32_t kMinDialogHeight = 92;
const int32_t kImageColumn = 48;
}  // namespace

// --- TWnd_TxtDialogBox ---------------------------------------------------------

// The label, the button row and the buttons are the dialog's children: they
// go with it (TWnd's ownership).
TWnd_TxtDialogBox::~TWnd_TxtDialogBox() {
  buttons.clear();
  buttonRow = nullptr;
  label = nullptr;
}

void TWnd_TxtDialogBox::GetStyles(uint32_t& s, uint32_t& ex) {
  TWnd_Main::GetStyles(s, ex);
  s |= WS_CAPTION;
  ex |= WS_EX_DLGMODALFRAME;
}

void TWnd_TxtDialogBox::Initialize() {
  TWnd_Main::Initialize();
  anchor = anchorCentre;
  dialogKeys = true;
  extraHeight = Dpi(40);

  label = WndNew<TWnd_Label_AutoSize>("", hwnd);
  label->SetAlign(alTop);
  const int32_t margin = Dpi(kTextMargin);
  label->WrapPadded(0, margin, margin, margin, margin);
  // Cleared until SetFitToText turns it on. Until then SetTexts changes the text without resizing
  // the dialog.
  label->autoSize = false;
  label->SetTextFormat(tfNoWrap);

  buttonRow = WndNew<TWnd_ChildGroup_Align>("", hwnd);
  buttonRow->SetSpacing(Dpi(kRowSpacing));
  buttonRow->SetHeight(Dpi(pushButtonHeight));
  buttonRow->SetAlign(0x102);
  buttonRow->SetGaps(0, -margin);
}

void TWnd_TxtDialogBox::SetTexts(const std::string& caption, const std::string& text) {
  TWnd_Main::SetText(caption);
  label->SetText(text);
  FitToText();
}

TWnd_Button* TWnd_TxtDialogBox::AddButton(const std::string& caption, int32_t code) {
  TWnd_Button* b = TWnd_Button::NewPush("", buttonRow->Handle());
  buttons.push_back(b);
  b->SetText(caption);
  // A caption longer than a push button is wide widens its button.
  SIZE size = {0, 0};
  {
    TWndDC dc(*b);
    MeasureString(caption, dc.Handle(), size);
  }
  b->SetWidth(std::max<int32_t>(Dpi(pushButtonWidth), size.cx + 2 * Dpi(kTextMargin)));
  b->resultCode = code;
  b->SetGroup(1);
  buttonRow->AddChild(b);
  SetSizeLimits(buttonRow->Outermost()->desiredWidth + 2 * Dpi(kTextMargin), 0,
                Dpi(kMinDialogHeight), 0);
  return b;
}

// Stops at the shorter list: three captions with two codes make two buttons.
void TWnd_TxtDialogBox::AddButtons(const std::vector<std::string>& captions,
                                   const std::vector<int32_t>& codes) {
  for (size_t i = 0; i < captions.size() && i < codes.size(); ++i) AddButton(captions[i], codes[i]);
}

void TWnd_TxtDialogBox::SetFitToText(bool on) {
  if (on == fitToText) return;
  fitToText = on;
  label->SetAutoSize(on);
  FitToText();
}

// Measures the label's outermost shell, not the label itself. A desired width of 200 with an
// extraWidth of 48 gives a client width of 248.
void TWnd_TxtDialogBox::FitToText() {
  if (!fitToText) return;
  TWnd* outer = label->Outermost();
  SetClientSize(outer->desiredWidth + extraWidth, outer->desiredHeight + extraHeight);
}

// --- TWnd_MessageBox ---------------------------------------------------------------

// The image is a child of the label's shell: it goes with the dialog.
TWnd_MessageBox::~TWnd_MessageBox() { image = nullptr; }

// Makes no image, so Initialize returns early and extraWidth stays untouched. Overrides put a new
// object in out, which the message box then owns.
void TWnd_MessageBox::CreateImage(TWnd_Image*& out, HWND) { out = nullptr; }

// The text flows right of a 48-pixel image column and is never lower than
// the image.
void TWnd_MessageBox::Initialize() {
  TWnd_TxtDialogBox::Initialize();
  image = nullptr;
  CreateImage(image, label->Outermost()->Handle());
  if (!image) return;
  TWnd_Label_AutoSize* text = label;
  image->OnImageLoaded = [text](TWnd* sender) {
    text->SetMinHeight(static_cast<TWnd_Image*>(sender)->imageHeight);
  };
  // Makes FitToText widen the client area by the image column.
  extraWidth = Dpi(kImageColumn);
  image->SetWidth(extraWidth);
  image->SetPlacement(Dpi(2), 0, 0x200);
  image->SetAlign(0x240000);
}

// --- TWnd_MessageBox_Icon -------------------------------------------------------------

void TWnd_MessageBox_Icon::CreateImage(TWnd_Image*& out, HWND parent) {
  out = WndNew<TWnd_ImageIcon>("", parent);
}

TWnd_ImageIcon* TWnd_MessageBox_Icon::Image() const { return static_cast<TWnd_ImageIcon*>(image); }

int32_t ShowIconMessage(HWND owner, const std::string& caption, const std::string& text, const char* icon,
                        const std::vector<TIconMessageButton>& buttons) {
  TWnd_MessageBox_Icon* box = new TWnd_MessageBox_Icon();
  box->Create("", owner);
  box->font->SetDefault();  // the system's message font
  box->SetFitToText(true);
  for (const TIconMessageButton& b : buttons) box->AddButton(b.caption, b.code);
  box->Image()->SetSystemIcon(icon);
  box->SetTexts(caption, text);
  box->CentreOnScreen();
  int32_t answer = box->ShowModal();
  delete box;
  return answer;
}
#endif
