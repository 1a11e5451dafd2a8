/*
 * Computes two- or three-colour gradients pixel by pixel and paints them through one reusable 50 x
 * 50 DIB tile. FillGradient places each pixel along the gradient with PositionOf and colours it
 * with GradientColourAt. PaintGradientFrame fills four bands with it, clipping the side bands
 * through FillClippedBand.
 */
#include "runtime/units/gradient_fill.h"

#include <algorithm>
#include <cstring>

#include "runtime/core/handles.h"

namespace nx {
namespace {

constexpr int kTile = 50;

int Channel(COLORREF colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFF);
}

// The gradient position of a pixel at (column, row) of a w x h area, and the gradient length.
struct Position {
  int p;
  int length;
};
Position PositionOf(int mode, int column, int row, int w, int h) {
  // Diagonal modes take twice the shorter side as the length, while the position runs up to w + h
  // - 2. In a 100 x 20 area the length is 40, so from position 40 on the last colour shows.
  const int diagonal = 2 * std::min(w, h);
  const int from_right = w - 1 - column;
  const int from_bottom = h - 1 - row;
  switch (mode) {
    case 1:
      return {row, h};
    case 2:
      return {column, w};
    case 3:
      return {row + column, diagonal};
    case 4:
      return {row + from_right, diagonal};
    case 5:
      return {from_bottom, h};
    case 6:
      return {from_right, w};
    case 7:
      return {from_bottom + from_right, diagonal};
    default:
      // Mode 8 and any other value land here; FillGradient only passes 1 to 8.
      return {from_bottom + column, diagonal};  // 8
  }
}

// Keeps the DC's state (its clip region above all) and puts it back at scope end.
class SavedDc {
 public:
  // SaveDC returns 0 on failure, and then the destructor restores nothing.
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDc() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// Fills `band` with a gradient of its own size, inside the quadrilateral `corners`.
bool FillClippedBand(HDC dc, const RECT& band, int mode, std::span<const COLORREF> colours,
                     const POINT (&corners)[4]) {
  SavedDc saved(dc);
  RegionHandle shape(CreatePolygonRgn(corners, 4, WINDING));
  if (!shape) return false;
  // Clip regions are in device units; the DC's origin may have been moved.
  POINT origin = {0, 0};
  LPtoDP(dc, &origin, 1);
  OffsetRgn(shape.get(), origin.x, origin.y);
  // RGN_AND keeps any clipping the caller set, and SavedDc removes the quadrilateral afterwards.
  if (ExtSelectClipRgn(dc, shape.get(), RGN_AND) == ERROR) return false;
  return FillGradient(dc, band, mode, colours);
}

}  // namespace

COLORREF GradientColourAt(int position, int length, std::span<const COLORREF> colours) {
  const int n = static_cast<int>(colours.size());
  // No colours give black (0), and one colour gives that colour everywhere.
  if (n < 2) return n == 1 ? colours[0] : 0;
  // Three colours over length 100 make the segment 50. Position 75 gives k 1 and f 0.5, halfway
  // from colours[1] to colours[2]; position 100 gives k 2, the last colour.
  const int segment = length / (n - 1);
  // A length shorter than n - 1 makes the segment 0, and every position then takes the first
  // colour.
  const int k = segment > 0 ? position / segment : 0;
  if (k > n - 2) return colours[n - 1];
  const double f =
      segment > 0 ? std::min(1.0, static_cast<double>(position % segment) / segment) : 0.0;
  const COLORREF from = colours[k], to = colours[k + 1];
  int rgb[3];
  for (int c = 0; c < 3; ++c) {
    const int a = Channel(from, 8 * c), b = Channel(to, 8 * c);
    // The blend truncates toward zero; c 0 is red, 1 green and 2 blue.
    rgb[c] = a + static_cast<int>(f * (b - a));
  }
  return RGB(rgb[0], rgb[1], rgb[2]);
}

bool FillGradient(HDC dc, const RECT& rect, int mode, std::span<const COLORREF> colours) {
  if (mode < 1 || mode > kGradientModeCount || colours.size() < 2 || colours.size() > 3)
    return false;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return true;  // nothing to cover

  // One 50 x 50 top-down 32-bit DIB serves every tile.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kTile;
  // A negative height makes row 0 the top, so pixel (x, y) is pixels[y * kTile + x].
  info.bmiHeader.biHeight = -kTile;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle tile(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  MemoryDc memory(dc);
  if (!tile || !bits || !memory) return false;
  ScopedSelect selection(memory.get(), tile.get());
  auto* pixels = static_cast<std::uint32_t*>(bits);

  RECT clip;
  // When the clip box cannot be read, every tile is drawn.
  const bool clipped = GetClipBox(dc, &clip) != ERROR;
  for (int ty = 0; ty < h; ty += kTile) {
    for (int tx = 0; tx < w; tx += kTile) {
      // Edge tiles are cut short: a width of 120 gives tiles 50, 50 and 20 wide.
      const int tw = std::min(kTile, w - tx), th = std::min(kTile, h - ty);
      const RECT area = {rect.left + tx, rect.top + ty, rect.left + tx + tw, rect.top + ty + th};
      RECT overlap;
      if (clipped && !IntersectRect(&overlap, &area, &clip)) continue;
      for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
          // Positions are within the whole rectangle, not the tile, so neighbouring tiles join
          // without seams.
          const Position at = PositionOf(mode, tx + x, ty + y, w, h);
          const COLORREF c = GradientColourAt(at.p, at.length, colours);
          // DIB pixels are B,G,R,0.
          pixels[y * kTile + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
      }
      GdiFlush();  // the DIB's bits must be written before GDI reads them
      if (!BitBlt(dc, area.left, area.top, tw, th, memory.get(), 0, 0, SRCCOPY)) return false;
    }
  }
  return true;
}

bool PaintGradientFrame(HDC dc, const RECT& rect, int width, std::span<const COLORREF> colours) {
  const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
  // Each band is at most half the rectangle: width 20 in a rectangle 30 pixels high gives wy 15.
  const int wx = std::min(width, rw / 2), wy = std::min(width, rh / 2);
  if (wx < 0 || wy < 0) return false;
  const RECT inner = {rect.left + wx, rect.top + wy, rect.right - wx, rect.bottom - wy};

  const RECT top = {rect.left, rect.top, rect.right, inner.top};
  const RECT bottom = {rect.left, inner.bottom, rect.right, rect.bottom};
  // The top and bottom bands span the full width. The side bands are then drawn over their
  // corners, clipped to trapezoids, so the meeting lines are diagonal.
  if (!FillGradient(dc, top, 1, colours) || !FillGradient(dc, bottom, 1, colours)) return false;

  const RECT left = {rect.left, rect.top, inner.left, rect.bottom};
  const POINT left_corners[4] = {{rect.left, rect.top},
                                 {rect.left, rect.bottom},
                                 {inner.left, inner.bottom},
                                 {inner.left, inner.top}};
  const RECT right = {inner.right, rect.top, rect.right, rect.bottom};
  const POINT right_corners[4] = {{inner.right, inner.top},
                                  {inner.right, inner.bottom},
                                  {rect.right, rect.bottom},
                                  {rect.right, rect.top}};
  return FillClippedBand(dc, left, 2, colours, left_corners) &&
         FillClippedBand(dc, right, 2, colours, right_corners);
}

}  // namespace nx
