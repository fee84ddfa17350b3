// The drawing layer on one window: gradients, borders and 3D edges, bitmaps
// from BMP bytes with and without a transparent colour, and text blocks of the
// engine. Run it to look at them; with --ready <file> it writes that file once
// it has painted and closes when <file>.quit appears (for screenshots).
#include <windows.h>

#include <string>
#include <vector>

#include "BmpBytes.h"
#include "DCTxtOut.h"
#include "DcBmpUt.h"
#include "Dcout.h"

namespace {

// WinMain picks a gallery from the command line; without a gallery switch it builds the fonts and
// pictures on its own stack, publishes them through g_fonts and g_images, and runs the message
// loop. WM_PAINT goes to Paint, which fills the background and calls the four section painters at
// fixed heights. When a ready path was given, the first finished paint posts WM_APP, whose handler
// writes the file and starts the timer that polls for the quit file. The painters read both global
// pointers unchecked, so these must be set before the window is shown.
const COLORREF kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000, kSilver = 0xC0C0C0;
// A COLORREF keeps blue in its high byte and red in its low one: this is red EC, green E4, blue
// D8.
const COLORREF kFace = 0xD8E4EC;  // the window background

std::string g_ready;
// Set once WM_APP has been posted, so later repaints don't write the ready file again.
bool g_announced = false;

// The five edge sets of the toolkit: sunken, raised, etched, ridge, sunken field.
const TEdgeEntry kSunken[] = {{1, kGrey, kWhite, 0}};
const TEdgeEntry kRaised[] = {{1, kWhite, kGrey, 0}};
const TEdgeEntry kEtched[] = {{1, kGrey, kWhite, 0}, {1, kWhite, kGrey, 0}};
const TEdgeEntry kRidge[] = {{1, kWhite, kGrey, 0}, {1, kGrey, kWhite, 0}};
const TEdgeEntry kField[] = {{1, kGrey, kWhite, 0}, {1, kBlack, kSilver, 0}};
// Each count must match the length of its array, because the array is passed as a bare pointer.
// The order must match kEdgeNames, which PaintEdges reads with the same index; the text frames use
// index 4.
const TEdgeList kEdgeSets[5] = {{1, kSunken}, {1, kRaised}, {2, kEtched}, {2, kRidge}, {2, kField}};
const char* const kEdgeNames[5] = {"1 sunken", "2 raised", "3 etched", "4 ridge", "5 field"};

struct TFonts {
  TTxt_Font normal, bold, heading, big, turned;
  TFonts() : normal(nullptr), bold(nullptr), heading(nullptr), big(nullptr), turned(nullptr) {
    normal.SetFaceName("Tahoma");
    normal.SetPointSize(8);
    bold.SetFaceName("Tahoma");
    bold.SetPointSize(8);
    bold.SetStyle(fsBold);
    heading.SetFaceName("Tahoma");
    heading.SetPointSize(11);
    heading.SetStyle(fsBold);
    heading.SetColour(0x804000);
    big.SetFaceName("Tahoma");
    big.SetPointSize(16);
    big.SetStyle(fsBold | fsItalic);
    big.SetColour(0xFFFFFF);
    // Starting from the normal font's description leaves only the angle different. The angle is in
    // tenths of a degree, so 900 is a quarter turn and the text runs upwards.
    LOGFONTW lf = normal.LogFont();
    lf.lfEscapement = lf.lfOrientation = 900;
    HFONT h = CreateFontIndirectW(&lf);
    // The handle is deleted on the next line, so this relies on SetFromHandle not holding on to
    // it.
    turned.SetFromHandle(h);
    DeleteObject(h);
  }
};

TFonts* g_fonts = nullptr;

// Owns the five bitmaps: the constructor initialises each one before loading into it, and the
// destructor frees them all when WinMain returns.
struct TImages {
  TBmp_Masked plain[4], masked;
  TImages() {
    for (auto& m : plain) BmpInitMasked(m);
    BmpInitMasked(masked);
    const int depths[4] = {1, 4, 8, 24};
    for (int i = 0; i < 4; i++) {
      // Odd indexes are stored top-down, so 1 and 8 bits are bottom-up while 4 and 24 bits are
      // top-down. The captions in PaintBitmaps depend on this.
      std::vector<uint8_t> b = Picture(depths[i], i % 2 == 1);
      BmpLoadFromMemory(b.data(), (int32_t)b.size(), plain[i].image, bmpUsePalette);
    }
    // A ring on magenta; magenta is the transparent colour.
    TBmpSpec s;
    s.bitCount = 24;
    s.width = 64;
    s.height = 64;
    s.pixel = [](int x, int y) -> uint32_t {
      int dx = x - 32, dy = y - 32, d = dx * dx + dy * dy;
      // Squared distances avoid a root: the ring lies between radius 12 and 30 around (32, 32).
      // The centre has d = 0 and is magenta; (52, 32) has d = 400 and belongs to the ring.
      if (d < 12 * 12 || d > 30 * 30) return 0xFF00FF;
      // Adds 2x to the highest of the three colour bytes. At x = 62, the ring's right end, that is
      // 0x20 + 0x7C = 0x9C, so nothing carries over. The low byte stays C0, so no ring pixel can
      // equal the transparent colour.
      return (uint32_t)(0x2060C0 + (x * 2 << 16));
    };
    std::vector<uint8_t> b = MakeBmp(s);
    BmpLoadFromMemoryMasked(b.data(), (int32_t)b.size(), masked, 0, 0xFF00FF);
  }
  ~TImages() {
    for (auto& m : plain) BmpFreeMasked(m);
    BmpFreeMasked(masked);
  }
  // 64 x 48 test picture: colour bars above, a diagonal and a frame.
  static std::vector<uint8_t> Picture(int bitCount, bool topDown) {
    TBmpSpec s;
    s.bitCount = bitCount;
    s.width = 64;
    // A negative height is how a BMP header marks rows stored from the top down.
    s.height = topDown ? -48 : 48;
    // Static, so the lambda below can use it without a capture.
    static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                     0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    // Up to 8 bits the pixels are indexes into this table; at 1 bit it holds just black and white,
    // otherwise the eight bars.
    if (bitCount <= 8) {
      size_t n = bitCount == 1 ? 2 : 8;
      for (size_t i = 0; i < n; i++) s.table.push_back(bitCount == 1 ? (i ? 0xFFFFFF : 0) : bars[i]);
    }
    s.pixel = [bitCount](int x, int y) -> uint32_t {
      // The frame plus a diagonal from (8, 0) to (55, 47), which makes a flipped or shifted
      // picture easy to spot.
      bool line = x == 0 || y == 0 || x == 63 || y == 47 || x == y + 8;
      // One bit has no room for bars, so it shows 8-pixel squares: (20, 10) gives (2 + 1) % 2 = 1,
      // white.
      if (bitCount == 1) return line ? 0 : ((x / 8 + y / 8) % 2);
      // Lines take index 7, black. The lower half shifts the bars by four: x = 20 is bar 2 above
      // and bar 6 below.
      uint32_t index = line ? 7 : (uint32_t)(y < 24 ? x / 8 : (x / 8 + 4) % 8);
      // At 24 bits the lower half is a colour ramp instead. Its largest values, 63 * 4 = 252 and
      // 47 * 5 = 235, each still fit in one byte.
      return bitCount <= 8 ? index : (y >= 24 && !line ? (uint32_t)((x * 4) << 8 | (y * 5)) : bars[index]);
    };
    return MakeBmp(s);
  }
};

TImages* g_images = nullptr;

// Takes the rectangle by value, as its address goes to RenderText and the caller's copy must not
// change. The previous font is selected back so that the gallery's font isn't left in the DC.
void Text(HDC dc, TTxt_Font& font, const std::string& s, RECT r, uint32_t format,
          int32_t spacing = 0) {
  HGDIOBJ old = SelectObject(dc, font.Handle());
  SetTextColor(dc, font.Colour());
  RenderText(s, -1, spacing, &r, nullptr, format | tfDraw | tfNoLineBack, dc);
  SelectObject(dc, old);
}

void Heading(HDC dc, const char* s, int y) {
  Text(dc, g_fonts->heading, s, MakeRect(12, y, 600, y + 20), 0);
}

void Caption(HDC dc, const std::string& s, int x, int y, int w) {
  Text(dc, g_fonts->normal, s, MakeRect(x, y, x + w, y + 16), tfCentre);
}

void PaintGradients(HDC dc, int y) {
  Heading(dc, "Gradients", y);
  y += 24;
  struct {
    COLORREF from, to;
    int steps;
    bool horizontal;
    const char* caption;
  } g[5] = {{0x602000, 0xFFE0A0, gradientSteps, false, "128 steps, top to bottom"},
            {0x0000C0, 0x00E0FF, gradientSteps, true, "128 steps, left to right"},
            {0x000000, 0xFF0000, 4, false, "4 steps: 0, 3F, 7F, FF"},
            {0xFFFFFF, 0x008000, 8, true, "8 steps"},
            {0x804080, 0x804080, 16, true, "equal colours"}};
  for (int i = 0; i < 5; i++) {
    // Boxes 186 wide every 198 pixels: the fifth runs from 804 to 990, just inside the 1000-pixel
    // client area.
    RECT r = MakeRect(12 + i * 198, y, 12 + i * 198 + 186, y + 80);
    GradientFill(dc, r, g[i].from, g[i].to, g[i].steps, g[i].horizontal);
    Caption(dc, g[i].caption, r.left, r.bottom + 2, 186);
  }
}

void PaintEdges(HDC dc, int y) {
  Heading(dc, "Edges and borders", y);
  y += 24;
  // On a silver panel, so that both the white and the grey lines show.
  FillRectColour(dc, MakeRect(8, y - 4, 570, y + 76), kSilver);
  for (int i = 0; i < 5; i++) {
    RECT r = MakeRect(16 + i * 110, y, 16 + i * 110 + 100, y + 56);
    DrawEdges(dc, r, &kEdgeSets[i]);
    Caption(dc, kEdgeNames[i], 16 + i * 110, y + 58, 100);
  }
  struct {
    int width;
    uint32_t sides;
    COLORREF colour;
    const char* caption;
  } b[4] = {{1, 15, 0x000000, "width 1, all sides"},
            {3, 15, 0xC00000, "width 3, all sides"},
            {2, sideTop | sideBottom, 0x0080C0, "width 2, top+bottom"},
            {4, sideLeft, 0x008000, "width 4, left"}};
  for (int i = 0; i < 4; i++) {
    RECT r = MakeRect(580 + i * 106, y, 580 + i * 106 + 96, y + 56);
    DrawBorder(dc, r, b[i].width, b[i].sides, b[i].colour);
    // The fill comes after the border, so DrawBorder has to leave r as the area inside it;
    // otherwise white would cover the lines.
    FillRectColour(dc, r, kWhite);
    Caption(dc, b[i].caption, 576 + i * 106, y + 58, 104);
  }
}

void PaintBitmaps(HDC dc, int y) {
  Heading(dc, "Bitmaps from BMP bytes", y);
  y += 24;
  const char* captions[4] = {"1 bpp, bottom-up", "4 bpp, top-down", "8 bpp, bottom-up",
                             "24 bpp, top-down"};
  for (int i = 0; i < 4; i++) {
    RECT d = MakeRect(32 + i * 120, y, 32 + i * 120 + 64, y + 48);
    TransparentBlit(dc, g_images->plain[i], nullptr, d, 0, 0);
    // Starts 20 pixels left of the picture and is 40 wider, so both share one centre: 12 + 52 = 32
    // + 32.
    Caption(dc, captions[i], 12 + i * 120, y + 50, 104);
  }
  // The masked ring on a striped background, and the same bitmap unmasked.
  RECT stripes = MakeRect(500, y - 4, 740, y + 68);
  for (int x = stripes.left; x < stripes.right; x += 12)
    FillRectColour(dc, MakeRect(x, stripes.top, x + 6, stripes.bottom), 0x40C040);
  TransparentBlit(dc, g_images->masked, nullptr, MakeRect(520, y, 584, y + 64), 0, 0);
  TBmp_Masked noMask = g_images->masked;
  // Only the local copy loses its mask DC; the shared picture keeps it for the next paint.
  noMask.mask.dc = nullptr;
  TransparentBlit(dc, noMask, nullptr, MakeRect(640, y, 704, y + 64), 0, 0);
  Caption(dc, "masked (magenta transparent) / image only", 500, y + 70, 260);
  // A clipped copy: only the part inside the clip rectangle.
  RECT clip = MakeRect(790, y + 10, 830, y + 40);
  // The clip leaves 40 x 30 of the 64 x 48 pixels, cutting 10 from the left and top, 14 from the
  // right and 8 from the bottom.
  TransparentBlit(dc, g_images->plain[3], &clip, MakeRect(780, y, 844, y + 48), 0, 0);
  Caption(dc, "clipped copy", 760, y + 50, 100);
}

// A framed text block: sunken field edges, white inside, then the text.
void TextBlock(HDC dc, RECT r, const std::string& caption, TTxt_Font& font,
               const std::string& text, uint32_t format, int32_t spacing = 0) {
  // Edges first, then the fill, which relies on r having been shrunk to the inside. The caption
  // below is placed from that same r.
  DrawEdges(dc, r, &kEdgeSets[4]);
  FillRectColour(dc, r, kWhite);
  RECT inner = r;
  InflateSides(inner, -4, sideAll);
  Text(dc, font, text, inner, format, spacing);
  Caption(dc, caption, r.left, r.bottom + 3, RectWidth(r));
}

void PaintTexts(HDC dc, int y) {
  Heading(dc, "Text blocks (own engine)", y);
  y += 24;
  const std::string para =
      "Setup will install the program into the folder shown below. To install into a "
      "different folder, click Browse and choose another one.";
  const int w = 236, h = 100, gap = 10;
  // Cell (3, 1) starts at x = 12 + 3 * 246 = 750 and 126 pixels below the first row; the 26 pixels
  // between rows hold the caption.
  auto box = [&](int col, int row) {
    int x = 12 + col * (w + gap), top = y + row * (h + 26);
    return MakeRect(x, top, x + w, top + h);
  };
  TextBlock(dc, box(0, 0), "wrapped, left", g_fonts->normal, para, 0);
  TextBlock(dc, box(1, 0), "right aligned", g_fonts->normal, para, tfRight);
  TextBlock(dc, box(2, 0), "centred both ways", g_fonts->normal, para, labelDefaultFormat);
  TextBlock(dc, box(3, 0), "tabs (48 px stops)", g_fonts->normal,
            "Name\tSize\tDate\rsetup.exe\t1.2 MB\t2001/01/15\rreadme.txt\t4 KB\t2001/01/16\r"
            "a_very_long_name.dat\t12 KB\t2001/01/17",
            0);
  TextBlock(dc, box(0, 1), "line spacing -150, bottom", g_fonts->bold,
            "First line\rSecond line\rThird line", tfBottom, -150);
  TextBlock(dc, box(1, 1), "broken between characters", g_fonts->normal,
            "C:\\Program Files\\Vendor\\Product\\Subfolder\\AnotherVeryLongFolderName\\file.dat",
            tfBreakWords);
  // A shadowed label on a gradient, as the setup program's title band.
  RECT band = box(2, 1);
  GradientFill(dc, band, 0x800000, 0xFF8040, gradientSteps, true);
  TRect text, shadow;
  // Fills both rectangles from the band and the 2, 2 offset, so it must run before LabelPaintText
  // uses them.
  LabelTextRects(band, 0x202020, 2, 2, text, shadow);
  HDC paint = dc;
  LabelPaintText(paint, g_fonts->big, "Welcome!", labelDefaultFormat, 0, 0x202020, text, shadow);
  Caption(dc, "shadow 2,2 on a gradient", band.left, band.bottom + 3, w);
  RECT turned = box(3, 1);
  DrawEdges(dc, turned, &kEdgeSets[4]);
  FillRectColour(dc, turned, kWhite);
  RECT inner = turned;
  InflateSides(inner, -4, sideAll);
  Text(dc, g_fonts->turned, "Turned 90 degrees\rsecond line", inner, tfCentre);
  Caption(dc, "rotated (escapement 900)", turned.left - 2, turned.bottom + 5, w);
}

void Paint(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  RECT client;
  GetClientRect(wnd, &client);
  // Covers the whole client area, since WM_ERASEBKGND erases nothing.
  FillRectColour(dc, client, kFace);
  PaintGradients(dc, 8);
  PaintEdges(dc, 150);
  PaintBitmaps(dc, 258);
  PaintTexts(dc, 380);
  EndPaint(wnd, &ps);
  // Posted rather than done here, so the file is written from a later message, after EndPaint.
  // Without a ready path neither the file nor the timer comes into being.
  if (!g_announced && !g_ready.empty()) {
    g_announced = true;
    PostMessageA(wnd, WM_APP, 0, 0);
  }
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(wnd);
      return 0;
    // Claims the background is erased, which avoids a flicker before Paint fills it.
    case WM_ERASEBKGND:
      return 1;
    case WM_APP: {
      // Painted: tell the waiting script, then watch for its quit file.
      HANDLE f = CreateFileA(g_ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
      SetTimer(wnd, 1, 100, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (FileExists(g_ready + ".quit")) DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

// The toolkit's window classes (gallery_classes.cpp).
int ClassesGallery(const std::string& ready);
// A wizard page in Japanese ("ja") or Russian ("ru") (gallery_wizard.cpp).
int WizardGallery(const std::string& ready, const std::string& language);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int show) {
  // Arguments: [--classes | --wizard ja|ru] [--ready <file>]
  std::string args = cmdLine ? cmdLine : "";
  const std::string classes = "--classes";
  // Each switch is recognised only at the start of what remains of args, so they must come in the
  // order shown above.
  bool showClasses = args.compare(0, classes.size(), classes) == 0;
  if (showClasses) {
    size_t rest = args.find_first_not_of(' ', classes.size());
    args = rest == std::string::npos ? "" : args.substr(rest);
  }
  // --wizard ja|ru: a wizard page in Japanese or Russian.
  std::string wizardLanguage;
  const std::string wizard = "--wizard ";
  if (args.compare(0, wizard.size(), wizard) == 0) {
    // "--wizard ja --ready x" gives "ja", and args continues at "--ready x". With nothing after
    // the blank the language stays empty and the drawing gallery runs.
    wizardLanguage = args.substr(wizard.size(), 2);
    size_t rest = args.find_first_not_of(' ', wizard.size() + 2);
    args = rest == std::string::npos ? "" : args.substr(rest);
  }
  const std::string key = "--ready ";
  // All the rest of the line is the path, blanks included.
  if (args.compare(0, key.size(), key) == 0) g_ready = args.substr(key.size());
  // Drops the first and last character of a quoted path; the size test keeps size() - 2 from
  // wrapping round.
  if (g_ready.size() >= 2 && g_ready.front() == '"') g_ready = g_ready.substr(1, g_ready.size() - 2);
  if (showClasses) return ClassesGallery(g_ready);
  if (!wizardLanguage.empty()) return WizardGallery(g_ready, wizardLanguage);

  TFonts fonts;
  TImages images;
  g_fonts = &fonts;
  g_images = &images;

  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "QvGallery";
  RegisterClassA(&wc);
  // The size wanted for the client area; AdjustWindowRect grows it by the frame and caption, so
  // the window is created with the resulting width and height.
  RECT r = MakeRect(0, 0, 1000, 740);
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND wnd = CreateWindowExA(0, "QvGallery", "Drawing gallery", WS_OVERLAPPEDWINDOW, 0, 0,
                             RectWidth(r), RectHeight(r), nullptr, nullptr, instance, nullptr);
  // A hidden window gets no WM_PAINT and would never announce itself, so a request to start hidden
  // is overridden.
  ShowWindow(wnd, show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(wnd);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Runs once no more painting can come, and before the fonts and images on this stack are
  // destroyed.
  ColourCachesFree();
  return 0;
}
