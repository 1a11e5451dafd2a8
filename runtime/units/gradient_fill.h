// Gradients of two or three colours, shared by the label's gradient background and its
// gradient frame.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace nx {

// Gradient directions 1-8: 1 top to bottom, 2 left to right, 3 diagonal from the top-left,
// 4 diagonal from the top-right, 5 bottom to top, 6 right to left, 7 diagonal from the
// bottom-right, 8 diagonal from the bottom-left.
inline constexpr int kGradientModeCount = 8;

// The colour at position `position` of a gradient of length `length` through `colours`
// (two or three): the length is cut into equal segments, one per pair of neighbours, each
// channel blended linearly within its segment; past the last segment the last colour.
COLORREF GradientColourAt(int position, int length, std::span<const COLORREF> colours);

// Fills `rect` with the gradient of `mode` through `colours`. The area is computed in tiles of
// at most 50 x 50 pixels, and tiles outside the DC's clip box are skipped. False, drawing
// nothing, for a mode outside 1-8 or fewer than two (or more than three) colours.
bool FillGradient(HDC dc, const RECT& rect, int mode, std::span<const COLORREF> colours);

// A frame of gradient bands `width` pixels wide (at most half of the rectangle either way)
// along the inside of `rect`: top and bottom bands top to bottom, left and right bands left
// to right, clipped so the corners meet on the diagonals. The colours run from the outer edge
// inwards on the top and left, from the inner edge outwards on the bottom and right. The DC's
// clip region is left as it was. False when a band cannot be drawn.
bool PaintGradientFrame(HDC dc, const RECT& rect, int width, std::span<const COLORREF> colours);

}  // namespace nx
