// The sample wizard at 96, 144 and 192 DPI (the prefix's LogPixels): its
// client size follows the DPI, every control lies inside the window and
// inside its parent, no two controls overlap, every button's caption fits
// the button and no two buttons of a page share an accelerator
// (LayoutChecks.h). Screenshots of each page go to <build>/screens as
// dpiNNN-*.png.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DpiScale.h"
#include "LayoutChecks.h"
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
      {"05-typs", [&] { return FindChild(w, "ListBox", "") && !FindChild(w, "Button", "B&rowse..."); }},
      {"06-cust", [&] { HWND l = FindChild(w, "ListBox", "");
                        return l && SendMessageA(l, LB_GETSELCOUNT, 0, 0) == 2; }},
      {"07-fldr", visible("Button", "B&rowse...")},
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
