/*
 * Paints the shape box: a window whose class has a null background brush, and whose paint handler
 * fills the clip box with the background colour and then draws the chosen shape. The shape is
 * drawn in one pen pass, or, with an edge, in two passes one pixel apart in white and black.
 * Properties live in a copied block, and every write invalidates the window, so the next WM_PAINT
 * draws from the current block. ShapeBoxInterface hands request codes to the shared entry-point
 * template over this class and its field table.
 */
#include "runtime/units/shape_box.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/units/unit_block.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_ShapeBox";

enum Shape : std::int32_t {
  kRectangle = 0,
  kSquare,
  kEllipse,
  kCircle,
  kRoundRect,
  kRoundSquare,
  kHorizontalLine,
  kVerticalLine,
};

// Pen styles by line style 0-5.
constexpr int kPenStyles[] = {PS_NULL, PS_INSIDEFRAME, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};

// The client rectangle made square for the square shapes: the longer side is cut to the
// shorter one and the square centred.
RECT ShapeRect(const RECT& client, std::int32_t shape) {
  RECT r = client;
  // Only the three square shapes are trimmed; every other shape uses the whole client area.
  if (shape != kSquare && shape != kCircle && shape != kRoundSquare) return r;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // For example, a 100x60 client area gives left += 20 and right = left + 60: a 60x60 square
  // centred across the width.
  if (w > h) {
    r.left += (w - h) / 2;
    r.right = r.left + h;
  } else if (h > w) {
    r.top += (h - w) / 2;
    r.bottom = r.top + w;
  }
  return r;
}

class ShapeBox final : public UnitObject {
 public:
  ShapeBox(std::uint32_t window_id, std::uint32_t unit_id, ShapeBoxBlock block)
      : UnitObject(window_id, unit_id), p_(block) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    // CS_HREDRAW and CS_VREDRAW repaint the whole window on a resize, since the shape and its
    // corners scale with the client size; the null brush erases nothing, so Paint's own fill is
    // the only background.
    if (!RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, SystemCursor(IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
      return false;
    }
    return Wnd::Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width,
                       height, parent,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
  }

  ShapeBoxBlock& Properties() { return p_; }

  // Every property changes what is painted.
  std::int32_t AfterSet(std::int32_t /*property*/, bool /*changed*/) {
    // FALSE: no erase is wanted, because Paint fills the whole clip box itself.
    InvalidateRect(hwnd_, nullptr, FALSE);
    return 0;
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_PAINT) {
      PaintDc dc(hwnd_);
      if (dc) Paint(dc.get());
      return 0;
    }
    return Default(msg, wp, lp);
  }

 private:
  void Paint(HDC dc) {
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    // Nothing is drawn when the clip box is empty or cannot be read.
    if (clip_kind == NULLREGION || clip_kind == ERROR || IsRectEmpty(&clip)) return;
    {
      // The background brush and its selection are scoped so they are deselected and freed before
      // the shape's pens and brushes are made.
      BrushHandle background(CreateSolidBrush(ResolveColour(p_.background_colour)));
      ScopedSelect selection(dc, background.get());
      PatBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, PATCOPY);
    }

    // Clamped here, not only when written, so the switch below reaches its default only for 7.
    const std::int32_t shape = std::clamp(p_.shape, 0, 7);
    // kPenStyles has six entries, so the clamp keeps the index in bounds.
    const int line_style = std::clamp(p_.line_style, 0, 5);
    // A template block can carry any edge value; the width rule and the drawing below both take
    // it clamped, as a written property is, so they agree on what it draws.
    const int edge = std::clamp(p_.edge, 0, 2);
    const int pen_style = kPenStyles[line_style];
    // The width only counts for a plain solid line; 1 is made as 0, the one-pixel cosmetic pen.
    int pen_width = edge == 0 && line_style == 1 ? std::max(p_.line_width, 0) : 1;
    if (pen_width == 1) pen_width = 0;

    RECT client;
    GetClientRect(hwnd_, &client);
    // The RoundRect corner ellipse is a fifth of each client side, taken before squaring: a 100x60
    // client gives 20x12.
    const int corner_w = (client.right - client.left) / 5,
              corner_h = (client.bottom - client.top) / 5;
    RECT r = ShapeRect(client, shape);

    struct Pass {
      COLORREF colour;
      int width;
      bool fill;
    };
    std::vector<Pass> passes;
    // The fill colour is used as a COLORREF as it stands, while the other colours go through
    // ResolveColour; kDefaultColour means no fill.
    const bool filled = p_.fill_colour != kDefaultColour;
    if (edge != 0) {
      // Sunken (1) draws white one pixel in and black on the outer edge; raised (2) does the
      // reverse. Both edge passes use width 0, and only the first can fill.
      const COLORREF first = edge == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
      const COLORREF second = edge == 1 ? RGB(0, 0, 0) : RGB(255, 255, 255);
      passes = {{first, 0, filled}, {second, 0, false}};
      // The first pass lies one pixel further in, the second on the outer edge.
      if (shape == kHorizontalLine) {
        r.top += 1;
      } else if (shape == kVerticalLine) {
        r.left += 1;
      } else {
        r.left += 1;
        r.top += 1;
      }
    } else {
      passes = {{ResolveColour(p_.line_colour), pen_width, filled}};
    }

    // TRANSPARENT keeps the gaps of dash and dot pens from being filled with the background
    // colour.
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    for (const Pass& pass : passes) {
      PenHandle pen(CreatePen(pen_style, pass.width, pass.colour));
      BrushHandle fill(pass.fill ? CreateSolidBrush(static_cast<COLORREF>(p_.fill_colour))
                                       : nullptr);
      ScopedSelect pen_selection(dc, pen.get());
      // Without a fill, the stock null brush leaves the inside showing the background.
      ScopedSelect brush_selection(dc, fill ? fill.get() : GetStockObject(NULL_BRUSH));
      switch (shape) {
        case kRectangle:
        case kSquare:
          Rectangle(dc, r.left, r.top, r.right, r.bottom);
          break;
        case kEllipse:
        case kCircle:
          Ellipse(dc, r.left, r.top, r.right, r.bottom);
          break;
        case kRoundRect:
        case kRoundSquare:
          RoundRect(dc, r.left, r.top, r.right, r.bottom, corner_w, corner_h);
          break;
        case kHorizontalLine:
          MoveToEx(dc, r.left, r.top, nullptr);
          LineTo(dc, r.right, r.top);
          break;
        default:  // vertical line
          MoveToEx(dc, r.left, r.top, nullptr);
          LineTo(dc, r.left, r.bottom);
          break;
      }
      // Each pass moves r one pixel back, so after an edge's first pass the second lands on the
      // outer edge.
      if (shape == kHorizontalLine) {
        r.top -= 1;
      } else if (shape == kVerticalLine) {
        r.left -= 1;
      } else {
        OffsetRect(&r, -1, -1);
      }
    }
    // The device context's background mode is restored after the passes.
    SetBkMode(dc, old_mode);
  }

  // The block that Properties exposes for reads and writes; Paint reads it afresh on every
  // WM_PAINT.
  ShapeBoxBlock p_;
};

}  // namespace

void* ShapeBoxInterface(std::int32_t code) {
  return UnitInterface<ShapeBox, kShapeBoxFields>(code);
}

}  // namespace nx
