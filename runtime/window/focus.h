// Which unit gets the keyboard focus: the first focus of a window, and moving the focus with
// Tab, Shift+Tab, the arrow keys among option buttons, and from labels.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/window/window_map.h"

namespace nx {

// The unit a window gives the focus to when it gets it and remembers none: among the units
// whose control is visible and enabled, whose type may take the first focus and which are tab
// stops, the one with the smallest tab order; on a tie the one later in the template. -1: none.
std::int32_t FirstFocusUnit(const WindowRecord& record);

enum class Traversal { kNormal, kOptions, kInsideContainer };

// Focus candidates in traversal order: ascending tab order, and on equal tab order the unit
// later in the template first. `from` (a unit position) restricts option mode to option
// buttons with the same parent window, and container mode to descendants of its control.
std::vector<std::uint32_t> FocusCandidates(const WindowRecord& record, std::int32_t from,
                                           Traversal mode);

// Moves the focus forward or backward from the unit at `from` (-1: from the window itself).
// In option mode the picked option button is also checked, the others of its group cleared
// and its event 0 raised. Returns the unit that got the focus, or -1.
std::int32_t MoveFocus(WindowRecord& record, std::int32_t from, bool forward, Traversal mode);

}  // namespace nx
