// wizard: the wizard's windows in their creation order (each takes what the
// earlier ones leave): the button row, the page image, the title band, the
// page stack with the controls of the ten pages, the progress window.
#include "MainSetup.h"
#ifdef _WIN32
#include <algorithm>

#include "Dcout.h"
#include "DpiScale.h"
#include "Strut.h"

namespace {

// With ES_AUTOHSCROLL a multi-line box does not wrap: long lines run on and are reached with the
// horizontal scroll bar. The summary box on INST leaves out both horizontal styles and so wraps
// instead.
const uint32_t kTextBoxStyle = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                               WS_VSCROLL | WS_HSCROLL;

// A DC from GetDC starts with the system font, so the window's own font is selected before
// measuring and the old one put back before the DC is released. The window must already have its
// handle and font. The result is in the DC's units: callers add Dpi margins to it but do not scale
// it again.
int32_t TextWidth(TWnd* w, const std::string& text) {
  HDC dc = GetDC(w->Handle());
  HGDIOBJ old = SelectObject(dc, w->font->Handle());
  SIZE s = {0, 0};
  MeasureString(text, dc, s);
  SelectObject(dc, old);
  ReleaseDC(w->Handle(), dc);
  return s.cx;
}

// Measured with the window's own font, as in TextWidth. tmHeight is ascent plus descent, without
// the extra leading between lines.
int32_t LineHeight(TWnd* w) {
  HDC dc = GetDC(w->Handle());
  HGDIOBJ old = SelectObject(dc, w->font->Handle());
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(w->Handle(), dc);
  return tm.tmHeight;
}

// A label whose height follows its text, in a shell with the margins.
TWnd_Label_AutoSize* AutoLabel(TWnd* parent, uint32_t align, int32_t l, int32_t t, int32_t r,
                               int32_t b, const std::string& text) {
  TWnd_Label_AutoSize* label = WndNew<TWnd_Label_AutoSize>("", parent->Handle());
  label->SetTextFormat(0);  // left, top, wrapped at the page's width
  // The margins are passed on as given, so callers scale them with Dpi first.
  label->WrapPadded(0, l, t, r, b);
  label->SetAlign(align);
  label->SetText(text);
  return label;
}

TWnd_Label* PlainLabel(TWnd* parent, uint32_t align, const std::string& text) {
  TWnd_Label* label = WndNew<TWnd_Label>("", parent->Handle());
  label->SetTextFormat(tfVCentre);
  label->SetAlign(align);
  label->SetText(text);
  return label;
}

TWnd_Edit* TextBox(TWnd* parent, uint32_t align, const std::string& text) {
  TWnd_Edit* box = new TWnd_Edit();
  box->CreateStyled("", parent->Handle(), kTextBoxStyle, WS_EX_CLIENTEDGE);
  box->SetMargins(Dpi(2), Dpi(2));
  box->SetAlign(align);
  box->SetText(text);
  return box;
}

// A single-line box in a shell with a client edge (the folder pages).
TWnd_Edit* FolderBox(TWnd* parent) {
  TWnd_Edit* box = new TWnd_Edit();
  box->CreateStyled("", parent->Handle(), ES_AUTOHSCROLL, 0);
  TWnd* shell = box->WrapPadded(WS_EX_CLIENTEDGE, Dpi(4), Dpi(2), Dpi(4), 0);
  // White under the margins too, so that shell and box look like one field.
  shell->SetBackgroundColour(0xFFFFFF);
  // The box itself is 16 high: the shell adds its margins and client edge.
  RECT frame = shell->NonClientInsets();
  // 16 for the box plus the 2 of the top margin; the bottom margin is 0. Unscaled and with a
  // client edge 2 wide above and below, that is 18 + 2 + 2 = 22.
  shell->SetHeight(Dpi(16 + 2) + frame.top + frame.bottom);
  box->SetAlign(alTop | alClip);
  return box;
}

// The status line at the bottom of CUST and FLDR.
TWnd_Label* StatusLine(TWnd* parent) {
  TWnd_Label* label = WndNew<TWnd_Label>("", parent->Handle());
  label->SetTextFormat(tfVCentre);
  TWnd* shell = label->WrapPadded(0, Dpi(6), Dpi(2), Dpi(4), Dpi(4));
  shell->SetEdges(EdgeSet(1));
  RECT insets;
  // Asked only after SetEdges, so that the insets can take in the edge just set.
  shell->GetFrameInsets(insets);
  // Replaces the padding given to WrapPadded by the same margins plus the insets. The label height
  // set below counts the same amounts, 2 + 4 = 6 plus top and bottom insets, so a change to the
  // vertical margins must be made in both places.
  shell->SetPaddingLTRB(Dpi(6) + insets.left, Dpi(2) + insets.top, Dpi(4) + insets.right,
                        Dpi(4) + insets.bottom);
  label->SetGaps(0, Dpi(4));
  label->SetAlign(alBottom | alClip);
  // One text line inside the shell's margins and edge.
  label->SetHeight(LineHeight(label) + Dpi(6) + insets.top + insets.bottom);
  return label;
}

}  // namespace

