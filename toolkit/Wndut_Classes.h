// Wndut classes built on TWnd: child panels, groups that size themselves to
// their members, lined-up groups, page stacks, labels drawn by the toolkit's
// text engine, image windows, the wrapped standard controls (edit, button,
// list box, progress bar) and the top-level windows with their modal loop
// and the text dialogs and message boxes made of them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DialogResult.h"
#include "Wndut.h"

// The modal results of the message boxes are the dialog results
// (DialogResult.h: dlgYes, dlgNo, ...).

// Defaults of the group and image classes.
const uint32_t groupAlignDefault = 0x80040000;  // members docked left, lined up
const uint32_t groupHorzBits = 0x804C0000;      // left, right, consume width, bit 31
const uint32_t groupVertBits = 0x00830000;      // top, bottom, consume height
const uint32_t groupExtentBits = 0x000F0C0C;    // dock sides and the clip span bits
const uint32_t imagePlacementDefault = 0x202;   // centred both ways
const uint32_t labelAutoSizeFormat = 0x1A00;    // centred, no width wrapping

// Style of a TWnd_Main: WS_POPUP + WS_CAPTION + WS_SYSMENU.
const uint32_t mainWindowStyle = 0x80C80000;
// Styles the wrapped controls add: WS_CHILD + WS_CLIPSIBLINGS + WS_TABSTOP.
const uint32_t controlStyleBits = 0x44010000;

// Types of SetIconHandle and LoadIconOrCursor.
enum : uint32_t {
  imgIcon = 1,    // IMAGE_ICON
  imgCursor = 2,  // IMAGE_CURSOR
};

#ifdef _WIN32
#include "DcBmpUt.h"

class TWnd_Image;

// ---------------------------------------------------------------------------
// Groups and pages.

// A panel that takes the size of its members' union whenever one is added.
class TWnd_ChildGroup : public TWnd_Child {
 public:
  void FitToContent(RECT& r) override;
  bool WantsFitToContent(uint32_t align) override;     // always true
  virtual void AdjustExtent(int32_t& w, int32_t& h);   // nothing
  virtual void ChildAdded(TWnd* child);                // nothing

  // Re-parents the child (its outermost shell) into the group; null does nothing.
  void AddChild(TWnd* child);
  void Refit();
  void AdjustedExtent(RECT& out);
};

// A group whose members share the group flags as their alignment and keep a
// fixed spacing from their neighbours (button rows, radio groups).
class TWnd_ChildGroup_Align : public TWnd_ChildGroup {
 public:
  void Initialize() override;
  void AdjustExtent(int32_t& w, int32_t& h) override;
  void ChildAdded(TWnd* child) override;

  void SetSpacing(int32_t n);
  void SetGroupFlags(uint32_t flags);
  void RespaceChildren();

  uint32_t groupFlags = groupAlignDefault;
  int32_t spacing = 0;
};

// A stack of pages of which only the current one is visible. The pages are
// the stack's children: it owns them and frees them with its window.
class TWnd_ChildPages : public TWnd_Child {
 public:
  ~TWnd_ChildPages() override;
  void Initialize() override;
  void Destroyed() override;

  // The new page (an invalid index appends).
  TWnd_Child* InsertPage(const std::string& caption, int32_t index);
  TWnd_Child* AddPage(const std::string& caption);
  void AddPages(int32_t n);
  void ShowCurrent();
  void SetCurrent(int32_t index);
  // The page at index, or null.
  TWnd_Child* Page(int32_t index) const;
  int32_t PageCount() const;
  int32_t CurrentIndex() const { return current; }

  std::vector<TWnd_Child*> pages;  // in page order, owned as children
  int32_t current = -1;

 private:
  void ForgetPages();
};

// ---------------------------------------------------------------------------
// Texts and labels.

// A child window with a text of its own, drawn by the window (the window text
// follows it, for screen readers and other programs).
class TWnd_Txt : public TWnd_Child {
 public:
  void SetText(const std::string& text) override;  // store, Invalidate
  const std::string& Text() const { return text; }

  std::string text;
};

// Text drawn with the toolkit's engine, optionally with a shadow copy.
class TWnd_Label : public TWnd_Txt {
 public:
  void PaintContent(HDC dc, const RECT& update, const RECT& content) override;
  void Resized() override;
  void Initialize() override;

  void SetTextFormat(uint32_t format);
  void SetLineSpacing(int32_t n);
  void SetShadow(COLORREF colour, int32_t x, int32_t y);
  bool HasShadow() const;
  void Measure(const RECT& rect, TTextMeasure& out);
  void MeasureSize(const RECT& rect, RECT& out);

