/*
 * Builds the push button unit on the system BUTTON class and serialises its block through
 * kButtonFields. Create loads the picture first, because its kind decides whether BS_ICON or
 * BS_BITMAP goes into the style; it then creates the control and hands it the image and font.
 * AfterSet applies one stored property to the live control, and a clicked notification reflected
 * from the parent raises the click event.
 */
#include "runtime/units/button.h"

#include <windows.h>

#include <utility>

#include "runtime/core/wide_text.h"
#include "runtime/units/button_picture.h"
#include "runtime/units/button_styles.h"
#include "runtime/units/control_unit.h"
#include "runtime/units/unit_font.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_entry_points.h"

namespace nx {

bool ReadButtonBlock(std::span<const std::uint8_t> block, ButtonBlock* out) {
  return ReadFields(kButtonFields, block, out);
}

std::vector<std::uint8_t> WriteButtonBlock(const ButtonBlock& block) {
  return WriteFields(kButtonFields, block);
}

namespace {

class Button final : public ControlUnit {
 public:
  Button(std::uint32_t window_id, std::uint32_t unit_id, ButtonBlock block)
      : ControlUnit(window_id, unit_id), p_(std::move(block)) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    // A picture that cannot be shown is dropped; the text shows instead.
    picture_.Load(p_.picture, GetSysColor(COLOR_BTNFACE));
    style |= kButtonUnitStyle | HorizontalAlignBits(p_.horizontal_alignment) |
             VerticalAlignBits(p_.vertical_alignment) | static_cast<DWORD>(picture_.StyleBit());
    // Only the value 1 adds BS_DEFPUSHBUTTON; any other value keeps the plain push button type.
    if (p_.default_button == 1) style |= BS_DEFPUSHBUTTON;
    // On failure the picture stays loaded in picture_ until the unit is destroyed.
    if (!CreateControl(0, "BUTTON", p_.text.c_str(), style, left, top, width, height, parent, id)) {
      return false;
    }
    // The image can only be handed over once the window exists.
    picture_.Show(hwnd_);
    font_.Set(p_.font);
    // FALSE asks for no redraw at creation; a font change in AfterSet passes TRUE so the new font
    // shows at once.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    return true;
  }

  ButtonBlock& Properties() { return p_; }

  // The side effects of a property just stored.
  std::int32_t AfterSet(std::int32_t property, bool /*changed*/) {
    switch (property) {
      case kButtonPicture:
        return 1;  // a new control shows the new picture
      case kButtonDefault:
        // BM_SETSTYLE replaces the type bits, so whoever else watches the button's style (the
        // control restyling) hears of it; then the frame and face are drawn again.
        SendMessageW(hwnd_, BM_SETSTYLE, p_.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     FALSE);
        ReplaceStyleBits(kButtonTypeMask, p_.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        return 0;
      case kButtonText:
        // The stored narrow text is converted to wide characters for the W call.
        SetWindowTextW(hwnd_, Wide(p_.text).c_str());
        return 0;
      case kButtonHorizontalAlignment:
        // The mask covers only BS_LEFT and BS_RIGHT. For example, alignment 2 sets BS_RIGHT and
        // clears BS_LEFT, and values outside 0 to 2 are clamped to the nearer end.
        ReplaceStyleBits(kHorizontalAlignMask, HorizontalAlignBits(p_.horizontal_alignment));
        return 0;
      case kButtonVerticalAlignment:
        ReplaceStyleBits(kVerticalAlignMask, VerticalAlignBits(p_.vertical_alignment));
        return 0;
      case kButtonFont:
        font_.Set(p_.font);
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
        return 0;
      default:
        return 0;
    }
  }

  bool IsDefaultButton() const {
    // This reads the live style, so a default set through AfterSet's BM_SETSTYLE counts; with no
    // window it is false.
    return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & 0x1F) == BS_DEFPUSHBUTTON;
  }

 private:
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM /*lp*/, LRESULT* result) override {
    // Other messages and command codes return false, so they are left for the caller to handle.
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    RaiseEvent(WindowId(), UnitId(), kClicked);
    *result = 0;
    return true;
  }

  ButtonBlock p_;
  UnitFont font_;
  ButtonPicture picture_;
};

}  // namespace

void* ButtonInterface(std::int32_t code) {
  return UnitInterface<Button, kButtonFields>(code);
}

}  // namespace nx
