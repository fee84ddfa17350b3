// DpiScale: the toolkit's lengths at the system DPI.
//
// Both programs declare themselves aware of the system DPI, so Windows no
// longer stretches their windows as bitmaps: every length the layout uses
// (margins, heights, button sizes, the default font) is written for 96 DPI and
// scaled here to the system's DPI, and bitmaps are stretched to the same
// scale with a smooth filter. At 96 DPI every length stays as it is.
#pragma once
#include <cstdint>

// The DPI every length of the layout is written for.
const int32_t dpiDesign = 96;

// n (a length at 96 DPI) at the given DPI, rounded to the nearest pixel
// (halves away from zero).
int32_t DpiScaleBy(int32_t n, int32_t dpi);

#ifdef _WIN32
#include "DcBmpUt.h"

// n (a length at 96 DPI) at the system DPI (ScreenDpi).
int32_t Dpi(int32_t n);

// Stretches a bitmap to width x height: smooth (HALFTONE) or by plain pixel
// choice (a monochrome mask). Unchanged when the size is the same or cannot
// be made.
void BmpStretch(TBmp_DC& record, int32_t width, int32_t height, bool smooth);
// A masked bitmap (image smooth, mask by pixel) scaled from 96 DPI to the
// system DPI.
void BmpScaleToDpi(TBmp_Masked& m);
#endif
