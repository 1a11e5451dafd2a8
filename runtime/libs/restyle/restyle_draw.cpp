#include "runtime/libs/restyle/restyle_draw.h"

#include <algorithm>

#include "runtime/core/system_function.h"

namespace nx {

OffscreenCanvas::OffscreenCanvas(HWND window, bool copy_current) : window_(window) {
  RECT bounds;
  if (!GetWindowRect(window, &bounds)) return;
  width_ = bounds.right - bounds.left;
  height_ = bounds.bottom - bounds.top;
  if (width_ <= 0 || height_ <= 0) return;
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  RECT client;
  GetClientRect(window, &client);
  OffsetRect(&client, origin.x - bounds.left, origin.y - bounds.top);
  client_ = client;

  window_dc_ = std::make_unique<WindowDc>(window, GetWindowDC(window));
  if (!*window_dc_) return;
  memory_ = std::make_unique<MemoryDc>(window_dc_->get());
  bitmap_.Reset(CreateCompatibleBitmap(window_dc_->get(), width_, height_));
  if (!*memory_ || !bitmap_) {
    memory_.reset();
    return;
  }
  selection_ = std::make_unique<ScopedSelect>(memory_->get(), bitmap_.get());
  SetBkMode(memory_->get(), TRANSPARENT);
  if (copy_current) BitBlt(memory_->get(), 0, 0, width_, height_, window_dc_->get(), 0, 0, SRCCOPY);
}

OffscreenCanvas::~OffscreenCanvas() = default;

void OffscreenCanvas::Finish() {
  if (Ok()) BitBlt(window_dc_->get(), 0, 0, width_, height_, memory_->get(), 0, 0, SRCCOPY);
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  BrushHandle brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

void FrameColour(HDC dc, const RECT& rect, COLORREF colour) {
  BrushHandle brush(CreateSolidBrush(colour));
  FrameRect(dc, &rect, brush.get());
}

RECT Shrunk(const RECT& rect, int by) {
  return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

namespace {

TRIVERTEX Vertex(LONG x, LONG y, std::uint32_t colour) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>((colour & 0xFF) << 8);
  v.Green = static_cast<COLOR16>(((colour >> 8) & 0xFF) << 8);
  v.Blue = static_cast<COLOR16>(((colour >> 16) & 0xFF) << 8);
  v.Alpha = static_cast<COLOR16>(((colour >> 24) & 0xFF) << 8);
  return v;
}

// GradientFill lives in msimg32.dll, which is not among the DLLs the system protects: imported,
// a copy of it beside the (elevated) setup program would be loaded before the program's first
// line. So it comes from the system folder on first use.
decltype(&::GradientFill) SystemGradientFill() {
  static const auto fill = SystemFunction<decltype(&::GradientFill)>("msimg32.dll", "GradientFill");
  return fill;
}

// The red, green and blue of `a` and `b` mixed `part` parts of `b` to `whole - part` parts of
// `a` (the alpha byte is left out).
COLORREF MixColours(std::uint32_t a, std::uint32_t b, std::int64_t part, std::int64_t whole) {
  COLORREF mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::int64_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    mixed |= static_cast<COLORREF>((ca * (whole - part) + cb * part) / whole) << shift;
  }
  return mixed;
}

// Without GradientFill: one line per row in the colour midway between the row's two ends. Exact
// for a top-to-bottom gradient, the usual case; a left-to-right change shows as its mean.
void FillGradientByRows(HDC dc, const RECT& rect, const Gradient& g) {
  const LONG height = rect.bottom - rect.top;
  for (LONG row = 0; row < height; ++row) {
    // The bottom colours' weight at the row's centre: (row + 1/2) / height.
    const COLORREF left = MixColours(g.top_left, g.bottom_left, 2 * row + 1, 2 * height);
    const COLORREF right = MixColours(g.top_right, g.bottom_right, 2 * row + 1, 2 * height);
    FillColour(dc, {rect.left, rect.top + row, rect.right, rect.top + row + 1},
               MixColours(left, right, 1, 2));
  }
}

}  // namespace

void FillGradient(HDC dc, const RECT& rect, const Gradient& g) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const auto gradient_fill = SystemGradientFill();
  if (!gradient_fill) {
    FillGradientByRows(dc, rect, g);
    return;
  }
  TRIVERTEX v[4] = {
      Vertex(rect.left, rect.top, g.top_left),
      Vertex(rect.right, rect.top, g.top_right),
      Vertex(rect.left, rect.bottom, g.bottom_left),
      Vertex(rect.right, rect.bottom, g.bottom_right),
  };
  if (g.top_left == g.top_right && g.bottom_left == g.bottom_right) {
    GRADIENT_RECT r = {0, 3};
    gradient_fill(dc, v, 4, &r, 1, GRADIENT_FILL_RECT_V);
    return;
  }
  GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {3, 1, 2}};
  gradient_fill(dc, v, 4, t, 2, GRADIENT_FILL_TRIANGLE);
}

namespace {

constexpr COLORREF kArrowColour = 0x4D3D2D;  // a dark slate arrow on the light faces
constexpr Gradient kArrowFacePressed = {0xC5B2B3, 0xC5B2B3, 0xFBFCFC, 0xFFFBFCFC};
constexpr Gradient kArrowFaceHot = {0xFFF7EE, 0xFFF7EE, 0xF3D6C4, 0xFFF3D6C4};

}  // namespace

void DrawArrowButton(HDC dc, const RECT& rect, ArrowDirection direction, const Scheme& scheme,
                     bool pressed, bool hot, bool disabled) {
  if (rect.right - rect.left < 3 || rect.bottom - rect.top < 3) return;
  const Gradient& face = disabled  ? scheme.push[kGradientFace]
                         : pressed ? kArrowFacePressed
                         : hot     ? kArrowFaceHot
                                   : scheme.push[kGradientFace];
  FillGradient(dc, Shrunk(rect, 1), face);
  FrameColour(dc, rect, disabled ? DisabledShade(0x202020) : scheme.field_frame);

  // The arrow: a filled triangle of rows 1, 3, 5 ... pixels wide, centred.
  int cx = (rect.left + rect.right) / 2 + (pressed ? 1 : 0);
  int cy = (rect.top + rect.bottom) / 2 + (pressed ? 1 : 0);
  int size = std::min(rect.right - rect.left, rect.bottom - rect.top) / 4;
  if (size < 2) size = 2;
  if (size > 4) size = 4;
  BrushHandle brush(CreateSolidBrush(disabled ? GetSysColor(COLOR_GRAYTEXT) : kArrowColour));
  for (int i = 0; i < size; ++i) {
    RECT line;
    switch (direction) {
      case ArrowDirection::kUp:
        line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1};
        break;
      case ArrowDirection::kDown:
        line = {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1};
        break;
      case ArrowDirection::kLeft:
        line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1};
        break;
      case ArrowDirection::kRight:
        line = {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1};
        break;
    }
    FillRect(dc, &line, brush.get());
  }
}

}  // namespace nx
