// The sample wizard at 96, 144 and 192 DPI (the prefix's LogPixels): its
// client size follows the DPI, every control lies inside the window and
// inside its parent, no two controls overlap, and every button's caption fits
// the button. Screenshots of each page go to <build>/screens as dpiNNN-*.png.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DpiScale.h"
#include "WizardDriver.h"

using namespace wiz;

namespace {

const char kMain[] = "WNDMAIN";
const char kTitle[] = "Quav Sample Viewer 1.0 Setup";
const char kDesktop[] = "Control Panel\\Desktop";
// The sample's FormWidth and FormHeight.
const int32_t kFormWidth = 500, kFormHeight = 340;

// Sets the system DPI that programs started from now on see; puts the old
// setting back at the end.
class TDpiSetting {
 public:
  explicit TDpiSetting(DWORD dpi) {
    DWORD size = sizeof old_;
    had_ = RegGetValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", RRF_RT_REG_DWORD, nullptr, &old_,
                        &size) == ERROR_SUCCESS;
    Write(dpi);
  }
  ~TDpiSetting() {
    if (had_)
      Write(old_);
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels");
  }

 private:
  static void Write(DWORD dpi) {
    RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
  }
  DWORD old_ = 0;
  bool had_ = false;
};

bool IsControl(HWND h) {
  const std::string cls = ClassOf(h);
  return IsWindowVisible(h) && (!lstrcmpiA(cls.c_str(), "Button") || !lstrcmpiA(cls.c_str(), "Edit") ||
                                !lstrcmpiA(cls.c_str(), "ListBox") || !lstrcmpiA(cls.c_str(), "msctls_progress32"));
}

BOOL CALLBACK CollectControls(HWND h, LPARAM lp) {
  if (IsControl(h)) ((std::vector<HWND>*)lp)->push_back(h);
  return TRUE;
}

RECT ScreenRectOf(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

RECT ClientOnScreen(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, (POINT*)&r, 2);
  return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(HWND h) { return ClassOf(h) + " \"" + TextOf(h) + "\""; }

// A caption fits its button: its width in the button's font with the room
// the frame takes, and the height of its letters (a push button: the whole
// line; a check box's line without its internal leading). At 96 DPI the
// layout keeps the pixels it always had, and its 12-pixel check box is
// shorter than the letters of the sample's font: only the width is held there.
void ExpectCaptionFits(HWND button, int32_t dpi) {
  std::string text = TextOf(button);
  const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
  if (text.empty() || type == BS_GROUPBOX) return;
  std::string shown;
  for (char c : text)
    if (c != '&') shown += c;
  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(button, WM_GETFONT, 0, 0));
  SIZE size = {};
  GetTextExtentPoint32A(dc, shown.c_str(), (int)shown.size(), &size);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  RECT r;
  GetClientRect(button, &r);
  EXPECT_LE(size.cx + 4, r.right) << Describe(button) << " is clipped";
  if (push || dpi > dpiDesign)
    EXPECT_LE(push ? tm.tmHeight : tm.tmHeight - tm.tmInternalLeading, r.bottom)
        << Describe(button) << " is clipped";
}

// Every control inside the wizard's client area and its parent's, no two
// overlapping, captions whole.
void ExpectSoundLayout(HWND top, int32_t dpi, const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<HWND> controls;
  EnumChildWindows(top, CollectControls, (LPARAM)&controls);
  ASSERT_FALSE(controls.empty());
  const RECT client = ClientOnScreen(top);
  for (size_t i = 0; i < controls.size(); ++i) {
    const RECT r = ScreenRectOf(controls[i]);
    EXPECT_TRUE(Inside(r, client)) << Describe(controls[i]) << " outside the window";
    EXPECT_TRUE(Inside(r, ClientOnScreen(GetParent(controls[i]))))
        << Describe(controls[i]) << " outside its parent";
    if (!lstrcmpiA(ClassOf(controls[i]).c_str(), "Button")) ExpectCaptionFits(controls[i], dpi);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      RECT both;
      const RECT other = ScreenRectOf(controls[j]);
      EXPECT_FALSE(IntersectRect(&both, &r, &other))
          << Describe(controls[i]) << " overlaps " << Describe(controls[j]);
    }
  }
}

