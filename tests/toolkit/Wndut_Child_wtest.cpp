// Child windows on real windows: the page stack switching pages, lined-up
// groups with their spacing and extents, labels with shadows and labels that
// grow with their text, and image windows (placement, transparent colour,
// icons).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BmpBytes.h"
#include "CtrlTest.h"

using namespace ctrltest;
using wndtest::PixelAt;
using wndtest::RectInParent;

namespace {

const COLORREF kGreen = 0x00C000, kMagenta = 0xFF00FF, kBlue = 0xC00000;

class ChildWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    top.reset(new TWnd_Main());
    top->Create("children", nullptr);
    top->SetBoundsXYWH(40, 40, 360, 280);
    top->Show(true);
  }
  void TearDown() override { Drain(); }
  HWND Top() const { return top->Handle(); }

  std::unique_ptr<TWnd_Main> top;
};

bool Shown(TWnd* w) { return IsWindowVisible(w->Handle()) != FALSE; }

// --- Page stack -----------------------------------------------------------------

TEST_F(ChildWindows, PageStackShowsOnlyTheCurrentPage) {
  std::unique_ptr<TWnd_ChildPages> stack(WndNew<TWnd_ChildPages>("", Top()));
  stack->SetAlign(alFill);
  stack->SetPaddingAll(6);
  stack->AddPages(3);
  ASSERT_EQ(stack->PageCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(stack->Page(i))) << "pages start hidden";
  EXPECT_EQ(stack->Page(-1), nullptr);
  EXPECT_EQ(stack->Page(3), nullptr);

  // A control on a page shows and hides with it.
  std::unique_ptr<TWnd_Button> onPage1(TWnd_Button::NewPush("b", stack->Page(1)->Handle()));
  stack->SetCurrent(0);
  EXPECT_TRUE(Shown(stack->Page(0)));
  EXPECT_FALSE(Shown(stack->Page(1)));
  EXPECT_FALSE(Shown(onPage1.get()));
  stack->SetCurrent(1);
  EXPECT_EQ(stack->CurrentIndex(), 1);
  EXPECT_FALSE(Shown(stack->Page(0)));
  EXPECT_TRUE(Shown(stack->Page(1)));
  EXPECT_TRUE(Shown(onPage1.get()));
  stack->SetCurrent(3);
  stack->SetCurrent(-1);
  EXPECT_EQ(stack->CurrentIndex(), 1) << "invalid indexes are refused";

  // Page 0 is first in the Z order, and every page fills the padded stack.
  EXPECT_EQ(GetWindow(stack->Handle(), GW_CHILD), stack->Page(0)->Handle());
  Drain();
  RECT client;
  GetClientRect(stack->Handle(), &client);
  for (int i = 0; i < 3; ++i) {
    RECT r = RectInParent(stack->Page(i)->Handle());
    EXPECT_TRUE(RectEqual(r, RectInset(client, MakeRect(6, 6, 6, 6)))) << i;
  }
}

TEST_F(ChildWindows, PageInsertedBeforeTheCurrentOneBecomesVisible) {
  std::unique_ptr<TWnd_ChildPages> stack(WndNew<TWnd_ChildPages>("", Top()));
  stack->AddPages(2);
  stack->SetCurrent(0);
  TWnd_Child* old0 = stack->Page(0);
  TWnd_Child* fresh = stack->InsertPage("new", 0);
  EXPECT_EQ(stack->Page(0), fresh);
  EXPECT_EQ(stack->Page(1), old0);
  EXPECT_EQ(stack->CurrentIndex(), 0);
  EXPECT_TRUE(Shown(fresh));
  EXPECT_FALSE(Shown(old0));
  std::string caption;
  fresh->GetText(caption);
  EXPECT_EQ(caption, "new");
  TWnd_Child* last = stack->InsertPage("", 99);
  EXPECT_EQ(last, stack->Page(3)) << "an invalid index appends";
}

TEST_F(ChildWindows, PageStackFreesItsPagesWithItsWindow) {
  TWnd_ChildPages* stack = WndNew<TWnd_ChildPages>("", Top());
  stack->AddPages(4);
  HWND page = stack->Page(2)->Handle();
  DestroyWindow(stack->Handle());
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(stack->PageCount(), 0);
  EXPECT_EQ(stack->Page(0), nullptr);
  delete stack;
}

// --- Ownership -------------------------------------------------------------------

