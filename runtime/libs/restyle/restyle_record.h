// One restyled control: its record in the restyle list, and the state flags its messages keep.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/libs/restyle/restyle_kinds.h"

namespace nx {

enum RestyleState : std::uint32_t {
  kStateDisabled = 0x00000001,
  kStatePressed = 0x00000002,
  kStateHot = 0x00000004,
  kStateFocused = 0x00000010,
  kStateHorizontal = 0x00000020,  // up-down: UDS_HORZ
  kStateComboSimple = 0x00001000,
  kStateComboDropDown = 0x00002000,
  kStateComboDropDownList = 0x00004000,
  // Push button: default button. Up-down: the pointer is over the first half. Edit field: an
  // up-down sits at its left.
  kStateFirst = 0x00010000,
  // Button: checked. Edit field: an up-down sits at its right.
  kStateSecond = 0x00020000,
  kStateIndeterminate = 0x00040000,
  kStateAlignLeft = 0x00100000,   // up-down left of its buddy
  kStateAlignRight = 0x00200000,  // up-down right of its buddy
  kStateReadOnly = 0x10000000,    // edit field
};

struct RestyleRecord {
  HWND window;
  ControlKind kind;
  std::uint32_t state;
  COLORREF background;      // colour of the parent's background brush, at the last erase
  COLORREF text_colour;     // text colour the parent chose, at the last erase
  HBRUSH background_brush;  // what the parent answered to WM_CTLCOLORBTN
  WNDPROC previous;         // the procedure ours replaced
  RestyleRecord* next;
  // The look was taken away while another procedure had subclassed the control on top of ours
  // (the runtime's own window objects do so for controls created after the hook attached
  // them). Ours cannot leave the chain then without cutting that procedure off, so it stays
  // and only passes every message on, until the control is destroyed.
  bool passing_through;
  // A Unicode control (IsWindowUnicode): ours is put in, called and put out with the W
  // functions, so its messages stay UTF-16; an ANSI control keeps the A functions, and so its
  // ANSI messages. Either way no text crosses a code page it did not cross before.
  bool unicode;
};

// Action words a state handler answers: which procedures run, and in which order.
enum RestyleAction : std::uint32_t {
  kActCommon = 0x10000,    // the common state handler runs too
  kActPrevious = 0x20000,  // call the previous procedure
  kActDefault = 0x40000,   // call DefWindowProc (W or A, as the control is)
  kActDraw = 0x80000,      // draw the control
  kActPreviousAfter = 0x100000,
  kActDefaultAfter = 0x200000,
  kActResult = 0x800000,  // the message's result is the low 16 bits
};

}  // namespace nx
