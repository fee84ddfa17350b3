// Bitmaps selected into their own memory device contexts: creating, resizing,
// freeing and loading them.
#include "DcBmpUt.h"

#ifdef _WIN32
#include <cstring>

#include "TextCodec.h"

namespace {
// Pairs each bitmap with a memory DC of its own and keeps both, with an optional palette, in a
// record that owns them. A pair is built new or made around an existing handle, and the size
// fields are then read back from the bitmap itself. BmpFree takes the pair apart and zeroes the
// record, so a null dc marks an empty one. As creating and resizing look at the old handles first,
// a record must be zeroed before its first use.
void Empty(TBmp_DC& r) { std::memset(&r, 0, sizeof r); }

bool IsMonochrome(const BITMAP& b) { return b.bmPlanes == 1 && b.bmBitsPixel == 1; }

// Fills the record's size fields from its bitmap.
void ReadInfo(TBmp_DC& r) {
  std::memset(&r.info, 0, sizeof r.info);
  GetObjectW(r.bitmap, sizeof r.info, &r.info);
  r.width = r.info.bmWidth;
  r.height = r.info.bmHeight;
  r.monochrome = IsMonochrome(r.info) ? 1 : 0;
}

HBITMAP MakeBitmap(HDC compatible, int32_t width, int32_t height, bool monochrome) {
  if (monochrome) return CreateBitmap(width, height, 1, 1, nullptr);
  return CreateCompatibleBitmap(compatible, width, height);
}

// A memory DC compatible with dc with a new bitmap selected; false (nothing
// made) on failure.
bool MakeDCWithBitmap(HDC dc, int32_t width, int32_t height, bool monochrome, HDC& memDC,
                      HBITMAP& bitmap, HGDIOBJ& previous) {
  memDC = CreateCompatibleDC(dc);
  if (!memDC) return false;
  // A compatible bitmap follows the device (the memory DC alone would give
  // a monochrome one).
  bitmap = MakeBitmap(dc, width, height, monochrome);
  // SelectObject answers null on failure, so previous also tells whether the whole pair was made.
  // After a false return the handles passed out must not be used.
  previous = bitmap ? SelectObject(memDC, bitmap) : nullptr;
  if (!previous) {
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memDC);
    return false;
  }
  return true;
}

// Builds the new pair before freeing the old one, so a failure leaves the record as it was.
void Resize(TBmp_DC& r, int32_t width, int32_t height) {
  BITMAP b;
  std::memset(&b, 0, sizeof b);
  GetObjectW(r.bitmap, sizeof b, &b);
  if (b.bmWidth == width && b.bmHeight == height) return;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  // The old DC holds the old bitmap, so a bitmap compatible with it has its format.
  if (!MakeDCWithBitmap(r.dc, width, height, IsMonochrome(b), dc, bitmap, previous)) return;
  // Pixels keep their place from the top left corner: going from 80 to 40 wide drops the right 40
  // columns.
  BitBlt(dc, 0, 0, b.bmWidth, b.bmHeight, r.dc, 0, 0, SRCCOPY);
  HPALETTE palette = r.palette;
  // Detached so that BmpFree does not delete the palette, which moves on to the new bitmap.
  r.palette = nullptr;
  BmpFree(r);
  r.dc = dc;
  r.bitmap = bitmap;
  r.previous = previous;
  r.palette = palette;
  ReadInfo(r);
}
}  // namespace

void BmpInitMasked(TBmp_Masked& m) {
  std::memset(&m, 0, sizeof m);
  // Zero would mean black, which is a valid transparent colour.
  m.transparent = clrNone;
}

bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
  BITMAP b;
  width = height = 0;
  if (!bitmap || !GetObjectW(bitmap, sizeof b, &b)) return false;
  width = b.bmWidth;
  height = b.bmHeight;
  return true;
}

// Failure shows only in the record staying empty, so callers test record.dc.
void BmpCreate(HDC dc, TBmp_DC& record, int32_t width, int32_t height, bool monochrome) {
  BmpFree(record);
  HDC screen = dc ? dc : GetDC(nullptr);
  HDC memDC;
  HBITMAP bitmap;
  HGDIOBJ previous;
  if (MakeDCWithBitmap(screen, width, height, monochrome, memDC, bitmap, previous)) {
    record.dc = memDC;
    record.bitmap = bitmap;
    record.previous = previous;
    ReadInfo(record);
  }
  if (!dc) ReleaseDC(nullptr, screen);
}