// A parent frees the objects of its children, of theirs, of the shells and of
// the pages when it is freed; one freed earlier leaves its parent, one moved
// into another parent goes with that one.
TEST_F(ChildWindows, AParentFreesTheObjectsOfItsChildren) {
  const int32_t before = WndObjectCount();
  TWnd_Child* panel = WndNew<TWnd_Child>("", Top());
  TWnd_Child* inner = WndNew<TWnd_Child>("", panel->Handle());
  TWnd_Child* early = WndNew<TWnd_Child>("", panel->Handle());
  TWnd_Child* wrapped = WndNew<TWnd_Child>("", panel->Handle());
  TWnd* shell = wrapped->WrapPadded(0, 2, 2, 2, 2);
  TWnd_ChildPages* stack = WndNew<TWnd_ChildPages>("", panel->Handle());
  stack->AddPages(3);
  TWnd_Child* moved = WndNew<TWnd_Child>("", panel->Handle());
  EXPECT_EQ(inner->OwnerObject(), panel);
  EXPECT_EQ(wrapped->OwnerObject(), panel) << "owned with its shell";
  EXPECT_EQ(shell->OwnerObject(), panel);
  EXPECT_EQ(stack->Page(1)->OwnerObject(), stack);
  EXPECT_EQ(panel->OwnerObject(), top.get());
  EXPECT_EQ(WndObjectCount(), before + 10);
  delete early;
  EXPECT_EQ(WndObjectCount(), before + 9);
  EXPECT_EQ(std::count(panel->OwnedChildren().begin(), panel->OwnedChildren().end(), early), 0);
  std::unique_ptr<TWnd_Main> other(new TWnd_Main());
  other->Create("other", nullptr);
  moved->SetParentWindow(other->Handle());
  EXPECT_EQ(moved->OwnerObject(), other.get());
  HWND innerHwnd = inner->Handle(), pageHwnd = stack->Page(2)->Handle();
  delete panel;
  EXPECT_FALSE(IsWindow(innerHwnd));
  EXPECT_FALSE(IsWindow(pageHwnd));
  EXPECT_EQ(WndObjectCount(), before + 2) << "the moved child and its new parent are left";
  other.reset();
  EXPECT_EQ(WndObjectCount(), before);
}

// --- Lined-up groups ---------------------------------------------------------------

TEST_F(ChildWindows, DefaultGroupLinesUpMembersWithTheSpacing) {
  std::unique_ptr<TWnd_ChildGroup_Align> row(WndNew<TWnd_ChildGroup_Align>("", Top()));
  row->SetSpacing(6);
  row->SetHeight(22);
  std::unique_ptr<TWnd_Child> a(WndNew<TWnd_Child>("", row->Handle()));
  std::unique_ptr<TWnd_Child> b(WndNew<TWnd_Child>("", row->Handle()));
  a->SetWidth(74);
  b->SetWidth(74);
  row->AddChild(a.get());
  row->AddChild(b.get());
  row->AddChild(nullptr);
  Drain();
  EXPECT_EQ(a->align, groupAlignDefault);
  EXPECT_EQ(a->gapX, 0);
  EXPECT_EQ(b->gapX, 6);
  EXPECT_EQ(b->gapY, 0);
  EXPECT_EQ(row->desiredWidth, 154);
  EXPECT_EQ(row->desiredHeight, 22) << "keeps its own height";
  EXPECT_EQ(RectInParent(b->Handle()).left, 80);
  EXPECT_EQ(RectHeight(RectInParent(a->Handle())), 22);
}

TEST_F(ChildWindows, GroupDockedAtTheTopStacksMembersVertically) {
  std::unique_ptr<TWnd_ChildGroup_Align> col(WndNew<TWnd_ChildGroup_Align>("", Top()));
  col->SetGroupFlags(alTop);
  col->SetSpacing(5);
  col->SetWidth(120);
  std::vector<std::unique_ptr<TWnd_Child>> members;
  for (int h : {10, 20, 30}) {
    members.emplace_back(WndNew<TWnd_Child>("", Top()));
    members.back()->SetHeight(h);
    col->AddChild(members.back().get());  // re-parented into the group
  }
  Drain();
  EXPECT_EQ(GetParent(members[0]->Handle()), col->Handle());
  EXPECT_EQ(members[1]->gapX, 0);
  EXPECT_EQ(members[1]->gapY, 5);
  EXPECT_EQ(col->desiredWidth, 120) << "the width follows the group's own";
  EXPECT_EQ(col->desiredHeight, 10 + 20 + 30 + 2 * 5);
  EXPECT_EQ(RectInParent(members[2]->Handle()).top, 40);
  EXPECT_EQ(RectWidth(RectInParent(members[2]->Handle())), 120);
  // New flags reach the present members.
  col->SetGroupFlags(alLeft);
  Drain();
  EXPECT_EQ(members[0]->align, alLeft);
}