// Needs hwnd, the parent of all that is made here. The page stack is aligned alFill and so comes
// last: made earlier, it would claim the room meant for the image and the title band.
void TMainSetup::BuildWidgets() {
  BuildButtonRow();
  TSetupContext& c = TSetupCore::ctx;

  image = WndNew<TWnd_ImageBmp>("", hwnd);
  TWnd* imageShell = image->WrapPadded(0, 0, 0, Dpi(8), Dpi(4));
  image->SetAlign(alLeft | alClip);
  ApplyFrameProps(imageShell, PropText(c, "DEFAULT", "Image"));
  // Fills the whole client area, fetched anew at each paint, and ignores the rectangles passed in.
  // The colours are read through this at paint time, so the object must outlive its windows.
  image->OnPaintBackground = [this](TWnd*, HDC dc, const RECT&, const RECT&) {
    RECT r;
    GetClientRect(image->Handle(), &r);
    GradientFill(dc, r, imageBG1, imageBG2, gradientSteps, imageBGHor);
  };

  // Without pageTitle no band is made and the page stack gets its room.
  if (pageTitle) {
    title = WndNew<TWnd_Label_AutoSize>("", hwnd);
    TWnd* shell = title->WrapPadded(0, Dpi(6), Dpi(4), Dpi(6), Dpi(4));
    title->SetAlign(alTop | alClip);
    ApplyLabelProps(c, title, {"GLOBAL", "Title"});
    // Lets the gradient that the shell paints show through the label. Set after the script's
    // properties, so it holds whatever they chose.
    title->SetTransparent(true);
    shell->OnPaintBackground = [this, shell](TWnd*, HDC dc, const RECT&, const RECT&) {
      RECT r;
      GetClientRect(shell->Handle(), &r);
      GradientFill(dc, r, titleBG1, titleBG2, gradientSteps, titleBGHor);
    };
  }

  pages = WndNew<TWnd_ChildPages>("", hwnd);
  pages->WrapPadded(0, 0, Dpi(4), 0, Dpi(4));
  pages->SetAlign(alFill);
  // The pages must exist before BuildPages, which fetches them by their pg index.
  pages->AddPages(pgCount);
  BuildPages();
}

void TMainSetup::BuildButtonRow() {
  TWnd_WizardButtons w = WndNewWizardButtons(hwnd, "", "", "", "");
  buttonRow = w.row;
  backButton = w.back;
  nextButton = w.next;
  cancelButton = w.cancel;
  backButton->OnClick = [this](TWnd*) { BackClicked(); };
  // The answer of NextClicked is dropped: when a test or the page hook refuses, the current page
  // simply stays.
  nextButton->OnClick = [this](TWnd*) { NextClicked(); };
}

