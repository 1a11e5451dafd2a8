#include "runtime/units/control_unit.h"

namespace nx {

HWND ControlUnit::CreateControl(DWORD ex_style, const char* class_name, const char* title,
                                DWORD style, int x, int y, int width, int height, HWND parent,
                                UINT control_id) {
  return CreateSubclassed(ex_style, class_name, title, style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)));
}

LRESULT ControlUnit::PassOn(UINT msg, WPARAM wp, LPARAM lp) {
  if (restored_) return CallWindowProcW(restored_, hwnd_, msg, wp, lp);
  return Default(msg, wp, lp);
}

LRESULT ControlUnit::UnitProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_DESTROY) return ControlProc(msg, wp, lp);
  // A subclass above this one changes the procedure only after this call returns; a change
  // seen now was made below, by a subclass that unhooked itself and this one with it.
  LONG_PTR before = GetWindowLongPtrW(hwnd_, GWLP_WNDPROC);
  LRESULT result = ControlProc(msg, wp, lp);
  LONG_PTR after = hwnd_ ? GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) : before;
  if (after != before) {
    restored_ = reinterpret_cast<WNDPROC>(after);
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, before);
  }
  return result;
}

void ControlUnit::ReplaceStyleBits(LONG_PTR mask, LONG_PTR bits) {
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~mask) | (bits & mask));
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace nx