// --- Labels ---------------------------------------------------------------------------

class TCountingLabel : public TWnd_Label {
 public:
  int resized = 0, fontChanged = 0;
  void Resized() override {
    ++resized;
    TWnd_Label::Resized();
  }
  void FontChanged() override {
    ++fontChanged;
    TWnd_Label::FontChanged();
  }
};

TEST_F(ChildWindows, LabelRectanglesFollowTheShadowOffsets) {
  std::unique_ptr<TCountingLabel> label(WndNew<TCountingLabel>("", Top()));
  label->SetSize(100, 20);
  Drain();
  EXPECT_TRUE(RectEqual(label->textRect, MakeRect(0, 0, 100, 20)));
  EXPECT_TRUE(RectEqual(label->shadowRect, MakeRect(0, 0, 0, 0))) << "no shadow";
  label->SetShadow(0x404040, 2, 2);
  EXPECT_TRUE(RectEqual(label->textRect, MakeRect(0, 0, 98, 18)));
  EXPECT_TRUE(RectEqual(label->shadowRect, MakeRect(2, 2, 100, 20)));
  label->SetShadow(0x404040, -2, -2);
  EXPECT_TRUE(RectEqual(label->textRect, MakeRect(2, 2, 100, 20)));
  EXPECT_TRUE(RectEqual(label->shadowRect, MakeRect(0, 0, 98, 18)));
  int resized = label->resized, fonts = label->fontChanged;
  label->SetShadow(0x404040, -2, -2);
  EXPECT_EQ(label->resized, resized) << "the stored values change nothing";
  EXPECT_EQ(label->fontChanged, fonts);
  label->SetTextFormat(0x1A);
  EXPECT_EQ(label->textFormat, 0u);
  label->SetTextFormat(tfRight | tfDraw);
  EXPECT_EQ(label->textFormat, (uint32_t)tfRight);
  // The label draws its own text; the window text follows it for other programs.
  label->SetText("label text");
  std::string caption;
  label->GetText(caption);
  EXPECT_EQ(caption, "label text");
  EXPECT_EQ(label->Text(), "label text");
}

// The colours painted in a rectangle of a window.
std::vector<COLORREF> ColoursIn(HWND h, const RECT& r) {
  std::vector<COLORREF> seen;
  HDC dc = GetDC(h);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  ReleaseDC(h, dc);
  return seen;
}

bool Has(const std::vector<COLORREF>& v, COLORREF c) {
  return std::find(v.begin(), v.end(), c) != v.end();
}

TEST_F(ChildWindows, LabelPaintsItsTextAndShadow) {
  std::unique_ptr<TWnd_Label> label(WndNew<TWnd_Label>("", Top()));
  label->SetBackgroundColour(0xFFFFFF);
  label->font->SetColour(kBlue);
  label->SetSize(200, 40);
  label->SetText("MMMM");
  label->Refresh();
  Drain();
  std::vector<COLORREF> plain = ColoursIn(label->Handle(), MakeRect(0, 0, 200, 40));
  EXPECT_TRUE(Has(plain, 0xFFFFFF));
  EXPECT_TRUE(Has(plain, kBlue)) << "the text in the font's colour";
  EXPECT_FALSE(Has(plain, kMagenta));
  // Centred both ways: the left and the top stripes stay empty.
  EXPECT_EQ(ColoursIn(label->Handle(), MakeRect(0, 0, 40, 40)).size(), 1u);
  EXPECT_EQ(ColoursIn(label->Handle(), MakeRect(0, 0, 200, 8)).size(), 1u);
  label->SetShadow(kMagenta, 2, 2);
  label->Refresh();
  Drain();
  std::vector<COLORREF> shadowed = ColoursIn(label->Handle(), MakeRect(0, 0, 200, 40));
  EXPECT_TRUE(Has(shadowed, kMagenta));
  EXPECT_TRUE(Has(shadowed, kBlue));
}

