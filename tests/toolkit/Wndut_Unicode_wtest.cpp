// Unicode windows: texts in Japanese, Chinese, Russian, Polish, Greek and
// beyond the BMP reach window captions, labels, buttons, list items and edit
// contents exactly (the system's UTF-16 read back with the W calls) and come
// back as the same UTF-8; the text engine and MeasureString measure them with
// the window's font (linked fonts included); a text of an earlier version,
// not UTF-8, is shown as Windows-1252.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CtrlTest.h"
#include "TextCodec.h"

using namespace ctrltest;

namespace {

struct TSample {
  const char* name;
  const char* utf8;
  std::u16string utf16;
};

// UTF-8 written as escapes, UTF-16 as the code units the system must hold.
const std::vector<TSample>& Samples() {
  static const std::vector<TSample> samples = {
      {"Japanese", "\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97\xE8\xA3\xBD\xE5\x93\x81",
       u"\u30BB\u30C3\u30C8\u30A2\u30C3\u30D7\u88FD\u54C1"},
      {"Chinese", "\xE5\xAE\x89\xE8\xA3\x85\xE7\xA8\x8B\xE5\xBA\x8F", u"\u5B89\u88C5\u7A0B\u5E8F"},
      {"Russian", "\xD0\x94\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xB5 >", u"\u0414\u0430\u043B\u0435\u0435 >"},
      {"Polish", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
       u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105"},
      {"Greek", "\xCE\x95\xCE\xB3\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCF\x83\xCF\x84\xCE\xB1\xCF\x83\xCE\xB7",
       u"\u0395\u03B3\u03BA\u03B1\u03C4\u03AC\u03C3\u03C4\u03B1\u03C3\u03B7"},
      {"BeyondBmp", "ok \xF0\x9F\x98\x80 \xE2\x82\xAC", u"ok \U0001F600 \u20AC"},
  };
  return samples;
}

std::u16string WindowTextW(HWND h) {
  const int n = GetWindowTextLengthW(h);
  std::vector<wchar_t> buf((size_t)n + 1, 0);
  const int got = GetWindowTextW(h, buf.data(), n + 1);
  return std::u16string((const char16_t*)buf.data(), (size_t)(got > 0 ? got : 0));
}

std::u16string ListItemW(HWND list, int index) {
  const LRESULT n = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)index, 0);
  if (n < 0) return u"<none>";
  std::vector<wchar_t> buf((size_t)n + 1, 0);
  const LRESULT got = SendMessageW(list, LB_GETTEXT, (WPARAM)index, (LPARAM)buf.data());
  return std::u16string((const char16_t*)buf.data(), (size_t)(got > 0 ? got : 0));
}

class UnicodeWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    top.reset(new TWnd_Main());
    top->Create("unicode", nullptr);
    top->SetBoundsXYWH(40, 40, 360, 240);
    top->Show(true);
  }
  void TearDown() override { Drain(); }
  HWND Top() const { return top->Handle(); }

  std::unique_ptr<TWnd_Main> top;
};

TEST_F(UnicodeWindows, TextsOfCaptionsLabelsAndButtonsAreExact) {
  TWnd_Label* label = WndNew<TWnd_Label>("", Top());
  TWnd_Button* button = TWnd_Button::NewPush("", Top());
  for (const TSample& s : Samples()) {
    SCOPED_TRACE(s.name);
    for (TWnd* w : {(TWnd*)top.get(), (TWnd*)label, (TWnd*)button}) {
      w->SetText(s.utf8);
      EXPECT_EQ(WindowTextW(w->Handle()), s.utf16);
      std::string back;
      w->GetText(back);
      EXPECT_EQ(back, s.utf8);
    }
    EXPECT_EQ(label->Text(), s.utf8);
  }
  // Made with a caption: the creation's text too.
  std::unique_ptr<TWnd_Main> made(new TWnd_Main());
  made->Create(Samples()[0].utf8, nullptr);
  EXPECT_EQ(WindowTextW(made->Handle()), Samples()[0].utf16);
}

