/*
 * Replaces a window's edge styles with those of one shared border number, then has the frame
 * recalculated without moving or resizing it.
 */
#include "runtime/units/border_style.h"

namespace nx {

void ApplyBorderStyle(HWND hwnd, int style) {
  if (!hwnd) return;
  constexpr LONG_PTR kBorderExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;
  // Both masks are cleared first, so no bit of the previous style survives, and 0 or an unknown
  // value leaves no border at all.
  LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & ~kBorderExStyles;
  LONG_PTR plain = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER);
  switch (style) {
    case 1:
      ex |= WS_EX_CLIENTEDGE;
      break;
    case 2:
      ex |= WS_EX_DLGMODALFRAME;
      break;
    case 3:
      ex |= WS_EX_STATICEDGE;
      break;
    case 4:
      ex |= WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
      break;
    case 5:
      plain |= WS_BORDER;
      break;
    default:
      break;
  }
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ex);
  SetWindowLongPtrW(hwnd, GWL_STYLE, plain);
  // SWP_FRAMECHANGED is what makes the changed frame styles take effect.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace nx