// The monochrome argument counts only for an empty record; an existing bitmap keeps its format.
void BmpSetSize(TBmp_DC& record, int32_t width, int32_t height, bool monochrome) {
  if (record.dc) {
    if (width == 0 || height == 0)
      BmpFree(record);
    else
      Resize(record, width, height);
  } else if (width != 0 && height != 0) {
    BmpCreate(nullptr, record, width, height, monochrome);
  }
}

void BmpFree(TBmp_DC& record) {
  if (record.palette) DeleteObject(record.palette);
  if (record.dc) {
    // GDI does not delete a bitmap that is still selected into a DC.
    if (record.previous) SelectObject(record.dc, record.previous);
    if (record.bitmap) DeleteObject(record.bitmap);
    DeleteDC(record.dc);
  }
  Empty(record);
}

void BmpFreeMasked(TBmp_Masked& m) {
  BmpFree(m.image);
  BmpFree(m.mask);
}

// On true the record owns the bitmap; on false it stays with the caller.
bool BmpFromHandle(HBITMAP bitmap, TBmp_DC& record) {
  if (record.dc || !bitmap) return false;
  Empty(record);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  HGDIOBJ previous = SelectObject(dc, bitmap);
  if (!previous) {
    DeleteDC(dc);
    return false;
  }
  record.dc = dc;
  record.bitmap = bitmap;
  record.previous = previous;
  ReadInfo(record);
  RGBQUAD table[256];
  UINT n = GetDIBColorTable(dc, 0, 256, table);
  if (n > 0) record.palette = PaletteFromColourTable(table, n);
  return true;
}

TResName::TResName(const char* name) {
  if (IS_INTRESOURCE(name)) {
    ptr_ = MAKEINTRESOURCEW((ULONG_PTR)name);
  } else {
    text_ = TxtWide(name);
    // Points into text_, so the result of Get lasts only as long as this object.
    ptr_ = text_.c_str();
  }
}

bool BmpLoadResource(HINSTANCE instance, const char* name, TBmp_DC& record) {
  // A DIB section keeps its colour table readable, and BmpFromHandle builds the palette from it.
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(instance, TResName(name).Get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  if (BmpFromHandle(bitmap, record)) return true;
  DeleteObject(bitmap);
  return false;
}

// m.image must be empty, as BmpFromHandle refuses a record in use.
bool BmpLoadResourceMasked(HINSTANCE instance, const char* name, TBmp_Masked& m,
                           uint32_t transparent) {
  if (!BmpLoadResource(instance, name, m.image)) return false;
  BmpMakeMask(m, transparent);
  return true;
}

uint32_t BmpLoadFromMemory(const void* data, int32_t size, TBmp_DC& record, uint32_t flags) {
  TBmpImageInfo info;
  if (!BmpParseImage(data, size, info)) return 0;
  BmpSetSize(record, info.width, info.height, false);
  // BmpSetSize answers nothing, and a failed resize keeps the old bitmap, so the size is compared
  // too.
  if (!record.dc || record.width != info.width || record.height != info.height) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const BITMAPINFO* header = reinterpret_cast<const BITMAPINFO*>(bytes + 14);
  if ((flags & bmpUsePalette) && MakePalette(&header->bmiHeader, record.palette, flags))
    RealizePaletteIn(record.dc, record.palette, false);
  // The bitmap is taken out of its DC while its bits are set.
  SelectObject(record.dc, record.previous);
  SetDIBits(record.dc, record.bitmap, 0, (UINT)info.height, bytes + info.pixelOffset, header,
            DIB_RGB_COLORS);
  SelectObject(record.dc, record.bitmap);
  return info.fileSize;
}

uint32_t BmpLoadFromMemoryMasked(const void* data, int32_t size, TBmp_Masked& m,
                                 uint32_t flags, uint32_t transparent) {
  // An empty record makes BmpSetSize create a fresh colour bitmap instead of keeping the old one's
  // format.
  BmpFree(m.image);
  uint32_t answer = BmpLoadFromMemory(data, size, m.image, flags);
  if (answer > 0) BmpMakeMask(m, transparent);
  return answer;
}
#endif
