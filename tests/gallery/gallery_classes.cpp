// The window classes of the toolkit on one main window and two dialogs:
// edits, buttons, check boxes, radio groups, list boxes (plain and owner-drawn
// with a locked item), the progress bar, labels (plain, shadowed, auto-size,
// wrapped), lined-up groups, a page stack, bitmap and icon images, a text
// dialog and a message box. Everything is laid out by the toolkit itself.
#include <windows.h>

#include <string>
#include <vector>

#include "BmpBytes.h"
#include "Wndut_Classes.h"

namespace {

// ClassesGallery builds a main window of three columns, then two dialogs created with its handle,
// shows them all and enters the message loop in GalleryRun. The Build functions create controls
// from top to bottom, mostly docking them with Top, Row and Note. Pointers needed after building,
// such as the page stack and the button to focus, are kept in g. GalleryWatchReady must be called
// before the loop: it starts a timer whose callback writes the ready file and later ends the loop.
const COLORREF kHeading = 0x804000;

// Separate from the variable of the same name in gallery.cpp, as both sit in unnamed namespaces;
// GalleryWatchReady fills this one.
std::string g_ready;

// The gallery's windows; they live until the program ends.
struct TGallery {
  TWnd_Main* main = nullptr;
  TWnd_TxtDialogBox* dialog = nullptr;
  TWnd_MessageBox_Icon* box = nullptr;
  // Read by the page buttons at the time of a click, so it must stay set while the window lives.
  TWnd_ChildPages* pages = nullptr;
  TWnd_Button* focused = nullptr;
  // Kept here and not in BuildImages, so the bytes handed to the image controls outlive that
  // function.
  std::vector<uint8_t> bitmap;
};

TGallery g;

// Children docked at the top of their parent, one below the other.
template <class T>
T* Top(T* w, int32_t height, int32_t gapBelowPrevious = 4) {
  w->SetAlign(alTop);
  w->SetHeight(height);
  w->SetGaps(0, gapBelowPrevious);
  return w;
}

// A column of the main window: docked left, fixed width.
TWnd_Child* Column(HWND parent, int32_t width) {
  TWnd_Child* c = WndNew<TWnd_Child>("", parent);
  c->SetAlign(alLeft);
  c->SetWidth(width);
  c->SetGaps(12, 0);
  return c;
}

// A section heading in the gallery's heading colour.
void Heading(TWnd* column, const char* text) {
  TWnd_Label* l = WndNew<TWnd_Label>("", column->Handle());
  // The font changes stand between BeginUpdate and EndUpdate, which must stay paired.
  l->font->BeginUpdate();
  l->font->SetStyle(fsBold);
  l->font->SetColour(kHeading);
  l->font->EndUpdate();
  l->SetTextFormat(tfVCentre);
  l->SetText(text);
  Top(l, 18, 10);
}

// A small caption above or beside a control.
TWnd_Label* Note(TWnd* parent, const std::string& text, int32_t height = 14) {
  TWnd_Label* l = WndNew<TWnd_Label>("", parent->Handle());
  l->SetTextFormat(tfVCentre);
  l->SetText(text);
  return Top(l, height, 2);
}

TWnd_ChildGroup_Align* Row(TWnd* parent, int32_t height, int32_t spacing) {
  TWnd_ChildGroup_Align* row = WndNew<TWnd_ChildGroup_Align>("", parent->Handle());
  row->SetSpacing(spacing);
  return Top(row, height, 6);
}

TWnd_Button* RowButton(TWnd_ChildGroup_Align* row, TWnd_Button* b, int32_t width) {
  // The width is set before the button joins the row, so the row already meets it at its final
  // size.
  b->SetWidth(width);
  row->AddChild(b);
  return b;
}

// --- Controls column -------------------------------------------------------------

void OwnerDrawnItem(TWnd* sender, DRAWITEMSTRUCT* d) {
  // The cast holds because this handler is only installed on a TWnd_ListBox, in BuildControls.
  TWnd_ListBox* list = static_cast<TWnd_ListBox*>(sender);
  // Windows sends item -1 when an empty list box has the focus; there is no text to fetch then.
  if ((int)d->itemID < 0) return;
  std::string text;
  list->ItemText((int32_t)d->itemID, text);
  // The tick is simply the item's selection state, which works because the list is a
  // multiple-selection one.
  bool ticked = list->IsSelected((int32_t)d->itemID);
  // Must agree with OnToggleQuery in BuildControls, which refuses to toggle the same item 0.
  bool locked = d->itemID == 0;
  // Repaints the whole row first, so that no old tick or focus frame remains under the new
  // drawing.
  FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_WINDOW));
  // A box of 13 x 13 pixels, 2 in from the corner of an 18-pixel row; the text starts at 20,
  // leaving 5 between them.
  RECT box = MakeRect(d->rcItem.left + 2, d->rcItem.top + 2, d->rcItem.left + 15,
                      d->rcItem.top + 15);
  DrawFrameControl(d->hDC, &box, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (ticked ? DFCS_CHECKED : 0) | (locked ? DFCS_INACTIVE : 0));
  RECT textRect = d->rcItem;
  textRect.left += 20;
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC, GetSysColor(locked ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  DrawTextA(d->hDC, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // DrawFocusRect inverts pixels, so a second call on the same spot would erase the frame. It
  // comes last, on the freshly filled row.
  if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &textRect);
}