TEST_F(UnicodeWindows, ListItemsAndEditContentsAreExact) {
  TWnd_ListBox* list = new TWnd_ListBox();
  list->CreateStyled("", Top(), 0, 0);
  TWnd_ListBox* drawn = new TWnd_ListBox();  // owner-drawn: the texts in its companion
  drawn->CreateStyled("", Top(), LBS_OWNERDRAWFIXED, 0);
  TWnd_Edit* edit = new TWnd_Edit();
  edit->CreateStyled("", Top(), ES_AUTOHSCROLL, 0);
  for (const TSample& s : Samples()) {
    list->AddString(s.utf8);
    drawn->AddString(s.utf8);
  }
  for (size_t i = 0; i < Samples().size(); ++i) {
    const TSample& s = Samples()[i];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(ListItemW(list->Handle(), (int)i), s.utf16);
    EXPECT_EQ(ListItemW(drawn->companion, (int)i), s.utf16);
    std::string item;
    list->ItemText((int32_t)i, item);
    EXPECT_EQ(item, s.utf8);
    drawn->ItemText((int32_t)i, item);
    EXPECT_EQ(item, s.utf8);
    // The edit: set by the program, and typed (WM_SETTEXT from outside).
    edit->SetText(s.utf8);
    EXPECT_EQ(WindowTextW(edit->Handle()), s.utf16);
    SetWindowTextW(edit->Handle(), L"");
    SendMessageW(edit->Handle(), WM_SETTEXT, 0, (LPARAM)(const wchar_t*)s.utf16.c_str());
    std::string typed;
    edit->GetText(typed);
    EXPECT_EQ(typed, s.utf8);
  }
  // A text stored by an earlier version (Windows-1252, "d" e acute "j" a) is
  // shown as such and comes back as it went in.
  const std::string legacy = "d\xE9j\xE0";
  list->AddString(legacy);
  const int32_t last = list->Count() - 1;
  EXPECT_EQ(ListItemW(list->Handle(), last), u"d\u00E9j\u00E0");
  std::string back;
  list->ItemText(last, back);
  EXPECT_EQ(back, legacy);
  list->Clear();
  list->AddString("plain");
  list->ItemText(0, back);
  EXPECT_EQ(back, "plain");
  // So does an edit's, edited too; a UTF-8 text again gives UTF-8 back.
  edit->SetText(legacy);
  EXPECT_EQ(WindowTextW(edit->Handle()), u"d\u00E9j\u00E0");
  edit->GetText(back);
  EXPECT_EQ(back, legacy);
  SendMessageW(edit->Handle(), WM_SETTEXT, 0, (LPARAM)L"d\u00E9j\u00E0 vu");
  edit->GetText(back);
  EXPECT_EQ(back, legacy + " vu");
  edit->SetText(Samples()[3].utf8);
  edit->GetText(back);
  EXPECT_EQ(back, Samples()[3].utf8);
}

// The engine's widths of CJK and Cyrillic text with the window's font: not
// zero, and as the system's own measure of the whole string (the characters
// the font lacks come from the linked font, measured so by both).
TEST_F(UnicodeWindows, CjkAndCyrillicTextsAreMeasured) {
  TWnd_Label* label = WndNew<TWnd_Label>("", Top());
  TWndDC dc(*label);
  for (const TSample& s : Samples()) {
    SCOPED_TRACE(s.name);
    SIZE size = {0, 0};
    ASSERT_TRUE(MeasureString(s.utf8, dc.Handle(), size));
    EXPECT_GT(size.cx, 0);
    TTextMeasure m;
    RenderText(s.utf8, 10000, 0, nullptr, &m, tfNoWrap, dc.Handle());
    EXPECT_EQ(m.lines, 1);
    EXPECT_NEAR(m.width, size.cx, 2);
    // Each character on its own is wider than nothing.
    const std::wstring wide = TxtWide(s.utf8);
    SIZE first = {0, 0};
    GetTextExtentPoint32W(dc.Handle(), wide.data(), 1, &first);
    EXPECT_GT(first.cx, 0);
  }
  // A text of an earlier version: drawn and measured as Windows-1252.
  SIZE legacy = {0, 0}, latin1 = {0, 0};
  MeasureString("d\xE9j\xE0", dc.Handle(), legacy);
  GetTextExtentPoint32W(dc.Handle(), L"d\u00E9j\u00E0", 4, &latin1);
  EXPECT_EQ(legacy.cx, latin1.cx);
}

}  // namespace
