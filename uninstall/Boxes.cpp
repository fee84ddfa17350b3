// Uuninst: the questions and messages of the uninstaller as the system's
// message boxes, owned by the main window and captioned with the log's "Title".
#include "RemovalWizard.h"

#ifdef _WIN32
#include "TextCodec.h"


bool TUninstallBoxes::Ask(const std::string& question) { return main_.AskQuestion(question); }
void TUninstallBoxes::Inform(const std::string& message) { main_.ShowMessage(message); }
void TUninstallBoxes::CloseMain() { main_.Close(); }

bool TUninstallBoxes::CloseHolders(const TCloseHoldersTexts& texts) {
  return main_.AskChoice(texts.text, {texts.close, texts.dontClose}) == 0;
}

int UninstallMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxW(owner, TxtWide(text).c_str(), TxtWide(caption).c_str(), type);
}

bool TMainUninstall::AskQuestion(const std::string& question) {
  return UninstallMessageBox(hwnd, question, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TMainUninstall::ShowMessage(const std::string& message) {
  UninstallMessageBox(hwnd, message, title, MB_OK | MB_ICONINFORMATION);
}

int32_t TMainUninstall::AskChoice(const std::string& text, const std::vector<std::string>& captions) {
  // The codes are 1 up: a box closed otherwise answers none of them.
  std::vector<TIconMessageButton> buttons;
  for (size_t i = 0; i < captions.size(); ++i) buttons.push_back({captions[i], (int32_t)i + 1});
  return ShowIconMessage(hwnd, title, text, MAKEINTRESOURCEA((WORD)(ULONG_PTR)IDI_QUESTION), buttons) - 1;
}

#endif
