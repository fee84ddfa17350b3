// Wndut: the window toolkit. TWnd owns one Win32 window; its messages run
// through one route (pre-processing, reflection of control notifications, the
// per-class handler, the default procedure). Children are placed by their
// parent's layout passes, every window paints its own frame and background,
// and key chords drive the keyboard and the focus.
//
// The arithmetic of layout, frames and the focus search is portable (tested on
// the host); the classes exist on Windows only.
#pragma once
#include <cstdint>
#include <string>

#include "Dcout.h"
#include "GraphUt.h"

#ifdef _WIN32
#include <functional>
#include <utility>
#include <vector>

#include "DCTxtOut.h"
#include "KeybUt.h"

// TWnd::GetClassName is the toolkit's own operation: one name in every file,
// whether it builds with UNICODE (the toolkit) or not.
#undef GetClassName
#endif

// ---------------------------------------------------------------------------
// Private messages (answered by every toolkit window through its own route).
// They sit in the WM_APP range, which no system control class uses: the
// WM_USER range belongs to the control classes the toolkit wraps.
const uint32_t kPrivateMessageBase = 0x8000 + 0x100;  // WM_APP + 0x100
enum : uint32_t {
  TWM_REFLECT = kPrivateMessageBase + 0,  // wParam new code, lParam TReflectRecord*
  TWM_CTLCOLOR = kPrivateMessageBase + 1,  // control-colour request, as reflected
  TWM_COMMAND = kPrivateMessageBase + 2,  // WM_COMMAND from a control, as reflected
  TWM_MEASUREITEM = kPrivateMessageBase + 3,  // WM_MEASUREITEM, as reflected
  TWM_DRAWITEM = kPrivateMessageBase + 4,  // WM_DRAWITEM, as reflected
  TWM_SETCURSOR = kPrivateMessageBase + 5,  // a parent's WM_SETCURSOR, to the window below it
  TWM_KEY = kPrivateMessageBase + 6,  // key message of a descendant, to the top-level ancestor
  TWM_LAYOUT = kPrivateMessageBase + 7,  // one layout pass; lParam TLayoutRecord*
  TWM_RELAYOUT = kPrivateMessageBase + 8,  // lay out your children again
  TWM_CHILDEXTENT = kPrivateMessageBase + 9,  // unite your actual rectangle into lParam (RECT*)
  TWM_MEASUREFLOW = kPrivateMessageBase + 10,  // add your flow extent; lParam TLayoutRecord*
  TWM_MODALDISABLE = kPrivateMessageBase + 11,  // to the thread's other top-level windows
  TWM_MODALENABLE = kPrivateMessageBase + 12,  // wParam level
  TWM_REACTIVATE = kPrivateMessageBase + 13,  // SetActiveWindow on yourself
  TWM_ENDMODAL = kPrivateMessageBase + 14,  // wParam result code
  TWM_FOCUSNEXT = kPrivateMessageBase + 15,  // posted: wParam focused window, lParam group
  TWM_FOCUSPREV = kPrivateMessageBase + 16,  // posted: same, backward
  TWM_FOCUSSEARCH = kPrivateMessageBase + 17,  // a focus search step; lParam TFocusSearch*
  TWM_ADDCHORD = kPrivateMessageBase + 18,  // wParam identifier, lParam chord (0 removes)
  TWM_CHORDFIRED = kPrivateMessageBase + 19,  // wParam identifier; answer 0 when handled
  TWM_SETALIGN = kPrivateMessageBase + 20,  // wParam alignment flags
  TWM_GROUPSPACING = kPrivateMessageBase + 21,  // lParam TGroupSpacing*
  TWM_FONTCHANGED = kPrivateMessageBase + 22,  // wParam font handle: adopt the parent's new font
};

// Alignment flags of a window (how its parent places it).
enum : uint32_t {
  alHorzMask = 0x000000FF,     // span flags of the horizontal axis
  alVertMask = 0x0000FF00,     // span flags of the vertical axis
  alTop = 0x00010000,
  alBottom = 0x00020000,
  alLeft = 0x00040000,
  alRight = 0x00080000,
  alFill = 0x00100000,
  alClip = 0x00200000,
  alConsumeWidth = 0x00400000,
  alConsumeHeight = 0x00800000,
  alFlowVertFar = 0x01000000,
  alFlowVertNear = 0x02000000,
  alFlowHorzFar = 0x04000000,
  alFlowHorzNear = 0x08000000,
  alLinedUp = 0x80000000,      // a group's members line up horizontally
  alDockSides = 0x000F0000,
  alFlowMask = 0x0F000000,
  alAlignedPass = 0x00C01313,  // the aligned-placement pass
};

