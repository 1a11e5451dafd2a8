/*
 * Builds the check box unit on an auto-check BUTTON control with its own text and background
 * colours, and serialises its block through kCheckBoxFields. Create makes the background brush and
 * loads the picture before it creates the control. AfterSet pushes one stored property to the live
 * control. BeforeGet and CurrentBlock first copy the checked state back from the control, because
 * clicks change it there. Reflected colour messages are answered with the stored colours and
 * brush_, and a click raises the click event.
 */
#include "runtime/units/check_box.h"

#include <windows.h>

#include <utility>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/units/button_picture.h"
#include "runtime/units/button_styles.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/colours.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_entry_points.h"

namespace nx {

bool ReadCheckBoxBlock(std::span<const std::uint8_t> block, CheckBoxBlock* out) {
  return ReadFields(kCheckBoxFields, block, out);
}

std::vector<std::uint8_t> WriteCheckBoxBlock(const CheckBoxBlock& block) {
  return WriteFields(kCheckBoxFields, block);
}

namespace {

class CheckBox final : public ControlUnit {
 public:
  CheckBox(std::uint32_t window_id, std::uint32_t unit_id, CheckBoxBlock block)
      : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    // The brush is made before the control exists, so any colour message has a brush to return.
    MakeBrush();
    // The picture is composited over the unit's resolved background colour, unlike the push
    // button, which uses COLOR_BTNFACE.
    picture_.Load(p_.picture, ResolveColour(p_.background_colour));
    // BS_AUTOCHECKBOX lets the control toggle itself on each click, with no code here.
    style |= kButtonUnitStyle | BS_AUTOCHECKBOX | HorizontalAlignBits(p_.horizontal_alignment) |
             VerticalAlignBits(p_.vertical_alignment) | static_cast<DWORD>(picture_.StyleBit());
    // Each of these three flags adds its bit only when the stored value is exactly 1.
    if (p_.push_like == 1) style |= BS_PUSHLIKE;
    if (p_.flat == 1) style |= BS_FLAT;
    if (p_.text_on_left == 1) style |= BS_LEFTTEXT;
    if (!CreateControl(0, "BUTTON", p_.text.c_str(), style, left, top, width, height, parent, id)) {
      return false;
    }
    picture_.Show(hwnd_);
    font_.Set(p_.font);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    // Only a stored 1 checks the box; any other value unchecks it.
    SendMessageW(hwnd_, BM_SETCHECK, p_.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
  }

  CheckBoxBlock& Properties() { return p_; }

  // The side effects of a property just stored.
  std::int32_t AfterSet(std::int32_t property, bool /*changed*/) {
    // Any non-zero stored value sets the one bit and 0 clears it; ReplaceStyleBits touches no
    // other style bit.
    auto style_flag = [&](std::int32_t stored, LONG_PTR bit) {
      ReplaceStyleBits(bit, stored ? bit : 0);
    };
    switch (property) {
      case kCheckBoxPicture:
        return 1;  // a new control shows the new picture
      case kCheckBoxPushLike:
        style_flag(p_.push_like, BS_PUSHLIKE);
        return 0;
      case kCheckBoxFlat:
        style_flag(p_.flat, BS_FLAT);
        return 0;
      case kCheckBoxTextOnLeft:
        style_flag(p_.text_on_left, BS_LEFTTEXT);
        return 0;
      case kCheckBoxText:
        SetWindowTextW(hwnd_, Wide(p_.text).c_str());
        return 0;
      case kCheckBoxHorizontalAlignment:
        ReplaceStyleBits(kHorizontalAlignMask, HorizontalAlignBits(p_.horizontal_alignment));
        return 0;
      case kCheckBoxVerticalAlignment:
        ReplaceStyleBits(kVerticalAlignMask, VerticalAlignBits(p_.vertical_alignment));
        return 0;
      case kCheckBoxTextColour:
        // The text colour is read at the next colour message, so a repaint is enough.
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kCheckBoxBackColour:
        // The brush is rebuilt from the new colour before the repaint, because the colour message
        // returns it.
        MakeBrush();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
      case kCheckBoxFont:
        font_.Set(p_.font);
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
        return 0;
      case kCheckBoxChecked:
        // Setting the property overrides whatever state the user's clicks left in the control.
        SendMessageW(hwnd_, BM_SETCHECK, p_.checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
      // Bindings to data-source units: those units are not part of this runtime, so there is
      // no bound value to read; the names are kept.
      default:
        return 0;
    }
  }

  // The user toggles the box: the control's state is the truth.
  void BeforeGet(std::int32_t property) {
    // Only the checked property is read back; every other property is answered from p_.
    if (property == kCheckBoxChecked) ReadChecked();
  }

  // The control's state is the truth (the user toggles it): a rebuilt box keeps it.
  std::vector<std::uint8_t> CurrentBlock() {
    ReadChecked();
    return WriteCheckBoxBlock(p_);
  }

 private:
  // An indeterminate state, or any state other than BST_CHECKED, is stored as 0.
  void ReadChecked() { p_.checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0; }

  void MakeBrush() {
    brush_ = BrushHandle(CreateSolidBrush(ResolveColour(p_.background_colour)));
  }

  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) override {
    switch (msg) {
      case WM_COMMAND:
        // The auto-check style has toggled the state already: the procedure reads the new one.
        if (HIWORD(wp) != BN_CLICKED) return false;
        RaiseEvent(WindowId(), UnitId(), kClicked);
        *result = 0;
        return true;
      // Both colour messages are answered the same way, so the box takes the unit's colours
      // whichever one the control sends.
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        auto dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ResolveColour(p_.text_colour));
        // SetBkColor colours the area behind the text; the returned brush paints the control's
        // background.
        SetBkColor(dc, ResolveColour(p_.background_colour));
        *result = reinterpret_cast<LRESULT>(brush_.get());
        return true;
      }
      default:
        return false;
    }
  }

  CheckBoxBlock p_;
  UnitFont font_;
  ButtonPicture picture_;
  // The brush is kept as long as the unit, since the control paints with the returned handle after
  // the message has been answered.
  BrushHandle brush_;
};

}  // namespace

void* CheckBoxInterface(std::int32_t code) {
  return UnitInterface<CheckBox, kCheckBoxFields>(code);
}

}  // namespace nx