  uint32_t textFormat = labelDefaultFormat;
  int32_t lineSpacing = 0;
  COLORREF shadowColour = clrNone;
  int32_t shadowX = 0;
  int32_t shadowY = 0;
  RECT textRect = {0, 0, 0, 0};
  RECT shadowRect = {0, 0, 0, 0};
};

// A label that takes the size of its text.
class TWnd_Label_AutoSize : public TWnd_Label {
 public:
  void FitToContent(RECT& r) override;
  bool WantsFitToContent(uint32_t align) override;
  void SetText(const std::string& text) override;
  void Initialize() override;
  void FontChanged() override;

  void SetAutoSize(bool on);
  void Refit();

  bool autoSize = true;
};

// ---------------------------------------------------------------------------
// Images.

// A window that places an image in its content rectangle.
class TWnd_Image : public TWnd_Child {
 public:
  void PaintContent(HDC dc, const RECT& update, const RECT& content) override;
  void Initialize() override;
  void Destroyed() override;
  virtual void DrawImage();         // nothing
  virtual void PrepareImageDC();    // nothing
  virtual void ComputePlacement();
  virtual void ImageLoaded();       // Invalidate, OnImageLoaded
  virtual void FreeImage();         // nothing

  void SetPlacement(int32_t x, int32_t y, uint32_t flags);
  void FitToImage();

  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  uint32_t placementFlags = imagePlacementDefault;
  int32_t placementX = 0;
  int32_t placementY = 0;
  int32_t animationStep = 0;
  // Valid during a paint.
  HDC paintDC = nullptr;
  RECT paintUpdate = {0, 0, 0, 0};
  RECT paintContent = {0, 0, 0, 0};
  RECT placement = {0, 0, 0, 0};

  TNotifyEvent OnImageLoaded;
};

// A bitmap from BMP file bytes, with an optional transparent colour.
class TWnd_ImageBmp : public TWnd_Image {
 public:
  TWnd_ImageBmp();
  ~TWnd_ImageBmp() override;
  void DrawImage() override;
  void PrepareImageDC() override;
  void ImageLoaded() override;
  void FreeImage() override;

  // Loads the BMP file image of size bytes (palette flags: bmpUsePalette);
  // bytes that are no BMP image leave an image of 0 x 0 pixels.
  void SetBitmapData(const void* data, int32_t size, uint32_t transparent, uint32_t paletteFlags);
  void RealizeIn(HDC dc);
  void RealizeInWindow(HWND h);

  TBmp_Masked bitmap;
};

// An icon or (animated) cursor; the window owns a copy of the handle.
class TWnd_ImageIcon : public TWnd_Image {
 public:
  ~TWnd_ImageIcon() override;
  void Timer() override;
  void DrawImage() override;
  void ImageLoaded() override;
  void FreeImage() override;

  void SetIconHandle(HICON handle, uint32_t type);
  void AssignIcon(HICON handle);
  void SetSystemIcon(const char* name);  // IDI_... (MAKEINTRESOURCEA) or a name
  void StopAnimation();

  HICON icon = nullptr;
  bool isIcon = true;
};

// LoadIconW (type 1) or LoadCursorW (type 2) of a resource name or number;
// null for any other type.
HICON LoadIconOrCursor(HINSTANCE instance, const char* name, uint32_t type);

// ---------------------------------------------------------------------------
// Controls.

// A window that answers the control-colour request with its font colour and
// background.
class TWnd_Ctrl : public TWnd_Child {
 public:
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
 protected:
  // Sets the colours of the control's device context; answers the brush.
  LRESULT AnswerColours(HDC dc, COLORREF back);
};

// A standard Win32 control bound to its object.
class TWnd_Ctrl_Subclass : public TWnd_Ctrl {
 public:
  TRoute EraseBackground(HDC dc) override;                         // true
  bool PaintsItself() override;                                  // true
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);
  void Initialize() override;
  bool PrepareClass(WNDCLASSEXW& wc) override;                   // false
  void GetStyles(uint32_t& style, uint32_t& exStyle) override;

  void RaiseClick();
  // Alt chords in the top-level window's table 0 (a null chord removes it).
  void SetMnemonicChord(const uint32_t* chord);
  void SetSecondChord(const uint32_t* chord);
  // The window and its ancestors up to the first top-level one are visible.
  bool IsShown() const;

  TEvent<void(TWnd*, MEASUREITEMSTRUCT*)> OnMeasureItem;
  TEvent<void(TWnd*, DRAWITEMSTRUCT*)> OnDrawItem;
  TNotifyEvent OnClick;
};

