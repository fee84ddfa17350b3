// Uuninst: the questions and messages of the uninstaller as the system's
// message boxes, owned by the main window and captioned with the log's "Title".
#include "Uuninst_Wizard.h"

#ifdef _WIN32

bool TUninstallBoxes::Ask(const std::string& question) { return main_.AskQuestion(question); }
void TUninstallBoxes::Inform(const std::string& message) { main_.ShowMessage(message); }
void TUninstallBoxes::CloseMain() { main_.Close(); }

bool TMainUninstall::AskQuestion(const std::string& question) {
  return MessageBoxA(hwnd, question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TMainUninstall::ShowMessage(const std::string& message) {
  MessageBoxA(hwnd, message.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

#endif