struct WizardDpi : ::testing::TestWithParam<int32_t> {
  TSetupProcess setup;

  void Screen(HWND w, const std::string& name) {
    setup.Settle(w);
    HWND front = GetForegroundWindow();
    if (front && front != w) setup.Settle(front);
    std::string dir = HostPath(QV_SCREENS_DIR);
    CreateDirectoryA(dir.c_str(), nullptr);
    SaveScreen(dir + "\\dpi" + std::to_string(GetParam()) + "-" + name + ".bmp");
  }
};

TEST_P(WizardDpi, SampleWizardScalesWithTheSystemDpi) {
  const int32_t dpi = GetParam();
  TDpiSetting setting((DWORD)dpi);
  ASSERT_TRUE(setup.Start(HostPath(QV_SAMPLE_EXE), "/LANG=EN"));  // no language dialog
  HWND w = setup.Wait(kMain, kTitle);
  ASSERT_TRUE(w);
  ASSERT_TRUE(WaitFor([&] { return FindChild(w, "Button", "&Next >") != nullptr; }));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, DpiScaleBy(kFormWidth, dpi));
  EXPECT_EQ(client.bottom, DpiScaleBy(kFormHeight, dpi));

  // The pages, each recognised by a control only it shows.
  struct TPage {
    const char* name;
    std::function<bool()> shown;
  };
  auto visible = [&](const char* cls, const std::string& text) {
    return [=] { return FindChild(w, cls, text) != nullptr; };
  };
  const std::vector<TPage> pages = {
      {"01-intr", [&] { return !FindChild(w, "Edit", "") && !FindChild(w, "ListBox", ""); }},
      {"02-read", [&] { return FindChild(w, "Edit", "") != nullptr; }},
      {"03-cpyr", [&] { return TextOf(FindChild(w, "Edit", "")).find("LICENCE") != std::string::npos; }},
      {"04-user", visible("Edit", "Sample Company")},
      {"05-typs", [&] { return FindChild(w, "ListBox", "") && !FindChild(w, "Button", "&Browse..."); }},
      {"06-cust", [&] { HWND l = FindChild(w, "ListBox", "");
                        return l && SendMessageA(l, LB_GETSELCOUNT, 0, 0) == 2; }},
      {"07-fldr", visible("Button", "&Browse...")},
      {"08-shrt", visible("Button", "Do not create shortcuts")},
      {"09-inst", visible("Button", "&Install")},
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) Click(FindChild(w, "Button", "&Next >"));
    ASSERT_TRUE(WaitFor(pages[i].shown)) << pages[i].name;
    setup.Settle(w);
    ExpectSoundLayout(w, dpi, pages[i].name);
    Screen(w, pages[i].name);
    // Next waits for the licence to be accepted.
    if (std::string(pages[i].name) == "03-cpyr") {
      Click(FindChild(w, "Button", "I &accept the agreement"));
      ASSERT_TRUE(WaitFor([&] { return IsEnabled(FindChild(w, "Button", "&Next >")); }));
    }
  }
  // The question before leaving: a toolkit message box.
  Click(FindChild(w, "Button", "&Cancel"));
  HWND exit = setup.Wait(kMain, "Leave the setup");
  ASSERT_TRUE(exit);
  setup.Settle(exit);
  ExpectSoundLayout(exit, dpi, "exit question");
  Screen(exit, "10-dlg-exit");
  Click(FindChild(exit, "Button", "&Yes"));
  EXPECT_TRUE(setup.WaitExit());
}

INSTANTIATE_TEST_SUITE_P(Dpi, WizardDpi, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
