// wizard: how the wizard looks: visual-property records (font, frame and
// label keys), the page image with its gradient, the button captions and the
// title band per page, and the full-screen backdrop.
#include "MainSetup.h"
#ifdef _WIN32
#include <algorithm>

#include "DCTxtOut.h"
#include "Dcout.h"
#include "DpiScale.h"
#include "Package.h"

namespace {

// Gives the wizard the look its script describes. Looks come as records of named fields, which the
// Apply functions put on fonts, frames and labels. RefreshPageImage and RefreshPageChrome restyle
// the same controls for the current page code, keeping gradient colours in members and
// invalidating the control so that it repaints. ShowBackdrop dresses the owner window that lies
// behind the wizard.
bool Has(const std::string& record, const char* key) { return !RecordText(record, key).empty(); }

COLORREF BtnFace() { return GetSysColor(COLOR_BTNFACE); }

// A button of the row with its caption, as wide as the caption needs and
// never narrower than a push button (German "Fertig stellen").
void SetCaption(TWnd_Button* button, const std::string& caption) {
  button->SetText(caption);
  SIZE size = {0, 0};
  {
    TWndDC dc(*button);
    MeasureString(caption, dc.Handle(), size);
  }
  button->SetWidth(std::max<int32_t>(Dpi(pushButtonWidth), size.cx + Dpi(16)));
}

}  // namespace

void ApplyFontProps(TTxt_Font* font, const std::string& record) {
  if (!font || record.empty()) return;
  font->BeginUpdate();
  std::string face = RecordText(record, "FNT");
  // A Windows face name holds 31 characters and a terminator; a longer one is skipped and the
  // current face stays.
  if (face.size() < 32) font->SetFaceName(face);
  // The current size, style and colour serve as defaults, so a field the record lacks changes
  // nothing.
  font->SetPointSize(RecordInt(record, "FNTSZ", font->PointSize()));
  font->SetStyle((uint32_t)RecordInt(record, "FNTST", (int32_t)font->GetStyle()));
  font->SetColour((COLORREF)RecordInt(record, "FGCLR", (int32_t)font->Colour()));
  font->EndUpdate();
}

// Unlike the font fields, missing frame fields fall back to fixed values, so an empty record still
// resets border and edges.
void ApplyFrameProps(TWnd* w, const std::string& record) {
  w->SetBorderColour((COLORREF)RecordInt(record, "BRDC", 0));
  w->SetBorderWidth(RecordInt(record, "BRDW", 0));
  w->SetBorderSides((uint32_t)RecordInt(record, "BRDM", 15));
  w->SetEdges(EdgeSet(RecordInt(record, "EDGES", 0)));
  w->SetEdgePlacement((uint32_t)RecordInt(record, "EDGESM", 0x100000));
  RECT insets;
  // Asked for only now, because the insets follow from the border and edges set above. They are
  // added to the present padding, so a second call on the same window would add them again.
  w->GetFrameInsets(insets);
  w->SetPaddingLTRB(w->padding.left + insets.left, w->padding.top + insets.top,
                    w->padding.right + insets.right, w->padding.bottom + insets.bottom);
}

void ApplyLabelProps(const TSetupContext& ctx, TWnd_Label* label, const TLabelProps& props) {
  std::string r = PropText(ctx, props.section, props.name);
  ApplyFontProps(label->font, r);
  int32_t offset = RecordInt(r, "SHDWOFF", label->shadowX);
  label->SetShadow((COLORREF)RecordInt(r, "SHDWCLR", (int32_t)label->shadowColour), offset, offset);
  label->SetLineSpacing(RecordInt(r, "LINESPC", label->lineSpacing));
  label->SetAlign((uint32_t)RecordInt(r, "POS", (int32_t)label->OuterOrSelf()->align) | props.extraPos);
  label->SetTextFormat((uint32_t)RecordInt(r, "ALIGN", (int32_t)props.defaultAlign));
  ApplyFrameProps(label->OuterOrSelf(), r);
}