TEST_F(ChildWindows, AutoSizeLabelGrowsWithItsText) {
  std::unique_ptr<TWnd_Label_AutoSize> label(WndNew<TWnd_Label_AutoSize>("", Top()));
  EXPECT_EQ(label->textFormat, labelAutoSizeFormat);
  EXPECT_FALSE(label->WantsFitToContent(alTop)) << "a label that does not wrap is not asked";
  label->SetText("Short");
  int32_t w1 = label->desiredWidth, h1 = label->desiredHeight;
  EXPECT_GT(w1, 0);
  EXPECT_EQ(h1, label->textMetrics.tmHeight);
  label->SetText("A much longer line of text");
  EXPECT_GT(label->desiredWidth, w1);
  label->SetText("Two\rlines");
  EXPECT_EQ(label->desiredHeight, 2 * h1);
  Drain();
  EXPECT_EQ(RectHeight(RectInParent(label->Handle())), 2 * h1) << "the window took the size";
  // A bigger font refits; so does a shadow.
  label->SetText("Short");
  label->font->SetPointSize(20);
  EXPECT_GT(label->desiredHeight, h1);
  int32_t big = label->desiredHeight, bigW = label->desiredWidth;
  label->SetShadow(0, 3, -4);
  EXPECT_EQ(label->desiredHeight, big + 4);
  EXPECT_EQ(label->desiredWidth, bigW + 3);
  // Switched off it keeps its size.
  label->SetAutoSize(false);
  label->SetText("Something else entirely");
  EXPECT_EQ(label->desiredWidth, bigW + 3);
}

TEST_F(ChildWindows, DockedWrappingLabelTakesItsHeightFromTheWidth) {
  std::unique_ptr<TWnd_Child> panel(WndNew<TWnd_Child>("", Top()));
  panel->SetSize(120, 200);
  std::unique_ptr<TWnd_Label_AutoSize> label(WndNew<TWnd_Label_AutoSize>("", panel->Handle()));
  label->SetTextFormat(0);  // wrapping
  label->SetAlign(alTop);
  label->SetText("one two three four five six seven eight nine ten eleven twelve");
  Drain();
  EXPECT_TRUE(label->WantsFitToContent(alTop));
  RECT r = RectInParent(label->Handle());
  EXPECT_EQ(RectWidth(r), 120);
  int32_t lines = RectHeight(r) / label->textMetrics.tmHeight;
  EXPECT_GE(lines, 3);
  EXPECT_EQ(RectHeight(r) % label->textMetrics.tmHeight, 0);
  // Wider: fewer lines.
  panel->SetSize(400, 200);
  Drain();
  EXPECT_LT(RectHeight(RectInParent(label->Handle())), RectHeight(r));
  // Size limits hold.
  label->SetSizeLimits(0, 0, 100, 0);
  Drain();
  EXPECT_EQ(RectHeight(RectInParent(label->Handle())), 100);
}

// --- Images ---------------------------------------------------------------------------

// A 40 x 20 image: magenta (the transparent colour) with a blue bar in rows 5-14.
std::vector<uint8_t> BarImage() {
  TBmpSpec s;
  s.bitCount = 24;
  s.width = 40;
  s.height = 20;
  s.pixel = [](int, int y) -> uint32_t { return (y >= 5 && y < 15) ? 0x0000C0 : 0xFF00FF; };
  return MakeBmp(s);  // pixels are 0x00RRGGBB
}

TEST_F(ChildWindows, BitmapWithATransparentColourShowsTheBackground) {
  std::unique_ptr<TWnd_ImageBmp> image(WndNew<TWnd_ImageBmp>("", Top()));
  image->SetBackgroundColour(kGreen);
  image->SetSize(100, 60);
  int loaded = 0;
  image->OnImageLoaded = [&](TWnd*) { ++loaded; };
  std::vector<uint8_t> bytes = BarImage();
  image->SetBitmapData(bytes.data(), (int32_t)bytes.size(), kMagenta, 0);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(image->imageWidth, 40);
  EXPECT_EQ(image->imageHeight, 20);
  image->Refresh();
  Drain();
  // Centred: the image covers (30, 20)-(70, 40).
  EXPECT_TRUE(RectEqual(image->placement, MakeRect(30, 20, 70, 40)));
  EXPECT_EQ(PixelAt(image->Handle(), 50, 30), kBlue) << "the bar";
  EXPECT_EQ(PixelAt(image->Handle(), 50, 22), kGreen) << "transparent: the background";
  EXPECT_EQ(PixelAt(image->Handle(), 10, 10), kGreen);
  // Without a transparent colour the magenta shows.
  image->SetBitmapData(bytes.data(), (int32_t)bytes.size(), clrNone, 0);
  image->Refresh();
  Drain();
  EXPECT_EQ(PixelAt(image->Handle(), 50, 22), kMagenta);
  // Placement flags and offsets: left and top, offset (5, 3).
  image->SetPlacement(5, 3, 0);
  image->Refresh();
  Drain();
  EXPECT_TRUE(RectEqual(image->placement, MakeRect(5, 3, 45, 23)));
  EXPECT_EQ(PixelAt(image->Handle(), 6, 10), kBlue);
  EXPECT_EQ(loaded, 2);
}