// Resize anchor bit: an axis of size <= 0 gets no frame added.
const uint32_t anchorNoFrameOnEmpty = 0x10000;

// Modes of FrameInsets and AdjustRectByFrame.
enum : uint32_t {
  frameShrink = 1,       // window -> content (otherwise content -> window)
  frameNonClient = 2,    // include non-client areas
  frameSkipOwn = 4,      // leave out the window's own non-client area
};

// Layout record, passed by address with TWM_LAYOUT and TWM_MEASUREFLOW.
struct TLayoutRecord {
  TRect area;
  uint32_t passFlags;
  int32_t flowExtent;  // during the passes: the flow cursor once set
  uint32_t flowAlign;
  uint32_t state;      // layoutNoFlowYet, layoutFlowDiffers, layoutCursorSet
};
enum : uint32_t {
  layoutNoFlowYet = 1,
  layoutFlowDiffers = 2,
  layoutCursorSet = 4,
};

// Size limits; 0 as a maximum means none.
struct TSizeLimits {
  int32_t minWidth, maxWidth, minHeight, maxHeight;
};

// Spacing record of TWM_GROUPSPACING.
struct TGroupSpacing {
  uint8_t first;
  int32_t x;
  int32_t y;
};

// Focus search record of TWM_FOCUSSEARCH (window handles as pointers).
struct TFocusSearch {
  uint8_t armed;
  uint8_t backward;
  void* current;
  void* found;
  int32_t group;
};

// Edge placement that puts the edges around the whole window.
const uint32_t edgesAround = alFill;
// Most entries an edge list of a window holds.
const int32_t maxWindowEdges = 16;

// --- Portable rules --------------------------------------------------------
// The dock passes of a layout order mode (0, 1, 2); answers their count (1 or 2).
int32_t LayoutDockPasses(int32_t mode, uint32_t passes[2]);
// Whether a window with alignment flags takes part in a pass.
bool LayoutTakesPart(uint32_t passFlags, uint32_t align);
// One window's contribution to the flow measurement of a layout.
void LayoutMeasureFlow(TLayoutRecord& rec, uint32_t align, int32_t extent);
// Places r (the desired rectangle) by the alignment flags, gaps and flow
// extent of its window; shrinks the record's area by what it consumes.
void LayoutPlace(TRect& r, TLayoutRecord& rec, uint32_t align, int32_t gapX, int32_t gapY,
                 int32_t extent);
// r resized to its size clamped by the limits (unsigned comparisons) around the anchor.
void ClampToLimits(TRect& r, const TSizeLimits& limits, uint32_t anchor);
// Insets of the edges (by their placement) and the border on its sides.
TRect EdgeAndBorderInsets(const TEdgeList* edges, uint32_t placement, int32_t borderWidth,
                          uint32_t borderSides);
// A rectangle grown (or, with frameShrink, shrunk) by insets; with anchor bit
// anchorNoFrameOnEmpty an axis of size <= 0 is left alone.
void ApplyFrame(TRect& r, const TRect& insets, uint32_t mode, uint32_t anchor);
// One window's step of the focus search.
void FocusSearchVisit(TFocusSearch& rec, void* window);
// The built-in edge sets 1-5; null for any other n.
const TEdgeList* EdgeSet(int32_t n);

#ifdef _WIN32
class TWnd;

// Reflection record: the message carried by TWM_REFLECT.
struct TReflectRecord {
  UINT code;
  WPARAM wParam;
  LPARAM lParam;
  HWND target;
  HWND source;
  int32_t passOn;  // -1 true, 0 false (written as 32 bits by the target)
  HWND parent;
  HWND topLevel;
  uint8_t ownChordMatched;
};

// What a handler did with a message, a command or a key: handled it (the
// default procedure, the next chord or the next handler are skipped), or
// passed it on to them.
enum class TRoute : uint8_t { handled, passOn };

