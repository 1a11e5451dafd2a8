// What a window shows on the screen, read back pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace nxtest {

// The client area of `window` as its top-level window's surface holds it at the moment of
// construction: what lies above the window (its children, overlapping siblings) counts, as a
// user would see it. Paint what is pending before taking one.
class ScreenPixels {
 public:
  explicit ScreenPixels(HWND window);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00BBGGRR, as GDI colours are written; CLR_INVALID outside the area.
  COLORREF At(int x, int y) const;
  // How many pixels of `area` have exactly `colour`, or each channel within `tolerance` of it.
  int Count(COLORREF colour, RECT area, int tolerance = 0) const;
  int Count(COLORREF colour) const { return Count(colour, {0, 0, width_, height_}); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, top row first
};

}  // namespace nxtest
