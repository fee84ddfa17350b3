// DcBmpUt: bitmaps kept selected in their own memory device contexts, loaded
// from resources or from BMP file images in memory, with palettes and the
// monochrome mask of a transparent colour.
#pragma once
#include <cstdint>
#include <string>
#include "GraphUt.h"

// No transparent colour (and no colour where one may be absent).
const uint32_t clrNone = 0x1FFFFFFF;
// Bit 31 of a transparent colour: take the colour of the image's pixel at
// x = bits 0-15 (signed 16-bit), y = bits 16-30 (signed 15-bit).
const uint32_t clrPickPixel = 0x80000000u;
// Flags of BmpLoadFromMemory: bit 0 builds and realizes a palette.
const uint32_t bmpUsePalette = 0x01;

// The parts of a BMP file image that were checked to lie inside its bytes.
struct TBmpImageInfo {
  uint32_t fileSize;     // the header's file size (answered by BmpLoadFromMemory)
  uint32_t pixelOffset;  // offset of the pixel rows from the start of the data
  uint32_t headerSize;   // biSize
  int32_t width;         // biWidth (> 0)
  int32_t height;        // |biHeight| (> 0)
  bool topDown;          // biHeight < 0
  uint16_t bitCount;     // 1, 4, 8, 16, 24 or 32
  uint32_t compression;  // BI_RGB (0) or BI_BITFIELDS (3)
  uint32_t colours;      // entries of the colour table after the header (and masks)
  uint32_t tableOffset;  // offset of the colour table from the start of the data
  uint32_t rowBytes;     // bytes of one pixel row (padded to 4)
};
// Largest width and height accepted from a BMP file image.
const int32_t bmpMaxSide = 32767;

// Checks a BMP file image of size bytes: the "BM" signature, a known info
// header, sizes, the colour table and all pixel rows inside the bytes, no
// overflowing width x height. False when anything does not hold.
bool BmpParseImage(const void* data, int32_t size, TBmpImageInfo& info);
// 2^bitCount for up to 8 bits, else 0, unless the header gives its own count.
uint32_t BmpColourCount(uint16_t bitCount, uint32_t clrUsed);

#ifdef _WIN32
struct TBmp_DC {
  HDC dc;            // the memory DC; null = the record is empty
  int32_t width;
  int32_t height;
  HBITMAP bitmap;    // selected into dc
  HGDIOBJ previous;  // selected in dc before, put back before the DC is deleted
  HPALETTE palette;  // owned, or null
  uint8_t monochrome;
  BITMAP info;       // refreshed after every size change
};

struct TBmp_Masked {
  TBmp_DC image;
  TBmp_DC mask;          // monochrome, bit 1 = transparent; empty without a colour
  uint32_t transparent;  // clrNone = none
};

void BmpInitMasked(TBmp_Masked& m);
bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height);
void BmpCreate(HDC dc, TBmp_DC& record, int32_t width, int32_t height, bool monochrome);
void BmpSetSize(TBmp_DC& record, int32_t width, int32_t height, bool monochrome);
void BmpFree(TBmp_DC& record);
void BmpFreeMasked(TBmp_Masked& m);
bool BmpFromHandle(HBITMAP bitmap, TBmp_DC& record);
// A resource's name or number (MAKEINTRESOURCEA) as the W calls take it.
class TResName {
 public:
  explicit TResName(const char* name);
  LPCWSTR Get() const { return ptr_; }

 private:
  std::wstring text_;
  LPCWSTR ptr_;
};

bool BmpLoadResource(HINSTANCE instance, const char* name, TBmp_DC& record);
bool BmpLoadResourceMasked(HINSTANCE instance, const char* name, TBmp_Masked& m,
                           uint32_t transparent);
// Loads the BMP file image of size bytes at data; answers the header's file size,
// or 0 (record unchanged) when the bytes are not a sound BMP file image.
uint32_t BmpLoadFromMemory(const void* data, int32_t size, TBmp_DC& record, uint32_t flags);
uint32_t BmpLoadFromMemoryMasked(const void* data, int32_t size, TBmp_Masked& m,
                                 uint32_t flags, uint32_t transparent);
void BmpMakeMask(TBmp_Masked& m, uint32_t transparent);
// The palette of the colour table that follows header (halftone without a
// table); deletes the old palette first. The header must have been checked
// (BmpParseImage): its table is read without further bounds.
bool MakePalette(const BITMAPINFOHEADER* header, HPALETTE& palette, uint32_t flags);
// A logical palette of the first n colours (at most 256) of a DIB colour
// table; null when it cannot be made.
HPALETTE PaletteFromColourTable(const RGBQUAD* table, uint32_t n);
void RealizePaletteIn(HDC dc, HPALETTE palette, bool background);
#endif
