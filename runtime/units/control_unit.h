// The base of the units built on a system control class ("BUTTON", "EDIT"): the control is
// subclassed through the framework's window object, and other code may subclass it too (the
// control restyling does, for every button and edit field of the thread).
//
// Such a subclass may sit above this one (it was installed after the control existed) or below
// it (a hook installed it while the control was being created, before this object took over).
// One that sits below and unhooks itself at WM_DESTROY by writing back the procedure it
// replaced also throws this subclass out of the chain; the unit would then never see
// WM_NCDESTROY, never tell the runtime that it is gone, and never end. The base notices that
// and puts itself back, passing later messages to the procedure the other subclass restored.
#pragma once

#include <windows.h>

#include "runtime/window/unit_object.h"

namespace nx {

class ControlUnit : public UnitObject {
 public:
  using UnitObject::UnitObject;

 protected:
  // Creates the control of a system class and subclasses it. Null on failure.
  HWND CreateControl(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, UINT control_id);

  // The unit type's own message handling; PassOn gives a message to the control.
  virtual LRESULT ControlProc(UINT msg, WPARAM wp, LPARAM lp) { return PassOn(msg, wp, lp); }
  LRESULT PassOn(UINT msg, WPARAM wp, LPARAM lp);

  // Replaces the bits of `mask` in the window style by `bits`, then lets the frame and the
  // whole control be drawn again.
  void ReplaceStyleBits(LONG_PTR mask, LONG_PTR bits);

 private:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) final;

  // Set when a subclass below this one unhooked itself: the procedure it wrote back.
  WNDPROC restored_ = nullptr;
};

}  // namespace nx
