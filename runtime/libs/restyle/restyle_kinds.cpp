/*
 * Maps a window to a control kind by its class name, compared without case, and for some classes
 * by its style. ClassifyControl reads the class name and style once, then tests the known classes
 * in turn. Buttons go to ClassifyButton, which drops bitmap buttons first, then picks the kind
 * from the type bits of the style, with BS_PUSHLIKE turning check and radio boxes into push
 * buttons. Edits inside an IP address control and simple combo boxes get no kind, nor does any
 * unlisted class.
 */
#include "runtime/libs/restyle/restyle_kinds.h"

#include <string>
#include <string_view>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/window_text.h"

namespace nx {
namespace {

std::optional<ControlKind> ClassifyButton(HWND window, std::uint32_t style) {
  // Bitmap buttons are left out before their type is looked at, whatever that type is.
  if (style & BS_BITMAP) return std::nullopt;
  bool push_like = (style & BS_PUSHLIKE) != 0;
  // BS_PUSHLIKE lies outside these low bits, so it is read separately above and only changes the
  // check and radio cases.
  switch (style & 0x1F) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      // An invisible, captionless tab-stop push button is a helper, not a control to style.
      if (GetWindowTextLengthW(window) == 0 && style == 0x40010000) return std::nullopt;
      return kKindPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return push_like ? kKindPushButton : kKindCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return push_like ? kKindPushButton : kKindRadioButton;
    case BS_GROUPBOX:
      return kKindGroupBox;
    default:
      return std::nullopt;  // user buttons, owner-drawn and newer button types
  }
}

}  // namespace

std::optional<ControlKind> ClassifyControl(HWND window) {
  std::string name = ClassNameOf(window);
  auto is = [&](std::string_view class_name) { return EqualsIgnoreCase(name, class_name); };
  auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
  // The list window a combo box opens is classified as its own kind.
  if (is("ComboLBox")) return kKindDropDownList;
  if (is("Button")) return ClassifyButton(window, style);
  if (is("Edit")) {
    // An edit whose parent is an IP address control is one of its fields and stays unstyled.
    if (HWND parent = GetParent(window);
        parent && EqualsIgnoreCase(ClassNameOf(parent), "SysIPAddress32")) {
      return std::nullopt;
    }
    return kKindEditField;
  }
  if (is("ComboBox")) {
    // The low two bits hold the combo type; only a simple combo box, whose list is always shown,
    // is left out.
    if ((style & 0x3) == CBS_SIMPLE) return std::nullopt;
    return kKindComboBox;
  }
  if (is("msctls_updown32")) return kKindUpDown;
  // Scroll bars and the classes below get a kind, but IsRestyledKind excludes them.
  if (is("ScrollBar")) return kKindScrollBar;
  if (is("SysMonthCal32")) return kKindMonthCalendar;
  if (is("SysTabControl32")) return kKindTabControl;
  if (is("msctls_progress32")) return kKindProgressBar;
  if (is("msctls_trackbar32")) return kKindTrackBar;
  return std::nullopt;
}

}  // namespace nx