void TMainSetup::RefreshPageImage() {
  TSetupContext& c = TSetupCore::ctx;
  const std::string code = CurrentCode();
  std::string r = PagePropText(c, code, "Image");
  std::string name = RecordText(r, "IMGNAME");
  // The page's WIDTH comes first, then ImageWidth of [GLOBAL], then 0, which makes the control fit
  // the image.
  int32_t width = RecordInt(r, "WIDTH", ScriptInt(c, "GLOBAL", "ImageWidth", 0));
  uint32_t pos = (uint32_t)RecordInt(r, "POS", 0x202);
  int32_t offx = Dpi(RecordInt(r, "OFFX", 0)), offy = Dpi(RecordInt(r, "OFFY", 0));
  // Only the name falls back to the record of the empty page code; width, position and offsets
  // still come from the page's own record.
  if (name.empty()) name = RecordText(PagePropText(c, "", "Image"), "IMGNAME");
  // Pages that share an image skip the package read. The name is remembered even when reading
  // fails, so a missing image is not tried again until the name changes.
  if (name != imageShown) {
    std::string bytes;
    bool found = PackageRead(c.package, name, bytes) == readOk && bytes.size() <= INT32_MAX;
    // Presence is tested apart from the value because 0 is itself a colour, black, and cannot mean
    // "no mask".
    uint32_t mask = Has(r, "MASK") ? (uint32_t)RecordInt(r, "MASK", 0) : clrNone;
    image->SetBitmapData(found ? bytes.data() : nullptr, found ? (int32_t)bytes.size() : 0, mask, 0);
    imageShown = name;
  }
  image->SetPlacement(offx, offy, pos | 0x4040);
  if (width > 0)
    image->SetWidth(Dpi(width));
  else
    image->FitToImage();
  // Has to follow the sizing above, since the gap is the image's final width.
  backButton->SetGaps(image->Outermost()->width, 0);

  COLORREF c1 = (COLORREF)PageInt(c, code, "ImageBG", (int32_t)BtnFace());
  // Defaults to the first colour, so a page that gives only ImageBG gets a plain area.
  COLORREF c2 = (COLORREF)PageInt(c, code, "ImageBG2", (int32_t)c1);
  bool hor = ScriptBool(PageText(c, code, "ImageBGHor"), false);
  if (c1 != imageBG1 || c2 != imageBG2 || hor != imageBGHor) {
    imageBG1 = c1;
    imageBG2 = c2;
    imageBGHor = hor;
    image->Invalidate();
  }
}

void TMainSetup::RefreshPageChrome() {
  TSetupContext& c = TSetupCore::ctx;
  const std::string code = CurrentCode();
  SetCaption(backButton, PageText(c, code, "BtnPrev"));
  SetCaption(nextButton, PageText(c, code, "BtnNext"));
  SetCaption(cancelButton, PageText(c, code, "BtnCanc"));
  std::string text = PageText(c, code, "Title");
  if (!pageTitle || !title) {
    SetText(text);
    return;
  }
  titleBG1 = (COLORREF)PageInt(c, code, "TitleBG", (int32_t)BtnFace());
  titleBG2 = (COLORREF)PageInt(c, code, "TitleBG2", (int32_t)titleBG1);
  titleBGHor = ScriptBool(PageText(c, code, "TitleBGHor"), true);
  title->SetText(text);
  title->font->SetColour((COLORREF)PageInt(c, code, "TitleFG", 0));
  title->Outermost()->Invalidate();
}

void TMainSetup::ShowBackdrop() {
  TSetupContext& c = TSetupCore::ctx;
  owner->SetPaddingAll(Dpi(20));
  owner->OnPaintBackground = [this](TWnd* w, HDC dc, const RECT&, const RECT&) {
    RECT r;
    GetClientRect(w->Handle(), &r);
    GradientFill(dc, r, backUp, backDown, gradientSteps, backHor);
  };
  RECT screen = ScreenRect();
  owner->SetBounds(screen);
  owner->SetText(ScriptText(c, "GLOBAL", "FormTitle"));
  for (const char* name : {"Title", "Text"}) {
    TWnd_Label_AutoSize* label = WndNew<TWnd_Label_AutoSize>("", owner->Handle());
    label->SetTransparent(true);
    label->SetAlign(alTop);
    label->SetText(ScriptText(c, "BACKCLOTH", name));
    ApplyLabelProps(c, label, {"BACKCLOTH", name, alConsumeHeight, tfNoWrap});
  }
  owner->Invalidate();
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
#endif
