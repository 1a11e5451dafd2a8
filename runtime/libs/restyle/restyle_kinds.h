// The control kinds the restyling recognises, and the classification of a window into one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace nx {

enum ControlKind : std::int32_t {
  kKindPushButton = 0,
  kKindCheckBox = 1,
  kKindRadioButton = 2,
  kKindEditField = 3,
  kKindComboBox = 4,
  kKindUpDown = 5,
  kKindScrollBar = 6,
  kKindMonthCalendar = 7,
  kKindTabControl = 8,
  kKindProgressBar = 9,
  kKindTrackBar = 10,
  kKindGroupBox = 11,
  kKindDropDownList = 12,  // the list of a combo box
};

// The kind of a window by its class (compared without case) and style; nothing for a window
// the restyling does not know (bitmap buttons, owner-drawn buttons, simple combo boxes, the
// edits of an IP address control, list views and the rest).
std::optional<ControlKind> ClassifyControl(HWND window);

// Kinds 6 to 10 are recognised but keep their own look.
constexpr bool IsRestyledKind(ControlKind kind) {
  return (kind >= kKindPushButton && kind <= kKindUpDown) || kind == kKindGroupBox ||
         kind == kKindDropDownList;
}

}  // namespace nx