TEST_F(ChildWindows, ImageLargerThanItsWindowIsCentredAndOverhangs) {
  std::unique_ptr<TWnd_ImageBmp> image(WndNew<TWnd_ImageBmp>("", Top()));
  image->SetSize(20, 10);
  std::vector<uint8_t> bytes = BarImage();
  image->SetBitmapData(bytes.data(), (int32_t)bytes.size(), clrNone, 0);
  image->Refresh();
  Drain();
  EXPECT_TRUE(RectEqual(image->placement, MakeRect(-10, -5, 30, 15)));
  EXPECT_EQ(PixelAt(image->Handle(), 10, 2), kBlue) << "the bar's rows 5-14 show at 0-9";
}

TEST_F(ChildWindows, DataThatIsNoBitmapLeavesAnEmptyImage) {
  std::unique_ptr<TWnd_ImageBmp> image(WndNew<TWnd_ImageBmp>("", Top()));
  std::vector<uint8_t> bytes = BarImage();
  image->SetBitmapData(bytes.data(), (int32_t)bytes.size(), clrNone, 0);
  int loaded = 0;
  image->OnImageLoaded = [&](TWnd*) { ++loaded; };
  const char junk[] = "XM not a bitmap at all, but long enough to be read as a header";
  image->SetBitmapData(junk, (int32_t)sizeof junk, kMagenta, 0);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(image->imageWidth, 0);
  EXPECT_EQ(image->imageHeight, 0);
  image->Wrap(0)->SetPaddingAll(3);
  image->FitToImage();
  EXPECT_EQ(image->Outermost()->desiredWidth, 6) << "the frame only";
  image->SetBitmapData(bytes.data(), (int32_t)bytes.size(), clrNone, 0);
  image->FitToImage();
  EXPECT_EQ(image->Outermost()->desiredWidth, 46);
  EXPECT_EQ(image->Outermost()->desiredHeight, 26);
}

TEST_F(ChildWindows, IconSizesFromTheirMask) {
  std::unique_ptr<TWnd_ImageIcon> icon(WndNew<TWnd_ImageIcon>("", Top()));
  icon->SetSystemIcon(IDI_EXCLAMATION);
  EXPECT_NE(icon->icon, nullptr);
  EXPECT_NE(icon->icon, LoadIconA(nullptr, IDI_EXCLAMATION)) << "a copy, never the shared icon";
  EXPECT_TRUE(icon->isIcon);
  EXPECT_EQ(icon->imageWidth, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(icon->imageHeight, GetSystemMetrics(SM_CYICON));
  // A monochrome icon: one 32 x 64 mask holding the AND and the XOR halves.
  std::vector<uint8_t> bits(4 * 64, 0);
  for (int i = 0; i < 4 * 32; ++i) bits[i] = 0xFF;
  HBITMAP mask = CreateBitmap(32, 64, 1, 1, bits.data());
  ICONINFO info = {TRUE, 0, 0, mask, nullptr};
  HICON mono = CreateIconIndirect(&info);
  DeleteObject(mask);
  ASSERT_NE(mono, nullptr);
  icon->AssignIcon(mono);
  EXPECT_NE(icon->icon, mono) << "the window keeps a copy";
  EXPECT_EQ(icon->imageWidth, 32);
  EXPECT_EQ(icon->imageHeight, 32);
  DestroyIcon(mono);
  icon->SetSize(48, 48);
  icon->SetBackgroundColour(kGreen);
  icon->SetSystemIcon(IDI_EXCLAMATION);
  icon->Refresh();
  Drain();
  std::vector<COLORREF> colours = ColoursIn(icon->Handle(), MakeRect(0, 0, 48, 48));
  EXPECT_TRUE(Has(colours, kGreen));
  EXPECT_GT(colours.size(), 2u) << "the icon was drawn";
  // A cursor is an image too.
  icon->SetIconHandle((HICON)LoadCursorA(nullptr, IDC_ARROW), imgCursor);
  EXPECT_FALSE(icon->isIcon);
  EXPECT_GT(icon->imageWidth, 0);
  EXPECT_EQ(LoadIconOrCursor(nullptr, IDI_EXCLAMATION, 3), nullptr);
}

}  // namespace
