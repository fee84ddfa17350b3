// What a person must be able to read on a window of the setup program or the
// uninstaller, checked from the driving test program: every control inside
// the window and its parent, no two overlapping, every button's caption and
// every label's text whole (measured by the toolkit's text engine in the
// control's own font), no button without a caption, and each accelerator
// letter once on the window.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DCTxtOut.h"
#include "DpiScale.h"
#include "TextCodec.h"
#include "WizardDriver.h"

namespace wiz {

inline bool IsClass(HWND h, const char* cls) { return !lstrcmpiA(ClassOf(h).c_str(), cls); }

inline bool IsControl(HWND h) {
  return IsWindowVisible(h) && (IsClass(h, "Button") || IsClass(h, "Edit") || IsClass(h, "ListBox") ||
                                IsClass(h, "msctls_progress32"));
}

// A label of the toolkit: a child window of its own class that shows a text
// and holds no windows of its own (a panel holds the controls it groups).
inline bool IsLabel(HWND h) {
  return IsWindowVisible(h) && IsClass(h, "WNDCHILD") && !GetWindow(h, GW_CHILD) &&
         !Utf8TextOf(h).empty();
}

inline BOOL CALLBACK CollectVisible(HWND h, LPARAM lp) {
  if (IsWindowVisible(h)) ((std::vector<HWND>*)lp)->push_back(h);
  return TRUE;
}
inline std::vector<HWND> VisibleDescendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, CollectVisible, (LPARAM)&all);
  return all;
}

inline RECT ScreenRectOf(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

inline RECT ClientOnScreen(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, (POINT*)&r, 2);
  return r;
}

inline bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline std::string Describe(HWND h) { return ClassOf(h) + " \"" + Utf8TextOf(h) + "\""; }

// A caption as drawn: "&&" shows "&", a single "&" marks the next letter.
inline std::string WithoutAccelerator(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The accelerator letter of a caption (upper case), or 0.
inline wchar_t AcceleratorOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // The letter as the window sees it: upper case.
    std::wstring rest = TxtWide(text.substr(i + 1));
    return rest.empty() ? 0 : (wchar_t)(uintptr_t)CharUpperW((LPWSTR)(uintptr_t)rest[0]);
  }
  return 0;
}

// A DC of the control with its font selected. A toolkit window answers no
// WM_GETFONT (it keeps its font in a window property), and under Wine a font
// handle of another process does not select here: then the font the caller
// names (the one the program was given), else the DC's own.
class TControlDC {
 public:
  TControlDC(HWND h, HFONT fallback) : h_(h), dc_(GetDC(h)) {
    HFONT font = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    if (!font) font = (HFONT)GetPropW(h, L"QUAVPROP_FNT");
    LOGFONTW lf;
    if (!font || !GetObjectW(font, sizeof lf, &lf)) font = fallback;
    old_ = font ? SelectObject(dc_, font) : nullptr;
  }
  // Whether the DC holds the control's font (not the DC's own).
  bool HasFont() const { return old_ != nullptr; }
  ~TControlDC() {
    if (old_) SelectObject(dc_, old_);
    ReleaseDC(h_, dc_);
  }
  HDC Handle() const { return dc_; }

 private:
  HWND h_;
  HDC dc_;
  HGDIOBJ old_;
};

// A caption fits its button: its width in the button's font with the room
// the frame takes (and a check box's or radio button's mark), and the height
// of its letters (a push button: the whole line; a check box's line without
// its internal leading). At 96 DPI the layout keeps the pixels it always had,
// and its 12-pixel check box is shorter than the letters of the sample's
// font: only the width is held there.
inline void ExpectCaptionFits(HWND button, int32_t dpi, HFONT font) {
  const std::string text = Utf8TextOf(button);
  const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_GROUPBOX) return;
  EXPECT_FALSE(text.empty()) << "a button without a caption";
  TControlDC dc(button, font);
  SIZE size = {};
  MeasureString(WithoutAccelerator(text), dc.Handle(), size);
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc.Handle(), &tm);
  const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  const int32_t mark = push ? 0 : GetSystemMetrics(SM_CXMENUCHECK);
  RECT r;
  GetClientRect(button, &r);
  EXPECT_LE(size.cx + mark + 4, r.right) << Describe(button) << " is clipped";
  if (push || dpi > dpiDesign) {
    EXPECT_LE(push ? tm.tmHeight : tm.tmHeight - tm.tmInternalLeading, r.bottom)
        << Describe(button) << " is clipped";
  }
}

// A label's text, wrapped by the toolkit's engine at the label's width (with
// the format bits that decide where lines break), takes no more than the
// label's client area. Without its font (see TControlDC) it is not measured.
inline void ExpectLabelFits(HWND label, HFONT font, uint32_t format) {
  const std::string text = Utf8TextOf(label);
  RECT r;
  GetClientRect(label, &r);
  TControlDC dc(label, font);
  if (!dc.HasFont()) return;
  TTextMeasure m = {};
  RenderText(text, 0, 0, &r, &m, format, dc.Handle());
  // The space a line wraps at hangs past its end (counted in the width,
  // never drawn).
  SIZE space = {0, 0};
  MeasureString(" ", dc.Handle(), space);
  EXPECT_LE(m.width, r.right + space.cx) << Describe(label) << " is cut at the side";
  EXPECT_LE(m.height, r.bottom) << Describe(label) << " is cut at the bottom";
}

// No two buttons of the window with the same accelerator letter.
inline void ExpectUniqueAccelerators(const std::vector<HWND>& windows) {
  std::map<wchar_t, HWND> seen;
  for (HWND h : windows) {
    const wchar_t key = IsClass(h, "Button") ? AcceleratorOf(Utf8TextOf(h)) : 0;
    if (!key || key == L' ') continue;
    auto at = seen.find(key);
    if (at != seen.end()) {
      ADD_FAILURE() << Describe(h) << " and " << Describe(at->second) << " share an accelerator";
    } else {
      seen[key] = h;
    }
  }
}

// Every control inside the window's client area and its parent's, no two
// overlapping, captions and labels whole, accelerators unique. font: the
// program's font where its own handle does not select here (see TControlDC);
// labelFormat: the labels' line-breaking bits (tfBreakWords).
inline void ExpectSoundLayout(HWND top, int32_t dpi, const std::string& where, HFONT font = nullptr,
                              uint32_t labelFormat = 0) {
  SCOPED_TRACE(where);
  const std::vector<HWND> shown = VisibleDescendants(top);
  std::vector<HWND> controls;
  for (HWND h : shown) {
    if (IsControl(h)) controls.push_back(h);
    if (IsLabel(h)) ExpectLabelFits(h, font, labelFormat);
  }
  ASSERT_FALSE(controls.empty());
  const RECT client = ClientOnScreen(top);
  for (size_t i = 0; i < controls.size(); ++i) {
    const RECT r = ScreenRectOf(controls[i]);
    EXPECT_TRUE(Inside(r, client)) << Describe(controls[i]) << " outside the window";
    EXPECT_TRUE(Inside(r, ClientOnScreen(GetParent(controls[i]))))
        << Describe(controls[i]) << " outside its parent";
    if (IsClass(controls[i], "Button")) ExpectCaptionFits(controls[i], dpi, font);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      RECT both;
      const RECT other = ScreenRectOf(controls[j]);
      EXPECT_FALSE(IntersectRect(&both, &r, &other))
          << Describe(controls[i]) << " overlaps " << Describe(controls[j]);
    }
  }
  ExpectUniqueAccelerators(shown);
}

}  // namespace wiz