// The message a handler works on (possibly unwrapped from TWM_REFLECT).
struct TWndMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Events: called with the sender first; an empty one is skipped.
template <class Signature>
using TEvent = std::function<Signature>;

typedef TEvent<TRoute(TWnd*, uint32_t, uint32_t)> TKeyEvent;  // sender, key, key data
typedef TEvent<void(TWnd*)> TNotifyEvent;
typedef TEvent<void(TWnd*, HDC, const RECT&, const RECT&)> TPaintEvent;  // dc, update, content
typedef TEvent<void(TWnd*, const TWndMessage&)> TMessageEvent;

// Guards code that calls out (events, nested messages) against the object
// being freed meanwhile: Gone() is true once the object's destructor ran.
class TWndGuard {
 public:
  explicit TWndGuard(TWnd* wnd);
  ~TWndGuard();
  TWndGuard(const TWndGuard&) = delete;
  TWndGuard& operator=(const TWndGuard&) = delete;
  bool Gone() const { return gone_; }

 private:
  friend class TWnd;
  TWnd* wnd_;
  TWndGuard* prev_;
  bool gone_ = false;
};

// The root of the window classes. Construction is two-step: `new` makes the
// object (fields at their defaults), Create or CreateStyled makes the window,
// so that the overridables of the most derived class take part (WndNew does
// both).
// `delete` frees the object and, unless Win32 already did, its window.
//
// Who owns a window: a child window made in a toolkit window (or moved into
// one with SetParentWindow) is owned by its parent's object, which frees it
// when it is freed itself (its own window first, so the children's windows
// go with it at once). A window wrapped in a shell is owned with the shell
// by the shell's parent. A child deleted earlier leaves its parent first; one
// whose window Win32 destroyed stays a valid object until its parent goes.
// So a child object is made with `new` (never on the stack or as a member)
// and is deleted by hand only when it must go before its parent. A top-level
// window (a TWnd_Main) belongs to whoever made it: ShowIconMessage deletes
// its message box, and the wizard's windows live until the program ends.
class TWnd {
 public:
  TWnd();
  virtual ~TWnd();
  TWnd(const TWnd&) = delete;
  TWnd& operator=(const TWnd&) = delete;

  // Makes the window (parent 0: top-level without owner; for a top-level
  // window the parent becomes the owner). The object is bound to the window
  // by its first message, so the overridables below see its creation.
  void Create(const std::string& caption, HWND parent);
  // Stores both styles, then Create.
  void CreateStyled(const std::string& caption, HWND parent, uint32_t style, uint32_t exStyle);

  HWND Handle() const { return hwnd; }

  // --- Overridable: the class and its creation ------------------------------
  // Fills in the class; answers whether it is the toolkit's own class to
  // register (false: a class of the system's, bound once made).
  virtual bool PrepareClass(WNDCLASSEXW& wc);
  virtual void GetClassName(std::string& out);
  virtual void AdjustDefaultProc(WNDPROC& proc);
  virtual void GetControlId(int32_t& id);
  virtual void GetStyles(uint32_t& style, uint32_t& exStyle);
  virtual bool InitiallyVisible();
  // Once the window is made, and when Win32 destroys it.
  virtual void Initialize();
  virtual void Destroyed();

  // --- Overridable: reactions to changes of the window ----------------------
  virtual void ClientAreaChanged();
  virtual void Resized();
  virtual void EnabledChanged();
  virtual void VisibilityChanged();
  virtual void ParentChanged(HWND oldParent);
  virtual void FontChanged();
  virtual void DisplayChanged();
  virtual void PaletteQuery();
  virtual void Activated(uint32_t state, HWND other);
  virtual void Timer();
  // Hover: a mouse move at client coordinates, the entry and the exit.
  virtual void TrackMouse(int32_t x, int32_t y);
  virtual void MouseEnter();
  virtual void MouseLeave();

  // --- Overridable: painting -------------------------------------------------
  virtual TRoute Paint();
  virtual TRoute EraseBackground(HDC dc);
  virtual void PaintContent(HDC dc, const RECT& update, const RECT& content);
  virtual bool PaintsItself();

  // --- Overridable: layout ---------------------------------------------------
  virtual void FitToContent(RECT& r);
  virtual bool WantsFitToContent(uint32_t align);
  virtual void GetSizeLimits(TSizeLimits& out);
  virtual bool ConstrainBounds(RECT& r);
  virtual void LayoutChildren();
  virtual void RequestParentLayout();

