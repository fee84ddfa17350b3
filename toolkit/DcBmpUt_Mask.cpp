// Palettes of bitmaps and the monochrome mask of a transparent colour.
#include "DcBmpUt.h"

#ifdef _WIN32
#include <cstring>

#include "Matut.h"

namespace {
// A bottom-up DIB section of the given depth selected into its own DC; 1-bit
// sections get the colour table black, white.
struct TDibSection {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint8_t* bits = nullptr;

  bool Make(int32_t width, int32_t height, uint16_t bitCount) {
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colours[2];
    } bi;
    std::memset(&bi, 0, sizeof bi);
    bi.h.biSize = sizeof bi.h;
    bi.h.biWidth = width;
    bi.h.biHeight = height;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = bitCount;
    bi.h.biCompression = BI_RGB;
    bi.colours[1] = {0xFF, 0xFF, 0xFF, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p,
                              nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    dc = CreateCompatibleDC(nullptr);
    if (bitmap && dc) previous = SelectObject(dc, bitmap);
    return bits && previous;
  }

  ~TDibSection() {
    if (dc && previous) SelectObject(dc, previous);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
};

// The colour of a picked pixel (bit 31 set: x in bits 0-15, y in bits 16-30,
// both signed), clrNone when the pixel lies outside the image.
uint32_t PickedColour(HDC dc, uint32_t colour) {
  int32_t x = (int16_t)(colour & 0xFFFF);
  int32_t y = (int32_t)(colour << 1) >> 17;
  COLORREF c = GetPixel(dc, x, y);
  return c == CLR_INVALID ? clrNone : (uint32_t)c;
}

// Sets the bit of every pixel of the 24-bit rows of a that has the colour.
void MarkColour(const TDibSection& a, const TDibSection& b, int32_t width, int32_t height,
                uint32_t colour) {
  const int32_t rowA = RowBytes(24, width, 4), rowB = RowBytes(1, width, 4);
  const uint8_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* src = a.bits + (size_t)y * rowA;
    uint8_t* dst = b.bits + (size_t)y * rowB;
    std::memset(dst, 0, (size_t)rowB);
    for (int32_t x = 0; x < width; x++, src += 3)
      if (src[0] == blue && src[1] == green && src[2] == red) dst[x >> 3] |= 0x80 >> (x & 7);
  }
}
}  // namespace

void BmpMakeMask(TBmp_Masked& m, uint32_t colour) {
  const int32_t w = m.image.width, h = m.image.height;
  TDibSection a, b;
  if (colour != clrNone && m.image.dc && a.Make(w, h, 24)) {
    BitBlt(a.dc, 0, 0, w, h, m.image.dc, 0, 0, SRCCOPY);
    if (colour & clrPickPixel) colour = PickedColour(a.dc, colour);
  } else {
    colour = clrNone;
  }
  // No colour, or a picked pixel outside the image: no mask.
  if (colour == clrNone || !b.Make(w, h, 1)) {
    BmpFree(m.mask);
    m.transparent = clrNone;
    return;
  }
  BmpSetSize(m.mask, w, h, true);
  if (!m.mask.dc) {
    m.transparent = clrNone;
    return;
  }
  GdiFlush();  // the copy into a must be complete before its bits are read
  MarkColour(a, b, w, h, colour);
  BitBlt(m.mask.dc, 0, 0, w, h, b.dc, 0, 0, SRCCOPY);
  // Blacken the transparent pixels: mask 0 becomes white (kept), 1 black (cleared).
  COLORREF text = SetTextColor(m.image.dc, 0xFFFFFF);
  COLORREF back = SetBkColor(m.image.dc, 0);
  BitBlt(m.image.dc, 0, 0, w, h, m.mask.dc, 0, 0, SRCAND);
  SetTextColor(m.image.dc, text);
  SetBkColor(m.image.dc, back);
  m.transparent = colour;
}

bool MakePalette(const BITMAPINFOHEADER* header, HPALETTE& palette, uint32_t) {
  if (palette) DeleteObject(palette);
  palette = nullptr;
  if (!header) return false;
  uint32_t n = BmpColourCount(header->biBitCount, header->biClrUsed);
  if (n > 256) n = 256;
  if (n == 0) {
    HDC screen = GetDC(nullptr);
    palette = CreateHalftonePalette(screen);
    ReleaseDC(nullptr, screen);
    return palette != nullptr;
  }
  const uint8_t* table = reinterpret_cast<const uint8_t*>(header) + header->biSize;
  if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER))
    table += 12;
  palette = PaletteFromColourTable(reinterpret_cast<const RGBQUAD*>(table), n);
  return palette != nullptr;
}

HPALETTE PaletteFromColourTable(const RGBQUAD* table, uint32_t n) {
  if (n > 256) n = 256;
  // LOGPALETTE with room for 256 entries.
  struct {
    WORD version, count;
    PALETTEENTRY entries[256];
  } lp;
  lp.version = 0x300;
  lp.count = (WORD)n;
  for (uint32_t i = 0; i < n; i++)
    lp.entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
}

void RealizePaletteIn(HDC dc, HPALETTE palette, bool background) {
  if (SelectPalette(dc, palette, background ? TRUE : FALSE)) RealizePalette(dc);
}
#endif
