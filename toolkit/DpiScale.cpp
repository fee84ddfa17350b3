// DpiScale: lengths and bitmaps scaled from 96 DPI to the system DPI.
#include "DpiScale.h"

int32_t DpiScaleBy(int32_t n, int32_t dpi) {
  int64_t scaled = (int64_t)n * dpi;
  int64_t half = dpiDesign / 2;
  return (int32_t)(scaled >= 0 ? (scaled + half) / dpiDesign : -((-scaled + half) / dpiDesign));
}

#ifdef _WIN32
#include <cstring>

#include "DCTxtOut.h"

int32_t Dpi(int32_t n) { return DpiScaleBy(n, ScreenDpi()); }

void BmpStretch(TBmp_DC& record, int32_t width, int32_t height, bool smooth) {
  if (!record.dc || width < 1 || height < 1) return;
  if (width == record.width && height == record.height) return;
  TBmp_DC out;
  std::memset(&out, 0, sizeof out);
  // Compatible with the DC that holds the old bitmap: the same format.
  BmpCreate(record.dc, out, width, height, record.monochrome != 0);
  if (!out.dc) return;
  SetStretchBltMode(out.dc, smooth ? HALFTONE : COLORONCOLOR);
  // HALFTONE needs the brush origin set after the mode.
  if (smooth) SetBrushOrgEx(out.dc, 0, 0, nullptr);
  StretchBlt(out.dc, 0, 0, width, height, record.dc, 0, 0, record.width, record.height, SRCCOPY);
  out.palette = record.palette;
  record.palette = nullptr;
  BmpFree(record);
  record = out;
}

void BmpScaleToDpi(TBmp_Masked& m) {
  if (!m.image.dc) return;
  const int32_t w = Dpi(m.image.width), h = Dpi(m.image.height);
  BmpStretch(m.image, w, h, true);
  BmpStretch(m.mask, w, h, false);
}
#endif
