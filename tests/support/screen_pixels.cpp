/*
 * Copies a window's client area from its top-level window's device context into a 32-bit top-down
 * bitmap. Colour queries are then answered from that copy.
 */
#include "tests/support/screen_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace nxtest {

ScreenPixels::ScreenPixels(HWND window) {
  RECT client;
  if (!GetClientRect(window, &client)) return;
  // The client rectangle starts at 0,0, so right and bottom are the width and height. An empty or
  // failed area leaves no pixels, and every At call then returns CLR_INVALID.
  width_ = client.right;
  height_ = client.bottom;
  if (width_ <= 0 || height_ <= 0) return;
  HWND top = GetAncestor(window, GA_ROOT);
  POINT origin = {0, 0};
  // The client origin, in the root window's client coordinates, is where the copy starts in the
  // root's DC.
  MapWindowPoints(window, top, &origin, 1);
  HDC source = GetDC(top);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, source, origin.x, origin.y, SRCCOPY);
  // Makes the blit finish before the bits are read.
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  pixels_.assign(p, p + static_cast<std::size_t>(width_) * height_);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(top, source);
}

COLORREF ScreenPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  // The bitmap holds 0x00RRGGBB while COLORREF wants 0x00BBGGRR. For example, 0x00FF8000 gives red
  // 0xFF, green 0x80 and blue 0, which is 0x000080FF.
  std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int ScreenPixels::Count(COLORREF colour, RECT area, int tolerance) const {
  auto matches = [&](COLORREF c) {
    return std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
           std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance;
  };
  int n = 0;
  // The area is clipped to the bitmap. With tolerance 2, (10,20,30) matches (12,19,30) but not
  // (13,20,30).
  for (int y = std::max(0L, area.top); y < std::min<LONG>(height_, area.bottom); ++y) {
    for (int x = std::max(0L, area.left); x < std::min<LONG>(width_, area.right); ++x) {
      n += matches(At(x, y));
    }
  }
  return n;
}

}  // namespace nxtest