// A control with a hidden companion control of the same class.
class TWnd_Ctrl_Subclass_Shadow : public TWnd_Ctrl_Subclass {
 public:
  HWND companion = nullptr;
};

class TWnd_Edit : public TWnd_Ctrl_Subclass {
 public:
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
  void Initialize() override;
  void GetClassName(std::string& out) override;  // "EDIT"

  void SetTabWidth(int32_t n);
  void SetMargins(int32_t left, int32_t right);

  TNotifyEvent OnChange;
};

// Push button (style 0), check box (3) or radio button (9). The result code
// (TWnd::resultCode) ends the modal loop of the top-level window on a click.
class TWnd_Button : public TWnd_Ctrl_Subclass {
 public:
  ~TWnd_Button() override;
  void Timer() override;
  void SetText(const std::string& text) override;  // also the mnemonic
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
  void Initialize() override;
  void Destroyed() override;
  TRoute KeyCommand(uint32_t id) override;
  void GetClassName(std::string& out) override;  // "BUTTON"
  virtual void Click();
  // Create (caption, parent) makes a push button; these make the other kinds.
  void CreateCheckBox(const std::string& caption, HWND parent);
  void CreateRadio(const std::string& caption, HWND parent);
  static TWnd_Button* NewPush(const std::string& caption, HWND parent);
  static TWnd_Button* NewCheckBox(const std::string& caption, HWND parent);
  static TWnd_Button* NewRadio(const std::string& caption, HWND parent);

  bool IsChecked();
  void SetChecked(bool on);
  bool ClickIfShown();

  int32_t repeatInterval = 0;  // ms; 0 or less: no auto-repeat

 private:
  void RegisterMnemonic(const std::string& text);
  void RemoveChords();
};

// The size of the push buttons of dialogs and wizard windows.
const int32_t pushButtonWidth = 74;  // at 96 DPI: scale with Dpi()
const int32_t pushButtonHeight = 22;

// The button row at the bottom of a wizard window: a panel with an edge on
// its top side and the push buttons Back, Next and Cancel (tab group 1) lined
// up from its right edge, Cancel at the edge. Cancel ends the modal loop
// with result 1 and answers Escape as well; the caller handles the clicks of
// Back and Next.
struct TWnd_WizardButtons {
  TWnd_Child* row = nullptr;
  TWnd_Button* back = nullptr;
  TWnd_Button* next = nullptr;
  TWnd_Button* cancel = nullptr;
};
TWnd_WizardButtons WndNewWizardButtons(HWND parent, const std::string& rowName,
                                       const std::string& back, const std::string& next,
                                       const std::string& cancel);

// A list box; owner-drawn ones keep their texts in the hidden companion.
class TWnd_ListBox : public TWnd_Ctrl_Subclass_Shadow {
 public:
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
  void Initialize() override;
  void GetClassName(std::string& out) override;  // "LISTBOX"
  void GetStyles(uint32_t& style, uint32_t& exStyle) override;

  int32_t Count();
  int32_t AddString(const std::string& text);
  void Clear();
  void ItemText(int32_t index, std::string& out);
  int32_t SelectedIndex();
  void SelectedText(std::string& out);
  bool IsSelected(int32_t index);
  void Select(int32_t index, bool on);
  void SelectAll(bool on);
  void SelectIndex(int32_t index);
  int32_t CaretIndex();
  void ItemRect(int32_t index, RECT& out);
  void SetItemHeight(int32_t index, int32_t height);
  // LB_ITEMFROMPOINT: low word the item, high word 1 below the last item.
  int32_t ItemFromPoint(LPARAM point);
  void ItemTextSize(int32_t index, SIZE& out);
  int32_t WidestItemWidth();
  void SetHorizontalExtent(int32_t width);
  void UpdateItemHeights();
  // Whether the item may change its selection.
  bool ToggleAllowed(int32_t index);
  // The item a click at the point acts on (-1: none).
  int32_t ItemUnderClick(LPARAM point);

  TEvent<int32_t(TWnd*, int32_t, HDC, const RECT&)> OnItemHeight;  // index, dc, item rect
  TEvent<bool(TWnd*, int32_t)> OnToggleQuery;                      // index

 private:
  HWND TextStore() const;
  std::vector<std::unique_ptr<std::string>> keptTexts_;  // given texts that are not UTF-8
};

// The common controls' progress bar, scaled so that large ranges fit its 16 bits.
class TWnd_Progress : public TWnd_Ctrl_Subclass {
 public:
  TRoute EraseBackground(HDC dc) override;
  void GetClassName(std::string& out) override;  // "msctls_progress32"