  // --- Overridable: commands, keys, texts and messages -----------------------
  virtual TRoute Command(uint32_t code, uint32_t id, HWND control);
  virtual TRoute KeyCommand(uint32_t id);
  // Whether the window may close with this result code.
  virtual bool CanClose(int32_t resultCode);
  virtual void SetText(const std::string& text);
  // The class's handler of one message (after pre-processing and reflection).
  virtual LRESULT HandleMessage(TWndMessage& m, TRoute& route);

  // --- Messaging -------------------------------------------------------------
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendToParent(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendToTopLevel(UINT msg, WPARAM wParam, LPARAM lParam);
  void BroadcastToChildren(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);
  void Close();
  // The route of one message (called by the window procedure).
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

  // --- State -----------------------------------------------------------------
  void Show(bool on);
  void SetEnabled(bool on);
  void TakeFocus();
  void SetTabStop(bool on);
  void SetGroup(int32_t id);
  void SetParentWindow(HWND handle);
  void SetTransparent(bool on);
  // The window's text as UTF-8. A text the program gave that is not UTF-8
  // (Windows-1252 of a script or log no reader has decoded yet) is shown as
  // Windows-1252 and comes back as it went in, edited too where every
  // character of the edit has a byte there: a caller of that kind finds its
  // own form again.
  void GetText(std::string& out);
  void StartTimer(uint32_t milliseconds);
  void StopTimer();

  // --- Layout (size and position act on the outermost shell) ---------------
  void SetBounds(const RECT& r);
  void SetBoundsXYWH(int32_t x, int32_t y, int32_t w, int32_t h);
  void SetSize(int32_t w, int32_t h);
  void SetWidth(int32_t w);
  void SetHeight(int32_t h);
  void SetClientSize(int32_t w, int32_t h);  // on the window itself
  void FitSize(int32_t w, int32_t h);
  void SetSizeLimits(int32_t minWidth, int32_t maxWidth, int32_t minHeight, int32_t maxHeight);
  void SetMinHeight(int32_t h);
  // Padding: on the window itself (the area its children are laid out in).
  void SetPadding(const RECT& r);
  void SetPaddingLTRB(int32_t l, int32_t t, int32_t r, int32_t b);
  void SetPaddingAll(int32_t n);
  void SetPaddingKeepContent(int32_t l, int32_t t, int32_t r, int32_t b);
  // Alignment and gaps concern the parent's layout: set on the outermost shell.
  void SetAlign(uint32_t flags);
  void SetGaps(int32_t x, int32_t y);
  void SetLayoutOrder(int32_t mode);
  // A window built out of sight: while held, the layouts of the window and
  // of every child made in it wait (each child added would otherwise lay its
  // parent out again); ReleaseLayout then lays each window of the tree out
  // once, parents before their children. A window never shown needs none.
  void HoldLayout();
  void ReleaseLayout();
  void ChildExtent(RECT& out);
  void ChildExtentSize(RECT& out);
  TWnd* Wrap(uint32_t exStyle);
  TWnd* WrapPadded(uint32_t exStyle, int32_t l, int32_t t, int32_t r, int32_t b);
  TWnd* WrapPaddedKeepContent(uint32_t exStyle, int32_t l, int32_t t, int32_t r, int32_t b);
  TWnd* Outermost();
  TWnd* OuterOrSelf();
  TWnd* Innermost();
  // The object that owns this one (its parent's), or null; the children it owns.
  TWnd* OwnerObject() const { return ownerObject_; }
  const std::vector<TWnd*>& OwnedChildren() const { return ownedChildren_; }
  void FrameInsets(uint32_t mode, RECT& out);
  void AdjustRectByFrame(RECT& r, uint32_t mode);
  RECT NonClientInsets();

  // --- Appearance (each invalidates when the value changes) -----------------
  void SetBackgroundColour(COLORREF colour);
  void SetBorderColour(COLORREF colour);
  void SetBorderSides(uint32_t mask);
  void SetBorderWidth(int32_t width);
  void SetEdges(const TEdgeList* list);
  void SetEdgePlacement(uint32_t flags);
  void GetFrameInsets(RECT& out);
  void Invalidate();
  void Refresh();
  // The background step of painting (OnPaintBackground, or the colour fill).
  void PaintBackground(HDC dc, const RECT& clip, const RECT& content);

  // --- Keyboard and focus ----------------------------------------------------
  // Runs a chord table on the key state: each bound identifier through
  // KeyCommand until one is handled.
  TRoute RunChordTable(int32_t table);
  // Binds (or with a null chord removes) an identifier in table 0 or 1.
  bool SetChord(int32_t table, uint32_t id, const uint32_t* chord);
  // One focus move among the visible, enabled descendants (top-level windows).
  void FocusStep(HWND current, int32_t group, bool backward);

  // --- State (public like a record; change it through the operations) --------
  // Window binding.
  HWND hwnd = nullptr;
  HWND parentHwnd = nullptr;
  HWND topLevelHwnd = nullptr;  // nearest ancestor without WS_CHILD; 0 when top-level
  WNDPROC defaultProc = nullptr;
  TWnd* shellLink = nullptr;    // the shell wrapping this window
  TWnd* wrappedLink = nullptr;  // for a shell: the window it wraps
  // Creation parameters.
  std::string caption;
  std::string className;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int32_t controlId = 0;
  // State flags.
  bool active = false;
  bool windowDestroyed = false;
  bool enabled = false;
  bool focused = false;
  bool hasMenu = false;
  bool inLayout = false;
  bool ownChordMatched = false;
  bool tabStop = false;
  bool mouseInside = false;
  bool visible = false;
  bool dialogKeys = false;
  bool followsParentFont = false;
  bool erasePending = false;
  // Geometry.
  RECT clientRect = {0, 0, 0, 0};
  RECT innerRect = {0, 0, 0, 0};
  RECT padding = {0, 0, 0, 0};
  TSizeLimits limits = {0, 0, 0, 0};
  RECT actualRect = {0, 0, 0, 0};
  int32_t width = 0;
  int32_t height = 0;
  RECT desiredRect = {0, 0, 0, 0};
  int32_t desiredWidth = 0;
  int32_t desiredHeight = 0;
  uint32_t anchor = 0;
  uint32_t align = 0;
  int32_t gapX = 0;
  int32_t gapY = 0;
  int32_t flowExtent = 0;
  int32_t layoutOrder = 0;
  // Appearance and keyboard.
  COLORREF bgColour = 0;
  int32_t borderWidth = 0;
  uint32_t borderSides = 15;
  COLORREF borderColour = 0;
  int32_t edgeCount = 0;
  TEdgeEntry edgeEntries[maxWindowEdges] = {};
  uint32_t edgePlacement = edgesAround;
  TTxt_Font* font = nullptr;
  TEXTMETRICW textMetrics = {};
  uint32_t* chords[2] = {nullptr, nullptr};  // table 0 commands, table 1 own keys
  int32_t groupId = 0;
  // Results.
  int32_t resultCode = 0;
  LRESULT lastHitTest = 0;

  // --- Events ----------------------------------------------------------------
  // Handled keys and characters go no further (no chord table, no control).
  TKeyEvent OnChar;
  TEvent<TRoute(TWnd*, uint32_t)> OnKeyCommand;            // command identifier
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TEvent<TRoute(TWnd*, uint32_t, uint32_t)> OnSetCursor;   // hit test, mouse message
  TEvent<void(TWnd*, bool)> OnShowWindow;
  TEvent<void(TWnd*, uint32_t)> OnActivate;
  TNotifyEvent OnCreated;
  TNotifyEvent OnDestroying;
  TEvent<LRESULT(TWnd*, int32_t, LRESULT, int32_t)> OnHitTest;  // x, default answer, y
  TEvent<void(TWnd*, HWND)> OnFocusLost;                   // window gaining the focus
  TEvent<void(TWnd*, int32_t, int32_t, uint32_t, int32_t)> OnMouseDown;  // x, y, keys, button
  TEvent<void(TWnd*, int32_t, int32_t, uint32_t)> OnMouseMove;           // x, y, keys
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMessageEvent OnMove;
  TPaintEvent OnPaint;
  TPaintEvent OnPaintBackground;
  TNotifyEvent OnPaletteQuery;
  TEvent<void(TWnd*, HWND)> OnFocusGained;                 // window losing the focus
  TMessageEvent OnSize;

 protected:
  // Steps shared by several operations.
  void RefreshParent();
  void UpdateClientArea();
  void ApplyFont();
  void MoveFocusOn();
  void WindowPosChanged(const WINDOWPOS& wp);
  void AnswerLayout(TLayoutRecord& rec);
  void SetBoundsOwn(const RECT& r);
  void SetSizeOwn(int32_t w, int32_t h);

 private:
  friend class TWndGuard;
  void PreProcess(UINT msg, WPARAM wParam, LPARAM lParam);
  bool Reflect(UINT msg, WPARAM wParam, LPARAM lParam, TReflectRecord& rec);
  void FontLinkChanged();
  void MouseLeft();
  void CollectHeldTree(std::vector<HWND>& tree);
  // Ownership: moves the object to the owner's list (null: none).
  void SetOwnerObject(TWnd* owner);
  // Frees the owned children's objects (their windows too, unless gone).
  void FreeOwnedChildren();

  TWndGuard* guards_ = nullptr;
  TWnd* ownerObject_ = nullptr;           // the parent object that owns this one
  std::vector<TWnd*> ownedChildren_;      // the child objects this one owns
  bool layoutRunning_ = false;   // LayoutChildren is on the stack
  bool layoutAgain_ = false;     // a layout was asked for meanwhile
  bool layoutHeld_ = false;      // layouts wait for ReleaseLayout
  bool lostFocusByDisable_ = false;
  bool shellFreesItself_ = false;
  bool legacyText_ = false;  // the last text given was Windows-1252, not UTF-8
};

// A device context of a window for one operation, with the window's font
// selected; released (font restored) when it goes out of scope. No window
// keeps a context of its own.
class TWndDC {
 public:
  explicit TWndDC(const TWnd& w);
  ~TWndDC();
  TWndDC(const TWndDC&) = delete;
  TWndDC& operator=(const TWndDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
};

// A child window: the next control identifier, the child style.
class TWnd_Child : public TWnd {
 public:
  void GetControlId(int32_t& id) override;
  void GetStyles(uint32_t& style, uint32_t& exStyle) override;
};

// The extra child window that gives a wrapped window padding, border and edges.
class TWnd_Shell : public TWnd_Child {
 public:
  void FitToContent(RECT& r) override;
  bool WantsFitToContent(uint32_t align) override;
  void GetSizeLimits(TSizeLimits& out) override;
};

// Makes an object and its window: WndNew<TWnd_Child>("caption", parent).
template <class T, class... A>
T* WndNew(A&&... args) {
  T* w = new T();
  w->Create(std::forward<A>(args)...);
  return w;
}

// Style of every child window: WS_CHILD + WS_CLIPSIBLINGS + WS_CLIPCHILDREN.
const uint32_t childWindowStyle = 0x46000000;
// The next control identifier (119 for the first child window of the process).
int32_t NextControlId();
// The process-wide key state.
TKeyState* WndKeyState();
// Skips the translation of the next key message dispatched by the pumps.
extern bool g_suppressNextTranslation;

// Flags of BroadcastToWindows.
enum : uint32_t {
  bcPost = 1,          // post instead of send
  bcVisibleOnly = 2,   // skip windows that are not visible
  bcEnabledOnly = 4,   // skip windows that are not enabled
  bcThreadWindows = 8, // the calling thread's top-level windows, not the descendants
};
// What BroadcastToWindows sends, to which windows: the message and the flags,
// then the parts a broadcast needs set by name.
struct TBroadcastArgs {
  TBroadcastArgs(UINT message, uint32_t bcFlags) : msg(message), flags(bcFlags) {}
  UINT msg;
  uint32_t flags;             // bcPost ...
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  HWND start = nullptr;       // whose descendants get it (not with bcThreadWindows)
  HWND excluded = nullptr;    // a window that gets nothing
};
void BroadcastToWindows(const TBroadcastArgs& args);
// Dispatches messages while flag is set (and until WM_QUIT, which is posted
// again for the loop outside).
void PumpMessages(const bool& flag);
// Dispatches one waiting message; answers whether there was one.
bool PumpOneMessage();
// The object of a toolkit window, or null.
TWnd* WndFromHandle(HWND h);
// How many toolkit window objects live (made and not yet freed).
int32_t WndObjectCount();
#endif
