// Buttons: push buttons, check boxes and radio buttons, with their mnemonic
// chords, Enter, auto-repeat and the result code that ends a modal loop.
#include "Wndut_Classes.h"

#ifdef _WIN32

namespace {

const uint32_t kStylePush = 0;
const uint32_t kStyleCheckBox = BS_AUTOCHECKBOX;
const uint32_t kStyleRadio = BS_AUTORADIOBUTTON;
const uint32_t kFirstRepeatMs = 200;

// Automatic styles toggle themselves.
bool IsAutomaticStyle(uint32_t style) {
  uint32_t kind = style & 0x0F;
  return kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
}

// The character after the first "&" (a-z as upper case); 0 for none.
// The key of the character after '&': an ASCII letter or digit is its own
// key; any other character the key that types it on the keyboard layout
// (none where the layout has none).
uint8_t MnemonicOf(const std::string& text) {
  size_t at = text.find('&');
  if (at == std::string::npos || at + 1 >= text.size()) return 0;
  int32_t len;
  const char32_t c = TextCharAt(text.data(), (int32_t)text.size(), (int32_t)at + 1, len);
  if (c >= 'a' && c <= 'z') return (uint8_t)(c - 'a' + 'A');
  if (c < 0x80) return (uint8_t)c;
  if (c > 0xFFFF) return 0;
  const SHORT key = VkKeyScanW((wchar_t)c);
  return key == -1 ? 0 : (uint8_t)(key & 0xFF);
}

}  // namespace

void TWnd_Button::GetClassName(std::string& out) { out = "BUTTON"; }

void TWnd_Button::CreateCheckBox(const std::string& text, HWND parent) {
  CreateStyled(text, parent, kStyleCheckBox, 0);
}

void TWnd_Button::CreateRadio(const std::string& text, HWND parent) {
  CreateStyled(text, parent, kStyleRadio, 0);
}

TWnd_Button* TWnd_Button::NewPush(const std::string& text, HWND parent) {
  TWnd_Button* b = new TWnd_Button();
  b->CreateStyled(text, parent, kStylePush, 0);
  return b;
}

TWnd_Button* TWnd_Button::NewCheckBox(const std::string& text, HWND parent) {
  TWnd_Button* b = new TWnd_Button();
  b->CreateCheckBox(text, parent);
  return b;
}

TWnd_Button* TWnd_Button::NewRadio(const std::string& text, HWND parent) {
  TWnd_Button* b = new TWnd_Button();
  b->CreateRadio(text, parent);
  return b;
}

// A caption given at creation registers its mnemonic as SetText does.
void TWnd_Button::Initialize() {
  TWnd_Ctrl_Subclass::Initialize();
  SetChord(0, cmdEnter, ChordEnter);
  if (!caption.empty()) RegisterMnemonic(caption);
}

void TWnd_Button::RemoveChords() {
  SetMnemonicChord(nullptr);
  SetSecondChord(nullptr);
}

void TWnd_Button::Destroyed() {
  TWnd_Ctrl_Subclass::Destroyed();
  RemoveChords();
}

// Freed while its window lives (no WM_DESTROY reaches the object): the
// top-level window must not keep chords for a window that goes away.
TWnd_Button::~TWnd_Button() {
  if (hwnd && !windowDestroyed) RemoveChords();
}

void TWnd_Button::SetText(const std::string& text) {
  TWnd_Ctrl_Subclass::SetText(text);
  RegisterMnemonic(text);
}

void TWnd_Button::RegisterMnemonic(const std::string& text) {
  uint8_t c = MnemonicOf(text);
  if (!c) {
    SetMnemonicChord(nullptr);
    return;
  }
  uint32_t chord[3];
  MakeMnemonicChord(chord, c);
  SetMnemonicChord(chord);
}

bool TWnd_Button::IsChecked() { return (Send(BM_GETSTATE, 0, 0) & BST_CHECKED) != 0; }

void TWnd_Button::SetChecked(bool on) { Send(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

bool TWnd_Button::ClickIfShown() {
  if (!IsShown()) return false;
  Send(BM_CLICK, 0, 0);
  return true;
}

// The one place where a button acts.
void TWnd_Button::Click() {
  if (!IsShown()) return;
  TWndGuard guard(this);
  TakeFocus();
  if (guard.Gone()) return;
  if (!IsAutomaticStyle(style)) SetChecked(!IsChecked());
  RaiseClick();
  if (guard.Gone()) return;
  if (resultCode != 0) SendToTopLevel(TWM_ENDMODAL, (WPARAM)resultCode, 0);
}

TRoute TWnd_Button::KeyCommand(uint32_t id) {
  if (id != cmdEnter) return TWnd_Ctrl_Subclass::KeyCommand(id);
  Click();
  return TRoute::handled;
}

LRESULT TWnd_Button::HandleMessage(TWndMessage& m, TRoute& route) {
  switch (m.msg) {
    case WM_LBUTTONDOWN:
      if (repeatInterval > 0) {
        TWndGuard guard(this);
        Click();
        if (guard.Gone()) {
          route = TRoute::handled;
          return 0;
        }
        StartTimer(kFirstRepeatMs);
      }
      return TWnd_Ctrl_Subclass::HandleMessage(m, route);
    case TWM_COMMAND:
      if (HIWORD(m.wParam) != BN_CLICKED) break;
      if (repeatInterval > 0) {
        route = TRoute::handled;  // the clicks were made while the button was held
        return 0;
      }
      Click();
      return 0;
    case TWM_CHORDFIRED:
      route = TRoute::handled;
      return ClickIfShown() ? 0 : 1;
    default:
      break;
  }
  return TWnd_Ctrl_Subclass::HandleMessage(m, route);
}

void TWnd_Button::Timer() {
  if (Send(BM_GETSTATE, 0, 0) & BST_PUSHED) {
    TWndGuard guard(this);
    Click();
    if (!guard.Gone()) StartTimer((uint32_t)repeatInterval);
  } else {
    StopTimer();
  }
}
#endif
