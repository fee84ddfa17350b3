// Bitmaps in memory device contexts.
#include "DcBmpUt.h"

#include <cstring>

bool BmpParseImage(const void*, int32_t, TBmpImageInfo& info) {
  std::memset(&info, 0, sizeof info);
  return false;
}

uint32_t BmpColourCount(uint16_t bitCount, uint32_t clrUsed) {
  if (clrUsed) return clrUsed;
  return bitCount <= 8 ? 1u << bitCount : 0;
}

#ifdef _WIN32
void BmpInitMasked(TBmp_Masked& m) {
  std::memset(&m, 0, sizeof m);
  m.transparent = clrNone;
}
bool BitmapSize(HBITMAP, int32_t& w, int32_t& h) { w = h = 0; return false; }
void BmpCreate(HDC, TBmp_DC& r, int32_t, int32_t, bool) { std::memset(&r, 0, sizeof r); }
void BmpSetSize(TBmp_DC&, int32_t, int32_t, bool) {}
void BmpFree(TBmp_DC& r) { std::memset(&r, 0, sizeof r); }
void BmpFreeMasked(TBmp_Masked& m) { BmpFree(m.image); BmpFree(m.mask); }
bool BmpFromHandle(HBITMAP, TBmp_DC&) { return false; }
bool BmpLoadResource(HINSTANCE, const char*, TBmp_DC&) { return false; }
bool BmpLoadResourceMasked(HINSTANCE, const char*, TBmp_Masked&, uint32_t) { return false; }
uint32_t BmpLoadFromMemory(const void*, int32_t, TBmp_DC&, uint32_t) { return 0; }
uint32_t BmpLoadFromMemoryMasked(const void*, int32_t, TBmp_Masked&, uint32_t, uint32_t) { return 0; }
void BmpMakeMask(TBmp_Masked&, uint32_t) {}
bool MakePalette(const BITMAPINFOHEADER*, HPALETTE&, uint32_t) { return false; }
void RealizePaletteIn(HDC, HPALETTE, bool) {}
#endif
