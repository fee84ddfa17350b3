// wizard: the language dialog before the first page: the session's choice
// of the run's language (ChooseLanguage) and the wizard's window that asks
// it (AskLanguage): the question, the offered languages by their own names
// with the preselected one selected, Ok and Cancel.
#include "MainSetup.h"
#ifdef _WIN32
#include <algorithm>

#include "DiagLog.h"
#include "DCTxtOut.h"
#include "DpiScale.h"
#include "LanguageChoice.h"

namespace {

const int32_t kMargin = 10;
const int32_t kVisibleRows = 8;

// /LANG= or LNG= names the language: nobody is asked.
bool LanguageForced(const TSetupContext& ctx, const TSetupSwitches& switches) {
  return !switches.language.empty() || !RecordText(ctx.args, "LNG").empty();
}

}  // namespace

bool TWizardSession::ChooseLanguage() {
  TSetupContext& c = TSetupCore::ctx;
  if (switches.Unattended() || LanguageForced(c, switches)) return true;
  std::vector<TOfferedLanguage> offered = ScriptLanguages(c);
  if (offered.size() < 2) return true;
  size_t chosen = PreselectedLanguage(offered, (uint16_t)GetUserDefaultUILanguage());
  // The dialog speaks the language it preselects.
  SetupUseLanguage(c, offered[chosen].code);
  std::vector<std::string> names;
  for (const TOfferedLanguage& o : offered) names.push_back(o.name);
  if (!AskLanguage(names, chosen) || chosen >= offered.size()) {
    DiagLogLine("the language dialog was left: nothing is installed");
    return false;
  }
  SetupUseLanguage(c, offered[chosen].code);
  DiagLogLine("language chosen: " + offered[chosen].code);
  // An elevated instance started for this run speaks the same language
  // without asking again.
  c.argumentText += " /LANG=" + offered[chosen].code;
  return true;
}

bool TMainSetup::AskLanguage(const std::vector<std::string>& names, size_t& chosen) {
  const TSetupContext& c = TSetupCore::ctx;
  TWnd_TxtDialogBox* box = new TWnd_TxtDialogBox();
  // Owned (by the wizard's hidden owner): a window without one ends the
  // program's message loop when it closes.
  box->Create("", owner ? owner->Handle() : hwnd);
  box->font->SetFromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT));
  HICON setupIcon = LoadIconW(GetModuleHandleW(nullptr), L"ICONSETUP");
  if (setupIcon) box->SetIcon(setupIcon, 0);
  box->label->SetAutoSize(true);
  TWnd_ListBox* list = new TWnd_ListBox();
  list->CreateStyled("", box->Handle(), WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  for (const std::string& name : names) list->AddString(name);
  list->SelectIndex((int32_t)chosen);
  // The window is gone when the modal loop returns: the selection is kept
  // as it changes.
  int32_t index = (int32_t)chosen;
  list->OnClick = [list, &index](TWnd*) { index = list->SelectedIndex(); };
  const int32_t margin = Dpi(kMargin);
  // Rows as high as the list's font makes them (taller in a Japanese
  // system's dialog font than the 13 pixels of a Western one).
  int32_t row = (int32_t)SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0);
  if (row <= 0) row = Dpi(13);
  const int32_t listHeight = row * std::min<int32_t>((int32_t)names.size(), kVisibleRows) + Dpi(6);
  list->WrapPadded(0, margin, 0, margin, 0);
  list->SetHeight(listHeight);
  list->SetAlign(alTop | alClip);
  box->AddButton(ScriptText(c, "DIALOGS", "DlgBtnOk"), dlgOk);
  box->AddButton(ScriptText(c, "DIALOGS", "DlgBtnCancel"), dlgCancel);
  box->SetTexts(ScriptText(c, "DLG_LANGUAGE", "Title"), ScriptText(c, "DLG_LANGUAGE", "Text"));
  // The question's line with its margins, the list, the button row with its.
  SIZE line = {0, 0};
  {
    TWndDC dc(*box->label);
    MeasureString(ScriptText(c, "DLG_LANGUAGE", "Text"), dc.Handle(), line);
  }
  box->SetClientSize(std::max<int32_t>(Dpi(280), line.cx + 2 * margin),
                     line.cy + 2 * margin + listHeight + margin + Dpi(pushButtonHeight) + 2 * margin);
  box->CentreOnScreen();
  SetFocus(list->Handle());
  int32_t answer = box->ShowModal();
  delete list;
  delete box;
  if (answer != dlgOk || index < 0) return false;
  chosen = (size_t)index;
  return true;
}
#endif
