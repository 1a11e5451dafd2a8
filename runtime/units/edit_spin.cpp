/*
 * Adds an up-down control beside an edit box and passes its arrow presses on as single steps.
 * Create loads the up-down class, copies the edit box's visible and disabled state, places the
 * control, then sets its range and calls Follow. SetRange, SetClientEdge and Follow do nothing
 * until the window exists.
 */
#include "runtime/units/edit_spin.h"

#include <commctrl.h>

#include <algorithm>

#include "runtime/core/system_function.h"

namespace nx {

bool EditSpin::Create(HWND edit, UINT id, bool client_edge, int minimum, int maximum) {
  // The up-down class lives in the common controls, loaded only by a box that has a spin.
  auto init_classes =
      SystemFunction<decltype(&InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS};
  // Without the common controls entry point, no spin is made.
  if (!init_classes) return false;
  init_classes(&classes);
  LONG_PTR edit_style = GetWindowLongPtrW(edit, GWL_STYLE);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (edit_style & WS_VISIBLE) style |= WS_VISIBLE;
  if (edit_style & WS_DISABLED) style |= WS_DISABLED;
  RECT r;
  GetWindowRect(edit, &r);
  HWND parent = GetParent(edit);
  // The edit box's screen rectangle, taken as two points, becomes parent client coordinates, so
  // the spin starts at the edit box's right edge with its height.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  if (!CreateSubclassed(client_edge ? WS_EX_CLIENTEDGE : 0, UPDOWN_CLASSA, "", style, r.right,
                        r.top, kWidth, r.bottom - r.top, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    return false;
  }
  SetRange(minimum, maximum);
  Follow(edit);
  return true;
}

void EditSpin::SetRange(int minimum, int maximum) {
  if (!hwnd_) return;
  // The 32-bit form, so no range is cut to 16 bits.
  SendMessageW(hwnd_, UDM_SETRANGE32, static_cast<WPARAM>(std::min(minimum, maximum)),
               static_cast<LPARAM>(std::max(minimum, maximum)));
}

void EditSpin::SetClientEdge(bool on) {
  if (!hwnd_) return;
  LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                    on ? (ex | WS_EX_CLIENTEDGE) : (ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE)));
  // SWP_FRAMECHANGED makes the new edge take effect in the frame.
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void EditSpin::Follow(HWND edit) {
  if (!hwnd_ || !edit) return;
  HWND parent = GetParent(edit);
  if (GetParent(hwnd_) != parent) SetParent(hwnd_, parent);
  RECT r;
  GetWindowRect(edit, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  SetWindowPos(hwnd_, edit, r.right, r.top, kWidth, r.bottom - r.top, SWP_NOACTIVATE);
}

bool EditSpin::OnReflectedMessage(UINT msg, WPARAM /*wp*/, LPARAM lp, LRESULT* result) {
  if (msg != WM_NOTIFY) return false;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(lp);
  if (change->hdr.code != UDN_DELTAPOS) return false;
  // Any positive delta is reported as 1 and any negative one as -1, whatever its size. A zero
  // delta reaches no listener but is still handled.
  if (change->iDelta != 0 && listener_) listener_->OnSpin(change->iDelta > 0 ? 1 : -1);
  *result = 0;
  return true;
}

}  // namespace nx
