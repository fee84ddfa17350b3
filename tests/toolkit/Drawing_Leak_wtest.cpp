// The drawing layer in a loop leaves no GDI objects behind: fonts made and
// changed, text drawn, bitmaps loaded with masks and freed, gradients, borders
// and edges drawn.
#include <gtest/gtest.h>

#include "BmpBytes.h"
#include "DCTxtOut.h"
#include "DcBmpUt.h"
#include "DibCanvas.h"
#include "Dcout.h"

namespace {

// Live GDI objects of the process: from the system when it counts them,
// otherwise by asking every handle value for its type.
DWORD LiveGdiObjects() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return n;
  for (uintptr_t h = 1; h < 0x10000; ++h)
    if (GetObjectType((HGDIOBJ)h)) n++;
  return n;
}

void DrawOnce(HDC dc, int i, const std::vector<uint8_t>& bmp) {
  TTxt_Font font(nullptr);
  font.BeginUpdate();
  font.SetFaceName(i % 2 ? "Tahoma" : "MS Sans Serif");
  font.SetPointSize(8 + i % 5);
  font.SetStyle(i % 16);
  font.EndUpdate();
  HGDIOBJ old = SelectObject(dc, font.Handle());
  // The font changes while it is selected, as a window's cached DC sees it.
  font.SetPointSize(20);
  RECT r = MakeRect(0, 0, 120, 60);
  RenderText("Leak check\tline\rsecond line", -1, -150, &r, nullptr,
             tfDraw | tfCentre | tfVCentre | tfGrowWidth, dc);
  SelectObject(dc, old);
  TBmp_Masked m;
  BmpInitMasked(m);
  BmpLoadFromMemoryMasked(bmp.data(), (int32_t)bmp.size(), m, bmpUsePalette, 0x80000000);
  BmpSetSize(m.image, 20 + i % 3, 10, false);
  TransparentBlit(dc, m, &r, r, 0, 0);
  BmpFreeMasked(m);
  // More colours than the caches hold.
  COLORREF c = (COLORREF)(i * 0x050301);
  GradientFill(dc, r, c, ~c & 0xFFFFFF, 16, i % 2 == 0);
  const TEdgeEntry e[] = {{1, c, c + 1, 0}, {2, c + 2, c + 3, 0}};
  const TEdgeList list = {2, e};
  RECT box = r;
  DrawEdges(dc, box, &list);
  DrawBorder(dc, box, 2, 15, c + 4);
}

TEST(DrawingLeakTest, NothingLeftBehind) {
  TBmpSpec s;
  s.bitCount = 8;
  s.width = 16;
  s.height = 12;
  s.table = {0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF};
  s.pixel = [](int x, int y) { return (uint32_t)((x + y) % 4); };
  const std::vector<uint8_t> bmp = MakeBmp(s);
  TDibCanvas canvas(120, 60);
  for (int i = 0; i < 20; i++) DrawOnce(canvas.dc(), i, bmp);
  const DWORD before = LiveGdiObjects();
  for (int i = 0; i < 500; i++) DrawOnce(canvas.dc(), i, bmp);
  EXPECT_EQ(LiveGdiObjects(), before);
  ColourCachesFree();
  EXPECT_EQ(LiveGdiObjects(), before - 16);  // eight pens and eight brushes
}

}  // namespace
