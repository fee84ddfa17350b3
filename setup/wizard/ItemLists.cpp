// wizard: the three owner-drawn item lists (setup types, optional groups,
// end-page programs): one height rule and one drawing routine, driven by a
// layout record per list.
#include "MainSetup.h"
#ifdef _WIN32
#include <algorithm>

#include "Dcout.h"
#include "DpiScale.h"
#include "Strut.h"

namespace {

std::string Field(const std::string& line, int32_t i) {
  std::string item;
  TxtGetTkn(line, item, ";", i, 0);
  return item;
}

std::string CaptionOf(TMainSetup&, const std::string& line) { return Field(line, 1); }
std::string GroupListText(TMainSetup& w, const std::string& line) {
  return GroupText(w.TSetupCore::ctx, "LIST_" + Field(line, 0));
}
std::string ProgramCaption(TMainSetup&, const std::string& line) { return line; }
std::string ProgramText(TMainSetup& w, const std::string& line) {
  return ScriptText(w.TSetupCore::ctx, "EXECUTE", "DESC_" + line);
}
bool NeverLocked(TMainSetup&, const std::string&) { return false; }
bool PreviousGroup(TMainSetup& w, const std::string& line) {
  return TxtFindTkn(w.groups.previous, Field(line, 0), ";", TknCmp(0)) >= 0;
}

// The widest column-1 text of all items.
int32_t WidestColumn1(TMainSetup& w, TWnd_ListBox* list, const TListLayout& l, HDC dc) {
  if (!l.hasColumn1) return 0;
  int32_t widest = 0;
  std::string line;
  for (int32_t i = 0, n = list->Count(); i < n; ++i) {
    list->ItemText(i, line);
    SIZE s = {0, 0};
    MeasureString(l.column1(w, line), dc, s);
    widest = std::max<int32_t>(widest, s.cx);
  }
  return widest;
}

}  // namespace

const TListLayout kTypeListLayout = {0, 2, 2, 0, 10, 26, 36, true, 18, 2, 0, 0, 26, 2, 0, 0,
                                     clrNone, CaptionOf, GroupListText, NeverLocked};
const TListLayout kGroupListLayout = {36, 3, 0, 0x200, 2, 16, 16, true, 18, 0, tfVCentre, 4, 24,
                                      0, tfRight | tfVCentre, 4, 0x80FFFF, CaptionOf,
                                      GroupListText, PreviousGroup};
// The program list shows its caption in column 1 as well: a program without a
// description would otherwise be a bare check box.
const TListLayout kProgramListLayout = {72, 2, 2, 0, 4, 16, 20, true, 18, 2, 0, 0, 24, 2, 0, 0,
                                        clrNone, ProgramCaption, ProgramText, NeverLocked};

namespace {

// Column 2 starts after the widest column-1 text of the list (measured when
// item 0's height is asked for, which comes first).
int32_t g_column2X[3] = {0, 0, 0};

int32_t& Column2X(const TListLayout& l) {
  return g_column2X[&l == &kTypeListLayout ? 0 : &l == &kGroupListLayout ? 1 : 2];
}

int32_t Column2Start(const TListLayout& l) { return Column2X(l); }

}  // namespace

int32_t TMainSetup::ItemHeight(TWnd_ListBox* list, const TListLayout& l, int32_t index, HDC dc) {
  HGDIOBJ old = SelectObject(dc, list->font->Handle());
  // The layout records hold lengths at 96 DPI.
  if (index == 0) Column2X(l) = WidestColumn1(*this, list, l, dc) + Dpi(l.gap);
  std::string line;
  list->ItemText(index, line);
  RECT client;
  GetClientRect(list->Handle(), &client);
  RECT r = {Column2Start(l), 0, client.right - Dpi(l.col2Margin), 10000};
  TTextMeasure m = {};
  std::string text = l.column2(*this, line);
  if (!text.empty() && r.right > r.left)
    RenderText(text, 0, 0, &r, &m, l.col2Format & ~(tfVCentre | tfBottom), dc);
  SelectObject(dc, old);
  return std::max(m.height + Dpi(l.extraHeight), Dpi(l.minHeight));
}

void TMainSetup::DrawListItem(TWnd_ListBox* list, const TListLayout& l, DRAWITEMSTRUCT* item) {
  if ((int32_t)item->itemID < 0) return;
  HDC dc = item->hDC;
  RECT r = item->rcItem;
  std::string line;
  list->ItemText((int32_t)item->itemID, line);
  bool focused = (item->itemState & ODS_FOCUS) != 0;
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  bool locked = l.locked(*this, line);
  COLORREF back = list->bgColour;
  if (focused) back = l.focusBackground == clrNone ? GetSysColor(COLOR_BTNFACE) : l.focusBackground;
  FillRectColour(dc, r, back);
  HGDIOBJ oldFont = SelectObject(dc, list->font->Handle());
  SetTextColor(dc, list->font->Colour());
  SetBkMode(dc, TRANSPARENT);

  if (marks.image.dc) {
    // The mark strip was scaled with the DPI like the cells' positions.
    const int32_t side = Dpi(kMarkSide);
    int32_t cell = Dpi((int32_t)l.markCell + (locked ? 2 : selected ? 1 : 0) * kMarkSide);
    int32_t y = r.top + Dpi(l.markY);
    if (l.markFlags & 0x200) y = r.top + (r.bottom - r.top - side) / 2 + Dpi(l.markY);
    const int32_t x = r.left + Dpi(l.markX);
    RECT dest = {x, y, x + side, y + side};
    TransparentBlit(dc, marks, &r, dest, cell, 0);
  }
  if (l.hasColumn1) {
    RECT c1 = {r.left + Dpi(l.col1X), r.top + Dpi(l.col1Y), Column2Start(l), r.bottom};
    c1.right -= Dpi(l.col1Margin);
    RenderText(l.column1(*this, line), 0, 0, &c1, nullptr, l.col1Format | tfDraw | tfClip | tfNoLineBack,
               dc);
  }
  RECT c2 = {r.left + Column2Start(l), r.top + Dpi(l.col2Y), r.right - Dpi(l.col2Margin), r.bottom};
  if (c2.right > c2.left)
    RenderText(l.column2(*this, line), 0, 0, &c2, nullptr, l.col2Format | tfDraw | tfClip | tfNoLineBack,
               dc);
  SelectObject(dc, oldFont);
  if (focused) DrawFocusRect(dc, &r);
}
#endif
