/*
 * Turns each window message sent to a restyled control into an action word of kAct bits, updating
 * the record's state flags on the way. KindState picks the handler for the record's kind from a
 * fixed table. A word that contains kActCommon asks the caller to run CommonState as well.
 * CommonState deals with focus, enabling and hovering for every kind. The flags live in the
 * record, so they carry over from one message to the next.
 */
#include "runtime/libs/restyle/restyle_state.h"

#include <windowsx.h>

#include <iterator>

namespace nx {
namespace {

// kActCommon is included so that focus, enable and mouse messages a kind does not handle still
// reach CommonState.
constexpr std::uint32_t kPassOn = kActPrevious | kActCommon;     // any message a kind leaves alone
constexpr std::uint32_t kRepaint = kActPrevious | kActDraw;      // let the control act, then draw
constexpr std::uint32_t kReplacePaint = kActDefault | kActDraw;  // validate, then draw ours

// Sets or clears one flag. For example, state 0b101 with bit 0b100 and on false gives 0b001.
void SetBit(RestyleRecord* record, std::uint32_t bit, bool on) {
  record->state = on ? (record->state | bit) : (record->state & ~bit);
}

// BM_SETCHECK maps BST_CHECKED to kStateSecond and BST_INDETERMINATE to kStateIndeterminate, so
// BST_UNCHECKED clears both. The handled cases return no kActCommon, so CommonState never sees
// them.
std::uint32_t ButtonState(RestyleRecord* record, UINT msg, WPARAM wp, LPARAM /*lp*/) {
  switch (msg) {
    case WM_PAINT:
    case WM_SETTEXT:
      return kReplacePaint;
    case WM_ERASEBKGND:
      return kActPrevious;
    case BM_SETCHECK:
      SetBit(record, kStateSecond, wp == BST_CHECKED);
      SetBit(record, kStateIndeterminate, wp == BST_INDETERMINATE);
      return kRepaint;
    case BM_SETSTATE:
      SetBit(record, kStatePressed, wp != 0);
      return kRepaint;
    case BM_SETSTYLE:
      // Bit 0x1 of a push button's style is BS_DEFPUSHBUTTON, so kStateFirst tracks whether the
      // button is the default.
      SetBit(record, kStateFirst, (wp & 0x1) != 0);
      return kRepaint;
    default:
      return kPassOn;
  }
}

std::uint32_t EditState(RestyleRecord* record, UINT msg, WPARAM /*wp*/, LPARAM /*lp*/) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return kRepaint;
    // The hot flag is set only on the first non-client move. Later moves pass straight on, so the
    // paint is replaced only when the flag changes.
    case WM_NCMOUSEMOVE:
      if (record->state & kStateHot) return kPassOn;
      record->state |= kStateHot;
      return kReplacePaint;
    case WM_MOUSELEAVE:
      if (!(record->state & kStateHot)) return kPassOn;
      record->state &= ~kStateHot;
      return kReplacePaint;
    default:
      return kPassOn;
  }
}

// The list of a combo box has no row of its own: it repaints its frame as an edit field does
// when it paints.
std::uint32_t DropDownListState(RestyleRecord* /*record*/, UINT msg, WPARAM /*wp*/, LPARAM /*lp*/) {
  return msg == WM_PAINT || msg == WM_NCPAINT ? kRepaint : kPassOn;
}

std::uint32_t ComboState(RestyleRecord* record, UINT msg, WPARAM /*wp*/, LPARAM /*lp*/) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
      return kRepaint;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      SetBit(record, kStatePressed, msg == WM_LBUTTONDOWN);
      return kRepaint;
    default:
      return kPassOn;
  }
}

// Only WM_MOUSEMOVE reads lp. The other cases ignore it.
std::uint32_t UpDownState(RestyleRecord* record, UINT msg, WPARAM /*wp*/, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
      return kReplacePaint;
    case WM_MOUSEMOVE: {
      RECT client;
      GetClientRect(record->window, &client);
      // Works out which half the cursor is in. For a horizontal control 30 wide, x 14 is in the
      // first half because 14 < 30/2 = 15.
      bool first = (record->state & kStateHorizontal) ? GET_X_LPARAM(lp) < client.right / 2
                                                      : GET_Y_LPARAM(lp) < client.bottom / 2;
      // Even when the half is unchanged, kActCommon is returned so that CommonState still handles
      // hovering.
      if (first == ((record->state & kStateFirst) != 0)) return kActCommon;
      SetBit(record, kStateFirst, first);
      return kRepaint | kActCommon;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      SetBit(record, kStatePressed, msg == WM_LBUTTONDOWN);
      return kRepaint;
    case WM_ERASEBKGND:
      return kActResult | 1;  // the drawing covers the whole control
    default:
      return kPassOn;
  }
}

std::uint32_t FramedState(RestyleRecord* /*record*/, UINT msg, WPARAM /*wp*/, LPARAM /*lp*/) {
  return msg == WM_PAINT || msg == WM_NCPAINT ? kReplacePaint : kPassOn;
}

std::uint32_t OtherState(RestyleRecord*, UINT, WPARAM, LPARAM) {
  return kPassOn;
}

using StateHandler = std::uint32_t (*)(RestyleRecord*, UINT, WPARAM, LPARAM);

// Indexed by record->kind, so the order must match the kind numbers. Kinds 7 to 10 get only the
// default pass-on.
constexpr StateHandler kKindHandlers[] = {
    &ButtonState,        //  0 push button
    &ButtonState,        //  1 check box
    &ButtonState,        //  2 radio button
    &EditState,          //  3 edit field
    &ComboState,         //  4 combo box
    &UpDownState,        //  5 up-down
    &FramedState,        //  6 scroll bar (never attached)
    &OtherState,         //  7
    &OtherState,         //  8
    &OtherState,         //  9
    &OtherState,         // 10
    &FramedState,        // 11 group box
    &DropDownListState,  // 12 drop-down list
};

}  // namespace

std::uint32_t KindState(RestyleRecord* record, UINT msg, WPARAM wp, LPARAM lp) {
  auto kind = static_cast<std::size_t>(record->kind);
  // Kinds past the table end pass on. A negative kind converts to a huge size_t and is caught by
  // the same test.
  if (kind >= std::size(kKindHandlers)) return kPassOn;
  return kKindHandlers[kind](record, msg, wp, lp);
}

// The default returns kActPrevious without kActCommon, so a common pass never asks for itself
// again.
std::uint32_t CommonState(RestyleRecord* record, UINT msg, WPARAM wp, LPARAM /*lp*/) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetBit(record, kStateFocused, msg == WM_SETFOCUS);
      return kRepaint;
    case WM_ENABLE:
      SetBit(record, kStateDisabled, wp == 0);
      return kRepaint;
    case WM_MOUSEMOVE:
      // No new tracking starts while the control is already hot or the left button is held.
      // Dragging across the control therefore does not make it hot.
      if ((record->state & kStateHot) || (wp & MK_LBUTTON)) return kActPreviousAfter;
      {
        // TME_LEAVE asks for one WM_MOUSELEAVE. The leave case below clears kStateHot, so the next
        // move over the control registers tracking again.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, record->window, 0};
        TrackMouseEvent(&track);
      }
      record->state |= kStateHot;
      return kRepaint;
    case WM_MOUSELEAVE:
      if (!(record->state & kStateHot)) return kActPreviousAfter;
      record->state &= ~kStateHot;
      return kRepaint;
    default:
      return kActPrevious;
  }
}

}  // namespace nx
