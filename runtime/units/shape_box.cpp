#include "runtime/units/shape_box.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/units/unit_block.h"
#include "runtime/window/block_reader.h"
#include "runtime/window/colours.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {
namespace {

constexpr char kClassName[] = "_EL_ShapeBox";
constexpr std::uint32_t kHighestVersion = 1;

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

struct ShapeState {
  std::uint32_t background_colour = kDefaultColour;
  std::int32_t shape = kRectangle;
  std::int32_t edge = 0;
  std::int32_t line_style = 1;
  std::int32_t line_width = 1;
  std::uint32_t line_colour = 0;
  std::uint32_t fill_colour = kDefaultColour;
};

bool ReadShapeBlock(std::span<const std::uint8_t> block, ShapeState* out) {
  *out = ShapeState{};
  BlockReader r(block, kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  ShapeState s;
  s.background_colour = r.Dword();
  s.shape = r.Int();
  s.edge = r.Int();
  s.line_style = r.Int();
  s.line_width = r.Int();
  s.line_colour = r.Dword();
  s.fill_colour = r.Dword();
  if (!r.Ok()) return false;
  *out = s;
  return true;
}

std::vector<std::uint8_t> WriteShapeBlock(const ShapeState& s) {
  BlockWriter w(kHighestVersion);
  w.Dword(s.background_colour);
  w.Int(s.shape);
  w.Int(s.edge);
  w.Int(s.line_style);
  w.Int(s.line_width);
  w.Dword(s.line_colour);
  w.Dword(s.fill_colour);
  return w.Take();
}

// The client rectangle made square for the square shapes: the longer side is cut to the
// shorter one and the square centred.
RECT ShapeRect(const RECT& client, std::int32_t shape) {
  RECT r = client;
  if (shape != kSquare && shape != kCircle && shape != kRoundSquare) return r;
  const int w = r.right - r.left, h = r.bottom - r.top;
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
  ShapeBox(std::uint32_t window_id, std::uint32_t unit_id, const ShapeState& state)
      : UnitObject(window_id, unit_id), state_(state) {}

  ShapeState& State() { return state_; }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    return Default(msg, wp, lp);
  }

 private:
  void Paint(HDC dc) {
    RECT clip;
    const int clip_kind = GetClipBox(dc, &clip);
    if (clip_kind == NULLREGION || clip_kind == ERROR || IsRectEmpty(&clip)) return;
    {
      GdiObject<HBRUSH> background(CreateSolidBrush(ResolveColour(state_.background_colour)));
      ScopedSelect selection(dc, background.get());
      PatBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, PATCOPY);
    }

    const std::int32_t shape = std::clamp(state_.shape, 0, 7);
    const int line_style = std::clamp(state_.line_style, 0, 5);
    // A template block can carry any edge value; the width rule and the drawing below both take
    // it clamped, as a written property is, so they agree on what it draws.
    const int edge = std::clamp(state_.edge, 0, 2);
    const int pen_style = kPenStyles[line_style];
    // The width only counts for a plain solid line; 1 is made as 0, the one-pixel cosmetic pen.
    int pen_width = edge == 0 && line_style == 1 ? std::max(state_.line_width, 0) : 1;
    if (pen_width == 1) pen_width = 0;

    RECT client;
    GetClientRect(hwnd_, &client);
    const int corner_w = (client.right - client.left) / 5,
              corner_h = (client.bottom - client.top) / 5;
    RECT r = ShapeRect(client, shape);

    struct Pass {
      COLORREF colour;
      int width;
      bool fill;
    };
    std::vector<Pass> passes;
    const bool filled = state_.fill_colour != kDefaultColour;
    if (edge != 0) {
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
      passes = {{ResolveColour(state_.line_colour), pen_width, filled}};
    }

    const int old_mode = SetBkMode(dc, TRANSPARENT);
    for (const Pass& pass : passes) {
      GdiObject<HPEN> pen(CreatePen(pen_style, pass.width, pass.colour));
      GdiObject<HBRUSH> fill(pass.fill ? CreateSolidBrush(static_cast<COLORREF>(state_.fill_colour))
                                       : nullptr);
      ScopedSelect pen_selection(dc, pen.get());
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
      if (shape == kHorizontalLine) {
        r.top -= 1;
      } else if (shape == kVerticalLine) {
        r.left -= 1;
      } else {
        OffsetRect(&r, -1, -1);
      }
    }
    SetBkMode(dc, old_mode);
  }

  ShapeState state_;
};

ShapeBox* AsShapeBox(Wnd* unit) {
  return static_cast<ShapeBox*>(unit);
}

Wnd* CreateShapeBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                    UINT control_id, HMENU /*menu*/, int left, int top, int width, int height,
                    std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t /*flag1*/,
                    std::uint32_t /*flag2*/) {
  ShapeState state;
  if (!ReadShapeBlock(BlockSpan(block, length), &state)) return nullptr;
  if (!Wnd::RegisterWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                             LoadCursorA(nullptr, IDC_ARROW),
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
    return nullptr;
  }
  auto* box = new ShapeBox(window_id, unit_id, state);
  if (!box->Create(0, kClassName, "", style | WS_CHILD | WS_CLIPSIBLINGS, left, top, width, height,
                   parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete box;
    return nullptr;
  }
  return box;
}

std::int32_t SetShapeBoxProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  ShapeBox* box = AsShapeBox(unit);
  ShapeState& s = box->State();
  const auto n = static_cast<std::int32_t>(value.number);
  switch (index) {
    case kShapeBackColour:
      s.background_colour = static_cast<std::uint32_t>(value.number);
      break;
    case kShapeShape:
      s.shape = std::clamp(n, 0, 7);
      break;
    case kShapeEdge:
      s.edge = std::clamp(n, 0, 2);
      break;
    case kShapeLineStyle:
      s.line_style = std::clamp(n, 0, 5);
      break;
    case kShapeLineWidth:
      s.line_width = std::max(n, 0);
      break;
    case kShapeLineColour:
      s.line_colour = static_cast<std::uint32_t>(value.number);
      break;
    case kShapeFillColour:
      s.fill_colour = static_cast<std::uint32_t>(value.number);
      break;
    default:
      return 0;
  }
  InvalidateRect(box->Handle(), nullptr, FALSE);
  return 0;
}

std::int32_t GetShapeBoxProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  const ShapeState& s = AsShapeBox(unit)->State();
  switch (index) {
    case kShapeBackColour:
      out->number = s.background_colour;
      break;
    case kShapeShape:
      out->number = s.shape;
      break;
    case kShapeEdge:
      out->number = s.edge;
      break;
    case kShapeLineStyle:
      out->number = s.line_style;
      break;
    case kShapeLineWidth:
      out->number = s.line_width;
      break;
    case kShapeLineColour:
      out->number = s.line_colour;
      break;
    case kShapeFillColour:
      out->number = s.fill_colour;
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetShapeBoxBlock(Wnd* unit) {
  return BlockToGlobal(WriteShapeBlock(AsShapeBox(unit)->State()));
}

}  // namespace

extern const std::array<PropertyDescriptor, kShapeBoxPropertyCount> kShapeBoxProperties =
    UnitPropertyTable({
        kPropBackColour,  // 8 background colour
        kPropChoice,      // 9 shape
        kPropChoice,      // 10 edge
        kPropChoice,      // 11 line style
        kPropInt,         // 12 line width
        kPropColour,      // 13 line colour
        kPropColour,      // 14 fill
    });

void* ShapeBoxInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateShapeBox);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetShapeBoxProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetShapeBoxBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetShapeBoxProperty);
    default:
      return nullptr;
  }
}

}  // namespace nx
