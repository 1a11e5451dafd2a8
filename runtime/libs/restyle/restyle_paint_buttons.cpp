// Push buttons, check boxes, radio buttons and group boxes.
#include <cstdint>

#include "runtime/core/wide_text.h"
#include "runtime/core/window_text.h"
#include "runtime/libs/restyle/restyle_caption.h"
#include "runtime/libs/restyle/restyle_draw.h"
#include "runtime/libs/restyle/restyle_paint.h"

namespace nx {
namespace {

constexpr COLORREF kDisabledFace = 0xEAF4F5;
constexpr COLORREF kDisabledText = 0x94A2A5;
constexpr int kCheckSize = 13;
constexpr int kRadioSize = 16;
constexpr int kCaptionGap = 18;  // from the box's edge to the caption area

struct ButtonLook {
  bool disabled, pressed, hot, checked, indeterminate, focused, default_button;
};

ButtonLook LookOf(const RestyleRecord& r) {
  return {(r.state & kStateDisabled) != 0,      (r.state & kStatePressed) != 0,
          (r.state & kStateHot) != 0,           (r.state & kStateSecond) != 0,
          (r.state & kStateIndeterminate) != 0, (r.state & kStateFocused) != 0,
          (r.state & kStateFirst) != 0};
}

std::uint32_t StyleOf(HWND window) {
  return static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
}

// The box's top edge: at the bottom for BS_BOTTOM alone, centred for BS_VCENTER, else at the top.
int BoxTop(std::uint32_t style, const RECT& client, int size) {
  std::uint32_t vertical = style & (BS_TOP | BS_BOTTOM);
  if (vertical == BS_BOTTOM) return client.bottom - size;
  if (vertical == BS_VCENTER) return client.top + (client.bottom - client.top - size) / 2;
  return client.top;
}

// The caption of a check box or radio button in its area, with a focus rectangle around it.
void DrawSideCaption(HDC dc, const RestyleRecord& r, const RECT& area, const ButtonLook& look) {
  std::string text = WindowTextOf(r.window);
  if (text.empty()) return;
  ScopedSelect font(dc, FontOf(r.window));
  SetTextColor(dc, look.disabled ? GetSysColor(COLOR_GRAYTEXT) : r.text_colour);
  RECT covered = DrawCaption(dc, area, text, AlignmentOfStyle(StyleOf(r.window)));
  if (look.focused) {
    RECT focus = Shrunk(covered, -1);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace

void DrawPushButton(RestyleRecord* record, const Scheme& scheme) {
  OffscreenCanvas canvas(record->window, false);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  ButtonLook look = LookOf(*record);
  ParentBackground background(*record);
  RECT whole = canvas.WindowRect();
  FillRect(dc, &whole, background.Get());

  // 1. Background, the face-coloured edge, the frame.
  RECT rc = canvas.ClientRect();
  const int left = rc.left, top = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
  FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  rc = Shrunk(rc, 1);
  COLORREF frame = look.disabled ? DisabledShade(0x202020) : scheme.push_frame;
  FrameColour(dc, rc, frame);
  rc = Shrunk(rc, 1);

  // 2. The outer gradient by state.
  if (look.disabled) {
    FillColour(dc, rc, kDisabledFace);
  } else {
    int g = look.pressed                          ? kGradientPressed
            : look.hot                            ? kGradientHot
            : look.checked || look.indeterminate  ? kGradientChecked
            : look.focused || look.default_button ? kGradientFocused
                                                  : kGradientNormal;
    FillGradient(dc, rc, scheme.push[g]);
  }

  // 3. The face.
  rc = Shrunk(rc, 2);
  if (look.pressed || look.checked || look.indeterminate) {
    FillGradient(dc, rc, scheme.push[kGradientFacePressed]);
  } else if (!look.disabled) {
    FillGradient(dc, rc, scheme.push[kGradientFace]);
  }

  // 4. Rounded corners.
  if (w >= 6 && h >= 6) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF inner = look.disabled ? DisabledShade(0x151515) : frame;
    COLORREF side = look.disabled ? DisabledShade(0x111111) : frame;
    auto px = [&](int x, int y, COLORREF c) { SetPixel(dc, left + x, top + y, c); };
    px(1, 1, face), px(w - 2, 1, face), px(1, h - 2, face), px(w - 2, h - 2, face);
    px(2, 2, inner), px(w - 3, 2, inner), px(2, h - 3, inner), px(w - 3, h - 3, inner);
    px(1, 2, side), px(2, 1, side), px(w - 3, 1, side), px(w - 2, 2, side);
    px(1, h - 3, side), px(2, h - 2, side), px(w - 3, h - 2, side), px(w - 2, h - 3, side);
  }

  // 5. Focus.
  if (look.focused) {
    RECT focus = Shrunk(rc, -1);
    DrawFocusRect(dc, &focus);
  }

  // 6. Caption.
  std::string text = WindowTextOf(record->window);
  if (!text.empty()) {
    ScopedSelect font(dc, FontOf(record->window));
    SetTextColor(dc, look.disabled || look.indeterminate ? kDisabledText : RGB(0, 0, 0));
    RECT area = rc;
    if (look.pressed) OffsetRect(&area, 1, 1);
    DrawCaption(dc, area, text, AlignmentOfStyle(StyleOf(record->window)));
  }
  canvas.Finish();
}

namespace {

// What a check box and a radio button draw alike: the parent's background over the whole
// window, the mark in a square of `mark_size` beside the caption (on the right with
// BS_LEFTTEXT, else `left_inset` from the left edge), and the caption beside it. `draw_mark`
// paints the mark into its square.
void DrawMarkBesideCaption(RestyleRecord* record, int mark_size, int left_inset,
                           void (*draw_mark)(HDC dc, const ButtonLook& look, RECT square)) {
  OffscreenCanvas canvas(record->window, false);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  ButtonLook look = LookOf(*record);
  ParentBackground background(*record);
  RECT whole = canvas.WindowRect();
  FillRect(dc, &whole, background.Get());

  RECT client = canvas.ClientRect();
  std::uint32_t style = StyleOf(record->window);
  bool text_left = (style & BS_LEFTTEXT) != 0;
  int x = text_left ? client.right - mark_size : client.left + left_inset;
  int y = BoxTop(style, client, mark_size);
  draw_mark(dc, look, RECT{x, y, x + mark_size, y + mark_size});

  RECT area = client;
  if (text_left) {
    area.right -= kCaptionGap;
  } else {
    area.left += kCaptionGap;
  }
  DrawSideCaption(dc, *record, area, look);
  canvas.Finish();
}

void DrawCheckMark(HDC dc, const ButtonLook& look, RECT box) {
  FrameColour(dc, box, look.disabled ? DisabledShade(0x202020) : kCheckFrame);
  RECT inside = Shrunk(box, 1);
  if (look.disabled) {
    FillColour(dc, inside, RGB(255, 255, 255));
  } else {
    FillGradient(dc, inside, look.pressed ? kCheckPressed : look.hot ? kCheckHot : kCheckNormal);
  }

  RECT centre = Shrunk(box, 3);  // 7 x 7
  if (look.indeterminate) {
    FillColour(dc, centre,
               look.disabled  ? 0xBDCBCE
               : look.pressed ? 0x188A18
               : look.hot     ? 0x21A221
                              : 0x73C373);
  } else if (look.checked) {
    FillColour(dc, centre, 0xF7F7F7);
  } else if (look.hot) {
    FillColour(dc, centre, 0xE7E7E7);
  }
  if (look.checked) {
    // Seven vertical strokes of three pixels: the check mark.
    constexpr int kStrokeTop[7] = {2, 3, 4, 3, 2, 1, 0};
    BrushHandle mark(CreateSolidBrush(look.disabled ? 0xBDCBCE : 0x21A221));
    for (int i = 0; i < 7; ++i) {
      RECT stroke = {centre.left + i, centre.top + kStrokeTop[i], centre.left + i + 1,
                     centre.top + kStrokeTop[i] + 3};
      FillRect(dc, &stroke, mark.get());
    }
  }
}

}  // namespace

void DrawCheckBox(RestyleRecord* record, const Scheme& /*scheme*/) {
  DrawMarkBesideCaption(record, kCheckSize, 0, &DrawCheckMark);
}

namespace {

void DrawRadioMark(HDC dc, const ButtonLook& look, RECT square) {
  // The inside, clipped to the circle.
  if (RegionHandle circle{
          CreateEllipticRgn(square.left, square.top, square.right, square.bottom)}) {
    SelectClipRgn(dc, circle.get());  // the DC keeps a copy: the region stays ours
    if (look.disabled) {
      FillColour(dc, square, RGB(255, 255, 255));
    } else {
      FillGradient(dc, square, look.pressed ? kRadioPressed : look.hot ? kRadioHot : kRadioNormal);
    }
    if (look.hot && !look.pressed && !look.disabled) {
      BrushHandle glow(CreateSolidBrush(0xDEEFF7));
      ScopedSelect brush(dc, glow.get());
      ScopedSelect pen(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, square.left + 3, square.top + 3, square.right - 2, square.bottom - 2);
    }
    SelectClipRgn(dc, nullptr);
  }
  {
    PenHandle outline(
        CreatePen(PS_SOLID, 1, look.disabled ? DisabledShade(0x202020) : kRadioFrame));
    ScopedSelect pen(dc, outline.get());  // put back before the pen is deleted
    int mid = (square.left + square.right) / 2;
    Arc(dc, square.left, square.top, square.right, square.bottom, mid, square.top, mid, square.top);
  }
  if (look.checked) {
    // The dot: a green disc with a lighter spot towards the top left.
    COLORREF dot = look.disabled ? 0xBDCBCE : 0x21A221;
    BrushHandle fill(CreateSolidBrush(dot));
    ScopedSelect brush(dc, fill.get());
    ScopedSelect pen(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, square.left + 5, square.top + 5, square.right - 4, square.bottom - 4);
    if (!look.disabled) {
      SetPixel(dc, square.left + 6, square.top + 6, 0x73C373);
      SetPixel(dc, square.left + 7, square.top + 6, 0x73C373);
      SetPixel(dc, square.left + 6, square.top + 7, 0x73C373);
    }
  }
}

}  // namespace

void DrawRadioButton(RestyleRecord* record, const Scheme& /*scheme*/) {
  DrawMarkBesideCaption(record, kRadioSize, -1, &DrawRadioMark);
}

void DrawGroupBox(RestyleRecord* record, const Scheme& scheme) {
  // Only the frame and the caption are drawn: what lies inside the box stays as it is.
  OffscreenCanvas canvas(record->window, true);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  ButtonLook look = LookOf(*record);
  RECT client = canvas.ClientRect();
  ScopedSelect font(dc, FontOf(record->window));
  std::string text = WindowTextOf(record->window);
  const std::wstring wide = Wide(text);

  // The frame runs at half the caption's height; an empty caption reserves that of "ovanis".
  SIZE extent = {};
  if (text.empty()) {
    GetTextExtentPoint32W(dc, L"ovanis", 6, &extent);
  } else {
    RECT measure = {0, 0, 0, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &measure,
              DT_CALCRECT | DT_SINGLELINE);
    extent = {measure.right - measure.left, measure.bottom - measure.top};
  }
  RECT frame = {client.left, client.top + extent.cy / 2, client.right, client.bottom};
  FrameColour(dc, frame, scheme.group_frame);

  if (!text.empty()) {
    std::uint32_t horizontal = StyleOf(record->window) & (BS_LEFT | BS_RIGHT);
    int x = horizontal == BS_RIGHT    ? client.right - 10 - extent.cx
            : horizontal == BS_CENTER ? client.left + (client.right - client.left - extent.cx) / 2
                                      : client.left + 10;
    ParentBackground background(*record);
    RECT behind = {x - 2, client.top, x + extent.cx + 2, client.top + extent.cy};
    FillRect(dc, &behind, background.Get());
    SetTextColor(dc, look.disabled ? GetSysColor(COLOR_GRAYTEXT) : record->text_colour);
    RECT at = {x, client.top, x + extent.cx, client.top + extent.cy};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &at, DT_SINGLELINE);
  }
  canvas.Finish();
}

}  // namespace nx