void BuildControls(TWnd_Child* col) {
  Heading(col, "Edit, buttons, check boxes");
  // Controls that need window styles of their own are made with new and CreateStyled instead of
  // WndNew.
  TWnd_Edit* edit = new TWnd_Edit();
  edit->CreateStyled("C:\\Program Files\\Example", col->Handle(), ES_AUTOHSCROLL,
                     WS_EX_CLIENTEDGE);
  Top(edit, 21);
  TWnd_Edit* off = new TWnd_Edit();
  off->CreateStyled("disabled edit", col->Handle(), ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  Top(off, 21);
  off->SetEnabled(false);

  TWnd_ChildGroup_Align* row = Row(col, 23, 6);
  TWnd_Button* focused = RowButton(row, TWnd_Button::NewPush("&Focused", row->Handle()), 75);
  RowButton(row, TWnd_Button::NewPush("&Normal", row->Handle()), 75);
  TWnd_Button* dis = RowButton(row, TWnd_Button::NewPush("&Disabled", row->Handle()), 75);
  dis->SetEnabled(false);
  // Remembered because the focus can only be given at the end, when ClassesGallery has shown every
  // window.
  g.focused = focused;

  TWnd_Button* check = TWnd_Button::NewCheckBox("&Create a desktop shortcut", col->Handle());
  Top(check, 17);
  check->SetChecked(true);
  Top(TWnd_Button::NewCheckBox("&Start the program", col->Handle()), 17, 0);
  TWnd_Button* grey = TWnd_Button::NewCheckBox("Disabled and checked", col->Handle());
  Top(grey, 17, 0);
  grey->SetChecked(true);
  grey->SetEnabled(false);

  Note(col, "Radio group (arrow keys move between them):", 16);
  TWnd_ChildGroup_Align* radios = WndNew<TWnd_ChildGroup_Align>("", col->Handle());
  radios->SetGroupFlags(alTop);
  // The group starts with height 0 and relies on growing as the radio buttons are added; three of
  // 17 pixels need 51.
  Top(radios, 0, 0);
  radios->SetWidth(260);
  const char* captions[] = {"&Typical", "C&ompact", "C&ustom"};
  for (int i = 0; i < 3; ++i) {
    TWnd_Button* r = TWnd_Button::NewRadio(captions[i], radios->Handle());
    r->SetHeight(17);
    // Group 1 here and group 2 for the page buttons keep the two sets of radio buttons apart.
    r->SetGroup(1);
    radios->AddChild(r);
    if (i == 0) r->SetChecked(true);
  }

  Heading(col, "List boxes");
  TWnd_Child* lists = WndNew<TWnd_Child>("", col->Handle());
  Top(lists, 96, 2);
  TWnd_ListBox* plain = new TWnd_ListBox();
  // LBS_NOINTEGRALHEIGHT keeps the list at the height its holder gives it; without it Windows
  // trims the box to whole items.
  plain->CreateStyled("", lists->Handle(), WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
  plain->SetAlign(alLeft);
  plain->SetWidth(124);
  for (const char* t : {"Programs", "Accessories", "Startup", "Games", "Tools", "Help"})
    plain->AddString(t);
  // Counts from zero, so this selects "Startup".
  plain->SelectIndex(2);
  TWnd_ListBox* owner = new TWnd_ListBox();
  // The handlers are set before CreateStyled, because Windows asks for the item height of an
  // owner-drawn list while creating it.
  owner->OnDrawItem = OwnerDrawnItem;
  owner->OnItemHeight = [](TWnd*, int32_t, HDC, const RECT&) { return 18; };
  owner->OnToggleQuery = [](TWnd*, int32_t index) { return index != 0; };
  owner->CreateStyled("", lists->Handle(),
                      WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE);
  owner->SetAlign(alFill);
  owner->SetGaps(8, 0);
  owner->Wrap(0)->SetPaddingLTRB(8, 0, 0, 0);
  for (const char* t : {"Program files (always)", "Help files", "Examples", "Sources"})
    owner->AddString(t);
  // Everything is selected and then item 3 is cleared, so "Sources" alone starts without a tick.
  owner->SelectAll(true);
  owner->Select(3, false);
  owner->UpdateItemHeights();

  Heading(col, "Progress bar");
  TWnd_Progress* bar = WndNew<TWnd_Progress>("", col->Handle());
  Top(bar, 16, 2);
  // The range goes first, so that 620000 is measured against 1000000 and not against the bar's
  // initial range; the bar stands at 62 percent.
  bar->SetRange(0, 1000000);
  bar->SetPosition(620000);
  Note(col, "620 000 of 1 000 000 (scaled to the bar's 16 bits)");
}

// --- Labels and groups column -------------------------------------------------------

void BuildLabels(TWnd_Child* col) {
  Heading(col, "Labels");
  TWnd_Label* framed = WndNew<TWnd_Label>("", col->Handle());
  framed->SetText("Centred both ways\rin a sunken frame");
  framed->SetBackgroundColour(0xFFFFFF);
  framed->SetEdges(EdgeSet(5));
  Top(framed, 40, 2);

  TWnd_Label* title = WndNew<TWnd_Label>("", col->Handle());
  title->font->BeginUpdate();
  title->font->SetFaceName("Tahoma");
  title->font->SetPointSize(14);
  title->font->SetStyle(fsBold);
  title->font->SetColour(0xFFFFFF);
  title->font->EndUpdate();
  title->SetShadow(0x402000, 2, 2);
  title->SetText("Shadowed title");
  // Paints the whole content rectangle and not just the clip, so the gradient has the same colours
  // at the same place in a partial repaint.
  title->OnPaintBackground = [](TWnd*, HDC dc, const RECT&, const RECT& content) {
    GradientFill(dc, content, 0x800000, 0xF0A060, gradientSteps, true);
  };
  Top(title, 36, 6);

  TWnd_Label* wrapped = WndNew<TWnd_Label>("", col->Handle());
  wrapped->SetTextFormat(tfRight);
  wrapped->SetText(
      "A wrapped label, right aligned: the text engine breaks the lines at the "
      "label's width.");
  Top(wrapped, 42, 6);

  // On a holder docked at the top; the label itself sits at its top-left
  // corner with the size of its text (the tinted background shows it).
  TWnd_Child* holder = WndNew<TWnd_Child>("", col->Handle());
  Top(holder, 20, 6);
  TWnd_Label_AutoSize* autoLabel = WndNew<TWnd_Label_AutoSize>("", holder->Handle());
  autoLabel->SetBackgroundColour(0xC0F0FF);
  autoLabel->SetText("Auto-size label: as large as its text");

  Heading(col, "Lined-up groups");
  TWnd_ChildGroup_Align* buttons = Row(col, 23, 6);
  RowButton(buttons, TWnd_Button::NewPush("< &Back", buttons->Handle()), 75);
  RowButton(buttons, TWnd_Button::NewPush("&Next >", buttons->Handle()), 75);
  RowButton(buttons, TWnd_Button::NewPush("Cancel", buttons->Handle()), 75);
  Note(col, "three 75-pixel buttons, spacing 6, docked left");

  Heading(col, "Page stack (page 2 of 3 shown)");
  TWnd_ChildGroup_Align* tabs = Row(col, 21, 2);
  TWnd_ChildPages* pages = WndNew<TWnd_ChildPages>("", col->Handle());
  g.pages = pages;
  for (int i = 0; i < 3; ++i) {
    TWnd_Button* b =
        RowButton(tabs, TWnd_Button::NewRadio("Page &" + std::to_string(i + 1), tabs->Handle()), 70);
    b->SetGroup(2);
    // i is captured by value, since the loop variable is gone when a click comes. The stack is
    // reached through g for the same reason: the local pointer ends with this function.
    b->OnClick = [i](TWnd*) { g.pages->SetCurrent(i); };
    if (i == 1) b->SetChecked(true);
  }
  Top(pages, 70, 4);
  pages->SetEdges(EdgeSet(3));
  pages->SetPaddingAll(2);
  const COLORREF backs[3] = {0xF0E0E0, 0xE0F0E0, 0xE0E0F0};
  // The pages must exist before Page(i) can be asked for them.
  pages->AddPages(3);
  for (int i = 0; i < 3; ++i) {
    TWnd_Child* page = pages->Page(i);
    page->SetBackgroundColour(backs[i]);
    TWnd_Label* l = WndNew<TWnd_Label>("", page->Handle());
    // Lets the page's own tint show through the label that fills it.
    l->SetTransparent(true);
    l->SetAlign(alFill);
    l->SetText("Page " + std::to_string(i + 1) + ": its controls show and hide with it");
  }
  // Index 1 is page 2, matching the button checked above and the heading. It is set once every
  // page has its label.
  pages->SetCurrent(1);
}

// --- Images column ---------------------------------------------------------------------

void BuildImages(TWnd_Child* col) {
  Heading(col, "Bitmap images");
  // A ring on magenta; magenta is the transparent colour of the left copy.
  TBmpSpec s;
  s.bitCount = 24;
  s.width = 56;
  s.height = 56;
  s.pixel = [](int x, int y) -> uint32_t {
    int dx = x - 28, dy = y - 28, d = dx * dx + dy * dy;
    // The ring lies between radius 10 and 26 around (28, 28): a corner has d = 1568 and is
    // magenta, while (48, 28) has d = 400 and gets 0x8060C0.
    if (d < 10 * 10 || d > 26 * 26) return 0xFF00FF;
    return (uint32_t)(0x2060C0 + (x * 2 << 16));
  };
  g.bitmap = MakeBmp(s);
  TWnd_Child* row = WndNew<TWnd_Child>("", col->Handle());
  Top(row, 72, 2);
  for (int i = 0; i < 2; ++i) {
    TWnd_ImageBmp* img = WndNew<TWnd_ImageBmp>("", row->Handle());
    img->SetAlign(alLeft);
    img->SetWidth(90);
    // Only the second image needs a gap, to stand apart from the first.
    img->SetGaps(i ? 8 : 0, 0);
    img->OnPaintBackground = [](TWnd*, HDC dc, const RECT& clip, const RECT&) {
      // Starts at a multiple of 12 and not at the clip's edge, so that stripes of a partial
      // repaint line up with those already there. A clip from 31 starts at 31 - 7 = 24.
      for (int x = clip.left - clip.left % 12; x < clip.right; x += 12)
        FillRectColour(dc, MakeRect(x, clip.top, x + 6, clip.bottom), 0x40C040);
      // Fills the gaps of the first loop: with the same clip it starts at 30, so together the two
      // loops leave no pixel unpainted.
      for (int x = clip.left - clip.left % 12 + 6; x < clip.right; x += 12)
        FillRectColour(dc, MakeRect(x, clip.top, x + 6, clip.bottom), 0xD0F0D0);
    };
    // The first image treats magenta as transparent and shows the stripes there; the second gets
    // clrNone and shows the magenta itself.
    img->SetBitmapData(g.bitmap.data(), (int32_t)g.bitmap.size(), i ? clrNone : 0xFF00FF, 0);
  }
  Note(col, "transparent magenta / no transparent colour");

  Heading(col, "Icon images");
  TWnd_Child* icons = WndNew<TWnd_Child>("", col->Handle());
  Top(icons, 40, 2);
  // These are numeric resource ids cast to string pointers, so they can be passed on but never
  // read as text.
  LPCSTR names[] = {IDI_EXCLAMATION, IDI_INFORMATION, IDI_QUESTION, IDI_HAND, IDI_APPLICATION};
  for (LPCSTR name : names) {
    TWnd_ImageIcon* icon = WndNew<TWnd_ImageIcon>("", icons->Handle());
    icon->SetAlign(alLeft);
    icon->SetWidth(40);
    icon->SetGaps(4, 0);
    icon->SetSystemIcon(name);
  }
  TWnd_ImageIcon* cursor = WndNew<TWnd_ImageIcon>("", icons->Handle());
  cursor->SetAlign(alLeft);
  cursor->SetWidth(40);
  cursor->SetGaps(4, 0);
  // A system cursor is shared and must not be destroyed. The cast is needed for the parameter's
  // type, and imgCursor tells the control which kind it got.
  cursor->SetIconHandle((HICON)LoadCursorA(nullptr, IDC_WAIT), imgCursor);
  Note(col, "system icons and a cursor, centred");
}

// --- Dialogs ------------------------------------------------------------------------------

void BuildDialogs() {
  // A stock object belongs to the system, so it is not deleted after use.
  HFONT gui = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
  g.dialog = new TWnd_TxtDialogBox();
  g.dialog->Create("", g.main->Handle());
  g.dialog->font->SetFromHandle(gui);
  g.dialog->SetFitToText(true);
  // Captions and results are paired by position, so both lists must keep the same length and
  // order.
  g.dialog->AddButtons({"&Retry", "&Skip", "Cancel"}, {6, dlgSkip, dlgCancel});
  g.dialog->SetTexts("Text dialog", "The file is in use by another program.\rClose it and retry.");
  g.dialog->PlaceOnScreen(20, 500, 0);

  g.box = new TWnd_MessageBox_Icon();
  g.box->Create("", g.main->Handle());
  g.box->font->SetFromHandle(gui);
  g.box->SetFitToText(true);
  g.box->AddButtons({"&All", "&Yes", "&No"}, {dlgAll, dlgYes, dlgNo});
  // Must follow AddButtons, as it takes the last button, "&No", and lets Escape press it too; this
  // box has no cancel button.
  g.box->buttons.back()->SetSecondChord(ChordEscape);
  g.box->Image()->SetSystemIcon(IDI_EXCLAMATION);
  g.box->SetTexts("Message box", "A newer version of the file is installed.\rReplace it?");
  g.box->PlaceOnScreen(-20, 500, 0x0001);
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CALLBACK ReadyTick(HWND, UINT, UINT_PTR, DWORD) {
  static int ticks = 0;
  // Testing for equality writes the file just once, about 0.8 seconds after the start at 100 ms a
  // tick. The quit file is looked for from the ninth tick on.
  if (++ticks == 8) {  // after the first paints of every window
    HANDLE f = CreateFileA(g_ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  }
  if (ticks > 8 && FileExists(g_ready + ".quit")) PostQuitMessage(0);
}

}  // namespace

// The toolkit's windows until the program is asked to end.
int GalleryRun() {
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    // Dispatching comes before translating, the reverse of the usual loop. A handler can thus set
    // g_suppressNextTranslation while it deals with a key, and no character message follows from
    // that key. The flag is cleared at once, so it affects a single message. Dispatching also runs
    // ReadyTick, whose timer has no window.
    DispatchMessageW(&m);
    if (g_suppressNextTranslation)
      g_suppressNextTranslation = false;
    else
      TranslateMessage(&m);
  }
  ColourCachesFree();
  return 0;
}

// Tells a waiting script that everything painted, then closes when asked.
void GalleryWatchReady(const std::string& ready) {
  g_ready = ready;
  // With an empty path there is no timer, and nothing here ends the loop. A null window makes the
  // system choose the timer's id.
  if (!g_ready.empty()) SetTimer(nullptr, 0, 100, ReadyTick);
}

int ClassesGallery(const std::string& ready) {
  g.main = new TWnd_Main();
  g.main->Create("Window classes", nullptr);
  g.main->dialogKeys = true;
  g.main->font->BeginUpdate();
  g.main->font->SetFaceName("Tahoma");
  g.main->font->SetPointSize(8);
  g.main->font->EndUpdate();
  g.main->SetPaddingLTRB(0, 0, 12, 12);
  g.main->SetBoundsXYWH(0, 0, 1000, 470);
  // The columns take 312, 332 and 332 pixels with their 12-pixel gaps, 976 in all, within the
  // window's 1000.
  BuildControls(Column(g.main->Handle(), 300));
  BuildLabels(Column(g.main->Handle(), 320));
  BuildImages(Column(g.main->Handle(), 320));
  // Shown after the columns are built, so the window doesn't appear half filled.
  g.main->Show(true);
  BuildDialogs();
  g.dialog->Show(true);
  g.box->Show(true);
  // Showing the dialogs can move the activation to them, so the main window is activated
  // afterwards, and only then does the button take the focus.
  g.main->Activate();
  g.focused->TakeFocus();
  GalleryWatchReady(ready);
  return GalleryRun();
}