// Within a page the creation order is the layout: controls aligned to an edge come first, from the
// edge inwards, and the alFill control, where there is one, comes last and takes the rest.
void TMainSetup::BuildPages() {
  TSetupContext& c = TSetupCore::ctx;
  auto page = [this](int32_t i) -> TWnd* { return pages->Page(i); };

  // Its text is expanded once the variables exist (BuildWizard).
  intrLabel = PlainLabel(page(pgIntr), alFill, "");

  AutoLabel(page(pgRead), alTop | alClip, 0, Dpi(8), 0, Dpi(8), PageText(c, "READ", "Text"));
  TextBox(page(pgRead), alFill, PageText(c, "READ", "TextMemo"));

  // Built first, so the choices lie at the very bottom with the page text above them. AskLicence
  // must have been called by now: turned on later, it would block Next on a page without choices.
  if (LicenceAsked()) BuildLicenceChoices(page(pgCpyr));
  AutoLabel(page(pgCpyr), alBottom | alClip, 0, Dpi(8), 0, Dpi(8), PageText(c, "CPYR", "Text"));
  TextBox(page(pgCpyr), alFill, PageText(c, "CPYR", "TextMemo"));

  AutoLabel(page(pgUser), alTop | alClip, 0, Dpi(8), 0, Dpi(20), PageText(c, "USER", "Text"));

  page(pgTyps)->SetPaddingLTRB(0, Dpi(4), 0, Dpi(2));
  AutoLabel(page(pgTyps), alTop | alClip, 0, Dpi(8), 0, Dpi(20), PageText(c, "TYPS", "Text"));
  typeList = NewItemList(page(pgTyps), kTypeListLayout, 0, WS_EX_CLIENTEDGE);
  typeList->OnClick = [this](TWnd*) { SelectType(typeList->SelectedIndex()); };

  TWnd* cust = page(pgCust);
  cust->SetPaddingLTRB(0, Dpi(2), 0, 0);
  AutoLabel(cust, alTop | alClip, 0, Dpi(8), 0, Dpi(8), PageText(c, "CUST", "Text"));
  custStatus = StatusLine(cust);
  if (anyDescription) {
    groupDescription = AutoLabel(cust, alBottom | alClip, 0, Dpi(8), 0, Dpi(4), "");
    // The label starts empty and its height follows its text. One line as the minimum keeps the
    // list above from changing size between no description and a short one.
    groupDescription->SetMinHeight(LineHeight(groupDescription));
  }
  groupList = NewItemList(cust, kGroupListLayout, LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT,
                          WS_EX_CLIENTEDGE);
  groupList->OnClick = [this](TWnd*) { GroupListClicked(); };
  // Answers false for a row the layout counts as locked, judged from the row's text at the time of
  // the toggle.
  groupList->OnToggleQuery = [this](TWnd*, int32_t index) {
    std::string line;
    groupList->ItemText(index, line);
    return !kGroupListLayout.locked(*this, line);
  };

  TWnd* fldr = page(pgFldr);
  targetBox = FolderBox(fldr);
  targetBox->OnChange = [this](TWnd*) {
    std::string text;
    targetBox->GetText(text);
    TakeTarget(text);
  };
  TWnd_Button* browse = TWnd_Button::NewPush(TSetupCore::dialogs.BrowseCaption(), fldr->Handle());
  // As wide as its caption needs (German's "Durchsuchen..." is longer than a push button).
  browse->SetSize(std::max<int32_t>(Dpi(pushButtonWidth), TextWidth(browse, TSetupCore::dialogs.BrowseCaption()) + Dpi(20)),
                  Dpi(pushButtonHeight));
  browse->SetGaps(0, Dpi(8));
  browse->SetAlign(alConsumeHeight | 0x01);
  browse->OnClick = [this](TWnd*) { BrowseTarget(); };
  fldrStatus = StatusLine(fldr);
  PlainLabel(fldr, alFill, PageText(c, "FLDR", "Text"));

  TWnd* shrt = page(pgShrt);
  AutoLabel(shrt, alTop | alClip, 0, Dpi(8), 0, Dpi(8), PageText(c, "SHRT", "Text"));
  if (!linkText.empty()) {
    linkBox = TWnd_Button::NewCheckBox(linkText, shrt->Handle());
    linkBox->SetHeight(Dpi(12));
    linkBox->SetGaps(0, Dpi(4));
    linkBox->SetAlign(alBottom | alClip);
    linkBox->OnClick = [this](TWnd*) { LinkBoxClicked(); };
  }
  shortcutBox = FolderBox(shrt);
  shortcutBox->OnChange = [this](TWnd*) {
    std::string text;
    shortcutBox->GetText(text);
    TakeShortcutFolder(text);
  };
  folderList = new TWnd_ListBox();
  // LBS_SORT keeps the folders in alphabetical order, so a row's index is not the order in which
  // it was added.
  folderList->CreateStyled("", shrt->Handle(), LBS_SORT | WS_VSCROLL, WS_EX_CLIENTEDGE);
  folderList->WrapPadded(0, 0, Dpi(4), 0, Dpi(4));
  folderList->SetAlign(alFill);
  folderList->OnClick = [this](TWnd*) { ShortcutListClicked(); };

  AutoLabel(page(pgInst), alTop | alClip, 0, Dpi(8), 0, Dpi(8), PageText(c, "INST", "Text"));
  if (hasSummary) {
    summaryBox = new TWnd_Edit();
    summaryBox->CreateStyled("", page(pgInst)->Handle(),
                             ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
                             WS_EX_CLIENTEDGE);
    summaryBox->SetTabWidth(8);
    summaryBox->SetMargins(Dpi(2), Dpi(2));
    summaryBox->SetAlign(alFill);
  }

  AutoLabel(page(pgSend), alTop | alClip, 0, Dpi(8), 0, Dpi(20), PageText(c, "SEND", "Text"));
  programList = NewItemList(page(pgSend), kProgramListLayout, LBS_MULTIPLESEL, 0);
  programList->OnClick = [this](TWnd*) { ProgramListChanged(); };
}