  void SetRange(int32_t minimum, int32_t maximum);
  void SetPosition(int32_t position);

  int32_t rangeMin = 0;
  int32_t rangeMax = 0;
  int32_t position = 0;
  int32_t scale = 1;
};

// ---------------------------------------------------------------------------
// Top-level windows.

// A popup with caption and system menu that can run a modal loop.
class TWnd_Main : public TWnd_Ctrl {
 public:
  // Creates the hidden window (style mainWindowStyle); owner may be null.
  void Create(const std::string& caption, HWND owner);
  // Freed during its modal loop, the window ends the loop first.
  ~TWnd_Main() override;

  TRoute Command(uint32_t code, uint32_t id, HWND control) override;
  LRESULT HandleMessage(TWndMessage& m, TRoute& route) override;
  virtual TRoute Accelerator(uint32_t id);
  virtual TRoute MenuCommand(uint32_t id);
  bool CanClose(int32_t resultCode) override;
  void Destroyed() override;                     // a modal loop ends with the window
  TRoute KeyCommand(uint32_t id) override;
  bool PrepareClass(WNDCLASSEXW& wc) override;
  void GetClassName(std::string& out) override;  // "WNDMAIN"
  void GetControlId(int32_t& id) override;       // none
  void GetStyles(uint32_t& style, uint32_t& exStyle) override;
  bool InitiallyVisible() override;              // false

  void BeginModal();
  // Runs the modal loop until the window closes; answers the result code.
  int32_t ShowModal();
  void EndModal();
  void PlaceOnScreen(int32_t x, int32_t y, uint32_t flags);
  void CentreOnScreen();
  void SetIcon(HICON icon, int32_t which);  // 0 small, 1 big
  void Activate();
  bool IsModal() const { return modal; }

  bool modal = false;
  bool savedEnabled = true;
  HWND previousActive = nullptr;
  bool hideOnClose = false;
  int32_t disableCount = 0;

  TEvent<bool(TWnd*, int32_t)> OnCloseQuery;    // result code; false keeps the window
  TEvent<TRoute(TWnd*, uint32_t)> OnAccelerator;  // identifier
  TEvent<TRoute(TWnd*, uint32_t)> OnMenuCommand;  // identifier

 protected:
  void ModalDisable();
  void ModalEnable(int32_t level);
  void MinMaxInfo(MINMAXINFO& info);

 private:
  // The flags of the running ShowModal loops: they live on those calls'
  // stacks, so a loop ends safely even when the object is freed inside it.
  std::vector<bool*> loops_;
};

// A dialog with a text label above a centred row of buttons.
class TWnd_TxtDialogBox : public TWnd_Main {
 public:
  ~TWnd_TxtDialogBox() override;
  void Initialize() override;
  void GetStyles(uint32_t& style, uint32_t& exStyle) override;

  void SetTexts(const std::string& caption, const std::string& text);
  TWnd_Button* AddButton(const std::string& caption, int32_t resultCode);
  void AddButtons(const std::vector<std::string>& captions, const std::vector<int32_t>& codes);
  void SetFitToText(bool on);
  void FitToText();

  TWnd_Label_AutoSize* label = nullptr;
  TWnd_ChildGroup_Align* buttonRow = nullptr;
  std::vector<TWnd_Button*> buttons;
  int32_t extraHeight = 40;
  int32_t extraWidth = 0;
  bool fitToText = false;
};

// A text dialog with an image to the left of the text.
class TWnd_MessageBox : public TWnd_TxtDialogBox {
 public:
  ~TWnd_MessageBox() override;
  void Initialize() override;
  virtual void CreateImage(TWnd_Image*& out, HWND parent);  // creates nothing

  TWnd_Image* image = nullptr;
};

// A message box whose image is an icon.
class TWnd_MessageBox_Icon : public TWnd_MessageBox {
 public:
  void CreateImage(TWnd_Image*& out, HWND parent) override;
  TWnd_ImageIcon* Image() const;
};

struct TIconMessageButton {
  std::string caption;
  int32_t code;  // what ShowIconMessage answers when it is pressed
};

// A modal message box owned by owner (may be null), centred on the screen:
// the system's icon (IDI_...), the text in the message font, one button per
// entry, each as wide as its caption needs. Answers the pressed button's code.
int32_t ShowIconMessage(HWND owner, const std::string& caption, const std::string& text, const char* icon,
                        const std::vector<TIconMessageButton>& buttons);
#endif
