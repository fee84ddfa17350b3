// A 32-bit top-down DIB section in its own memory DC, for tests that draw with
// GDI and read the pixels back.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TDibCanvas {
 public:
  TDibCanvas(int width, int height, COLORREF fill = 0xFFFFFF) : width_(width), height_(height) {
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~TDibCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TDibCanvas(const TDibCanvas&) = delete;
  TDibCanvas& operator=(const TDibCanvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(COLORREF colour) {
    GdiFlush();
    for (int i = 0; i < width_ * height_; i++) bits_[i] = ToPixel(colour);
  }
  // The pixel as a COLORREF (0x00BBGGRR).
  COLORREF At(int x, int y) const {
    GdiFlush();
    uint32_t p = bits_[y * width_ + x] & 0xFFFFFF;
    return ((p & 0xFF) << 16) | (p & 0xFF00) | (p >> 16);
  }
  // One character per pixel: the colour's letter from legend ("#" for 0x000000
  // and so on as given), '.' for any other colour.
  std::vector<std::string> Picture(const std::vector<std::pair<COLORREF, char>>& legend, int x0,
                                   int y0, int w, int h) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; y++) {
      std::string row;
      for (int x = x0; x < x0 + w; x++) {
        char c = '.';
        for (const auto& l : legend)
          if (At(x, y) == l.first) c = l.second;
        row += c;
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Bounding box of the pixels that differ from colour; empty (0,0,0,0) if none.
  RECT InkBox(COLORREF background) const {
    RECT r = {width_, height_, 0, 0};
    for (int y = 0; y < height_; y++)
      for (int x = 0; x < width_; x++)
        if (At(x, y) != background) {
          if (x < r.left) r.left = x;
          if (y < r.top) r.top = y;
          if (x + 1 > r.right) r.right = x + 1;
          if (y + 1 > r.bottom) r.bottom = y + 1;
        }
    if (r.right == 0) r = RECT{0, 0, 0, 0};
    return r;
  }

 private:
  static uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HDC dc_ = nullptr;
  uint32_t* bits_ = nullptr;
};
#endif