// The licence page's two choices at its bottom, "I do not accept" chosen.
void TMainSetup::BuildLicenceChoices(TWnd* cpyr) {
  const TSetupContext& c = TSetupCore::ctx;
  // Pointers to the members let one loop make and store both buttons. The first one made is the
  // lowest, so "accept" ends up above "decline".
  TWnd_Button** radios[] = {&licenceDecline, &licenceAccept};  // from the bottom up
  const char* keys[] = {"TextDecline", "TextAccept"};
  for (int i = 0; i < 2; ++i) {
    TWnd_Button* radio = TWnd_Button::NewRadio(PageText(c, "CPYR", keys[i]), cpyr->Handle());
    radio->SetHeight(Dpi(16));
    radio->SetGaps(0, Dpi(2));
    radio->SetAlign(alBottom | alClip);
    *radios[i] = radio;
  }
  // Matches the flow's starting state, licenceAccepted_ = false, so the flow need not be told.
  licenceDecline->SetChecked(true);
  // Sets both buttons itself, so exactly one is on after a click, then tells the flow, which
  // enables or disables Next while CPYR is shown.
  auto choose = [this](bool accepted) {
    licenceAccept->SetChecked(accepted);
    licenceDecline->SetChecked(!accepted);
    TakeLicenceAccepted(accepted);
  };
  licenceAccept->OnClick = [choose](TWnd*) { choose(true); };
  licenceDecline->OnClick = [choose](TWnd*) { choose(false); };
}

TWnd_ListBox* TMainSetup::NewItemList(TWnd* parent, const TListLayout& layout, uint32_t s,
                                      uint32_t ex) {
  TWnd_ListBox* list = new TWnd_ListBox();
  // Set before the window is created, so that no measure request can arrive without a handler. The
  // handlers hold layout by reference: pass one that outlives the list, never a local. This height
  // is only the initial one; ItemHeight works out each row's own.
  list->OnMeasureItem = [&layout](TWnd*, MEASUREITEMSTRUCT* m) {
    m->itemHeight = (UINT)Dpi(layout.initialHeight);
  };
  list->CreateStyled("", parent->Handle(), s | LBS_OWNERDRAWVARIABLE | WS_VSCROLL, ex);
  list->SetAlign(alFill);
  list->OnItemHeight = [this, &layout](TWnd* w, int32_t index, HDC dc, const RECT&) {
    return ItemHeight((TWnd_ListBox*)w, layout, index, dc);
  };
  list->OnDrawItem = [this, &layout](TWnd* w, DRAWITEMSTRUCT* item) {
    DrawListItem((TWnd_ListBox*)w, layout, item);
  };
  return list;
}

// The first pass finds the widest caption, the second builds the rows from the top down with that
// one width, so all boxes start at the same place. Captions 60 and 85 wide give 85 + 10 = 95
// unscaled. Each call adds rows and removes none.
void TMainSetup::ShowUserFields(const std::vector<std::pair<std::string, std::string>>& fields) {
  TSetupContext& c = TSetupCore::ctx;
  TWnd* user = pages->Page(pgUser);
  int32_t width = 0;
  for (const auto& field : fields)
    width = std::max(width, TextWidth(user, ScriptText(c, "USER_FIELDS", "CPTN_" + field.first)));
  width += Dpi(10);
  for (const auto& field : fields) {
    // The change handler captures f by value, a copy of the name, because it runs long after
    // fields may be gone.
    const std::string& f = field.first;
    TWnd_Child* row = WndNew<TWnd_Child>("", user->Handle());
    row->SetHeight(Dpi(20));
    row->SetGaps(0, Dpi(4));
    row->SetAlign(alTop | alClip);
    TWnd_Label* caption = WndNew<TWnd_Label>("", row->Handle());
    caption->SetTextFormat(tfRight | tfVCentre | tfNoWrap);
    caption->WrapPadded(0, 0, 0, Dpi(4), 0);
    caption->SetWidth(width);
    caption->SetAlign(alLeft | alClip);
    caption->SetText(ScriptText(c, "USER_FIELDS", "CPTN_" + f));
    TWnd_Edit* box = new TWnd_Edit();
    box->CreateStyled(f, row->Handle(), ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    box->SetAlign(alFill);
    // The variable holds what the box holds.
    box->OnChange = [this, f, box](TWnd*) {
      std::string text;
      box->GetText(text);
      SetVariable(TSetupCore::ctx, f, text);
    };
    box->SetText(field.second);
    // Called by hand so that the variable gets its starting value even if the person never types
    // here and whether or not SetText reports a change.
    box->OnChange(box);
  }
}
#endif
