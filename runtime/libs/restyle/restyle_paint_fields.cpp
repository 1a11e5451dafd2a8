// Edit fields, drop-down lists, combo boxes and up-down controls: flat frames in the scheme's
// field colour, and arrow buttons.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "runtime/libs/restyle/restyle_draw.h"
#include "runtime/libs/restyle/restyle_list.h"
#include "runtime/libs/restyle/restyle_paint.h"

namespace nx {
namespace {

bool Disabled(const RestyleRecord& r) {
  return (r.state & kStateDisabled) != 0;
}

// A disabled control's frame is a darker shade of the system button face; an enabled one takes the
// scheme's field frame colour.
COLORREF FieldFrame(const RestyleRecord& r, const Scheme& scheme) {
  return Disabled(r) ? DisabledShade(0x202020) : scheme.field_frame;
}

// The inner frame: the face where no text can be typed, the window colour elsewhere.
HBRUSH InnerBrush(const RestyleRecord& r) {
  bool inert = Disabled(r) || (r.state & kStateReadOnly);
  return GetSysColorBrush(inert ? COLOR_BTNFACE : COLOR_WINDOW);
}

// The frame in the field colour and the inner frame, on the window rectangle.
void DrawFieldFrames(HDC dc, const RECT& window, const RestyleRecord& r, const Scheme& scheme) {
  // The outer ring lies on the window's edge and the inner ring just inside it, both over the
  // copied image, so the control's own content stays.
  FrameColour(dc, window, FieldFrame(r, scheme));
  RECT inner = Shrunk(window, 1);
  FrameRect(dc, &inner, InnerBrush(r));
}

}  // namespace

void DrawEditFrame(RestyleRecord* record, const Scheme& scheme) {
  auto style = static_cast<std::uint32_t>(GetWindowLongW(record->window, GWL_STYLE));
  auto ex_style = static_cast<std::uint32_t>(GetWindowLongW(record->window, GWL_EXSTYLE));
  // Without a border or a client or static edge the control has no frame to replace, so it keeps
  // its own painting.
  if (!(style & WS_BORDER) && !(ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return;
  // An empty drop-down list gets no frame.
  if (record->kind == kKindDropDownList && SendMessageW(record->window, LB_GETCOUNT, 0, 0) < 1)
    return;
  // The current image is copied in, because only the two outer pixel rings are drawn.
  OffscreenCanvas canvas(record->window, true);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  RECT window = canvas.WindowRect();
  DrawFieldFrames(dc, window, *record, scheme);
  if (record->kind == kKindEditField) {
    // A white line on the side where an up-down sits joins the two.
    BrushHandle white(CreateSolidBrush(RGB(255, 255, 255)));
    // The line overwrites the frame's right column between its corners, so an up-down at the right
    // meets the field without a dark seam; kStateFirst does the same on the left.
    if (record->state & kStateSecond) {
      RECT line = {window.right - 1, window.top + 1, window.right, window.bottom - 1};
      FillRect(dc, &line, white.get());
    }
    if (record->state & kStateFirst) {
      RECT line = {window.left, window.top + 1, window.left + 1, window.bottom - 1};
      FillRect(dc, &line, white.get());
    }
  }
  canvas.Finish();
}

void DrawComboBox(RestyleRecord* record, const Scheme& scheme) {
  OffscreenCanvas canvas(record->window, true);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  RECT window = canvas.WindowRect();
  DrawFieldFrames(dc, window, *record, scheme);
  // The button is as wide as the vertical scroll thumb is high and sits 2 pixels in from the
  // right, top and bottom; e.g. a 100-wide window with a thumb of 17 gives left 81 and right 98.
  int thumb = GetSystemMetrics(SM_CYVTHUMB);
  RECT button = {window.right - 2 - thumb, window.top + 2, window.right - 2, window.bottom - 2};
  // In a narrow combo box the button's left edge is clamped so it never crosses the two frames on
  // the left.
  if (button.left < window.left + 2) button.left = window.left + 2;
  // The button's own edge ring takes the inner colour, and the arrow button is drawn one pixel
  // inside it.
  FrameRect(dc, &button, InnerBrush(*record));
  DrawArrowButton(dc, Shrunk(button, 1), ArrowDirection::kDown, scheme,
                  (record->state & kStatePressed) != 0, (record->state & kStateHot) != 0,
                  Disabled(*record));
  canvas.Finish();
}

void DrawUpDown(RestyleRecord* record, const Scheme& scheme) {
  // Every pixel is painted, the whole window first in the frame colour, so the current image need
  // not be copied.
  OffscreenCanvas canvas(record->window, false);
  if (!canvas.Ok()) return;
  HDC dc = canvas.Dc();
  RECT window = canvas.WindowRect();
  FillColour(dc, window, FieldFrame(*record, scheme));

  // Joined to a restyled buddy edit: the side towards it takes the edit's inner colour.
  if (record->state & (kStateAlignLeft | kStateAlignRight)) {
    // The buddy comes from the up-down itself and is looked up in the restyle list; an unrestyled
    // or pass-through buddy leaves the dark edge.
    auto buddy = reinterpret_cast<HWND>(SendMessageW(record->window, UDM_GETBUDDY, 0, 0));
    const RestyleRecord* edit = buddy ? FindRestyled(buddy) : nullptr;
    if (edit && edit->kind == kKindEditField && !edit->passing_through) {
      // Aligned right puts the edit on the left, so the left column is lightened; aligned left
      // lightens the right column.
      RECT line = (record->state & kStateAlignRight)
                      ? RECT{window.left, window.top + 1, window.left + 1, window.bottom - 1}
                      : RECT{window.right - 1, window.top + 1, window.right, window.bottom - 1};
      // The edit's own inner brush matches the inner ring DrawEditFrame gives it, so the two read
      // as one field.
      FillRect(dc, &line, InnerBrush(*edit));
    }
  }

  RECT inner = Shrunk(window, 1);
  bool horizontal = (record->state & kStateHorizontal) != 0;
  RECT first = inner;
  RECT second = inner;
  if (horizontal) {
    // The halves split at the midpoint; e.g. inner left 1 and right 16 give first 1 to 8 and
    // second 8 to 16, the odd pixel going to the second.
    first.right = second.left = (inner.left + inner.right) / 2;
  } else {
    first.bottom = second.top = (inner.top + inner.bottom) / 2;
  }
  // kStateFirst tells which half the pointer is over, so hot and pressed light only that half.
  bool over_first = (record->state & kStateFirst) != 0;
  bool hot = (record->state & kStateHot) != 0;
  bool pressed = (record->state & kStatePressed) != 0;
  DrawArrowButton(dc, first, horizontal ? ArrowDirection::kLeft : ArrowDirection::kUp, scheme,
                  pressed && over_first, hot && over_first, Disabled(*record));
  DrawArrowButton(dc, second, horizontal ? ArrowDirection::kRight : ArrowDirection::kDown, scheme,
                  pressed && !over_first, hot && !over_first, Disabled(*record));
  canvas.Finish();
}

}  // namespace nx
