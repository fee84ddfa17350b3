// Image windows: an image placed in the content rectangle, from BMP file bytes
// (with a transparent colour) or from an icon or animated cursor.
#include "Wndut_Classes.h"

#include "DpiScale.h"

#ifdef _WIN32

// --- TWnd_Image ----------------------------------------------------------------

void TWnd_Image::Initialize() {
  TWnd_Child::Initialize();
  placementFlags = imagePlacementDefault;
  placementX = placementY = 0;
  animationStep = 0;
}

void TWnd_Image::Destroyed() {
  FreeImage();
  StopTimer();
  TWnd_Child::Destroyed();
}

void TWnd_Image::PaintContent(HDC dc, const RECT& update, const RECT& content) {
  paintDC = dc;
  paintUpdate = update;
  paintContent = content;
  ComputePlacement();
  PrepareImageDC();
  DrawImage();
  paintDC = nullptr;
}

void TWnd_Image::ComputePlacement() {
  AlignRect(MakeSizeRect(imageWidth, imageHeight), paintContent, placementX,
            placementFlags & 0xFFFF, placementY, placement);
}

void TWnd_Image::DrawImage() {}
void TWnd_Image::PrepareImageDC() {}
void TWnd_Image::FreeImage() {}

void TWnd_Image::ImageLoaded() {
  TWndGuard guard(this);
  Invalidate();
  if (OnImageLoaded) OnImageLoaded(this);
}

void TWnd_Image::SetPlacement(int32_t x, int32_t y, uint32_t flags) {
  if (x == placementX && y == placementY && flags == placementFlags) return;
  placementX = x;
  placementY = y;
  placementFlags = flags;
  Invalidate();
}

void TWnd_Image::FitToImage() { FitSize(imageWidth, imageHeight); }

// --- TWnd_ImageBmp ---------------------------------------------------------------

TWnd_ImageBmp::TWnd_ImageBmp() { BmpInitMasked(bitmap); }

// An object freed while its window lives sees no WM_DESTROY: the bitmaps go here.
TWnd_ImageBmp::~TWnd_ImageBmp() { TWnd_ImageBmp::FreeImage(); }

void TWnd_ImageBmp::SetBitmapData(const void* data, int32_t size, uint32_t transparent,
                                  uint32_t paletteFlags) {
  FreeImage();
  // Made at the bitmap's own size (a picked pixel names a pixel of it), then
  // scaled with its mask to the system DPI like the rest of the layout.
  if (data && size > 0 && BmpLoadFromMemory(data, size, bitmap.image, paletteFlags) > 0) {
    BmpMakeMask(bitmap, transparent);
    BmpScaleToDpi(bitmap);
  }
  ImageLoaded();
}

void TWnd_ImageBmp::RealizeIn(HDC dc) {
  if (bitmap.image.palette) RealizePaletteIn(dc, bitmap.image.palette, false);
}

void TWnd_ImageBmp::RealizeInWindow(HWND h) {
  HDC dc = GetDC(h);
  if (!dc) return;
  RealizeIn(dc);
  ReleaseDC(h, dc);
}

void TWnd_ImageBmp::PrepareImageDC() { RealizeIn(paintDC); }

void TWnd_ImageBmp::DrawImage() {
  if (!bitmap.image.dc) return;
  TransparentBlit(paintDC, bitmap, &paintUpdate, placement, 0, 0);
}

void TWnd_ImageBmp::ImageLoaded() {
  imageWidth = bitmap.image.dc ? bitmap.image.width : 0;
  imageHeight = bitmap.image.dc ? bitmap.image.height : 0;
  TWnd_Image::ImageLoaded();
}

void TWnd_ImageBmp::FreeImage() {
  BmpFreeMasked(bitmap);
  BmpInitMasked(bitmap);
  TWnd_Image::FreeImage();
}

// --- TWnd_ImageIcon -----------------------------------------------------------------

TWnd_ImageIcon::~TWnd_ImageIcon() { TWnd_ImageIcon::FreeImage(); }

void TWnd_ImageIcon::SetIconHandle(HICON handle, uint32_t type) {
  FreeImage();
  // Always a copy of its own (never the shared icon LoadIcon answers), so
  // that freeing it destroys nothing of the system's.
  icon = handle ? (HICON)CopyImage(handle, type, 0, 0, 0) : nullptr;
  ImageLoaded();
}

void TWnd_ImageIcon::AssignIcon(HICON handle) { SetIconHandle(handle, imgIcon); }

void TWnd_ImageIcon::SetSystemIcon(const char* name) {
  SetIconHandle(LoadIconW(nullptr, TResName(name).Get()), imgIcon);
}

void TWnd_ImageIcon::StopAnimation() { StopTimer(); }

// The size is the mask's; a monochrome icon's mask holds both halves.
void TWnd_ImageIcon::ImageLoaded() {
  imageWidth = imageHeight = 0;
  ICONINFO info;
  if (icon && GetIconInfo(icon, &info)) {
    isIcon = info.fIcon != FALSE;
    BITMAP bm;
    if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
      imageWidth = bm.bmWidth;
      imageHeight = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    }
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  TWnd_Image::ImageLoaded();
}

// Past the last frame of an animated cursor drawing fails: start again at 0.
void TWnd_ImageIcon::DrawImage() {
  auto draw = [&](int32_t step) {
    return DrawIconEx(paintDC, placement.left, placement.top, icon, imageWidth, imageHeight,
                      (UINT)step, nullptr, DI_NORMAL) != FALSE;
  };
  if (draw(animationStep)) return;
  if (animationStep == 1) StopAnimation();
  animationStep = 0;
  draw(0);
}

void TWnd_ImageIcon::Timer() {
  ++animationStep;
  Refresh();
}

void TWnd_ImageIcon::FreeImage() {
  StopAnimation();
  if (icon) {
    if (isIcon)
      DestroyIcon(icon);
    else
      DestroyCursor(icon);
  }
  icon = nullptr;
  TWnd_Image::FreeImage();
}

HICON LoadIconOrCursor(HINSTANCE instance, const char* name, uint32_t type) {
  if (type == imgIcon) return LoadIconW(instance, TResName(name).Get());
  if (type == imgCursor) return (HICON)LoadCursorW(instance, TResName(name).Get());
  return nullptr;
}
#endif
