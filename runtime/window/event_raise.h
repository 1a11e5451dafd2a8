// Raising events from the window layer and the units: a thin layer over the event records.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "runtime/core/event_numbers.h"

namespace nx {

struct EventOutcome {
  bool ran = false;        // a procedure was bound and ran
  bool has_value = false;  // it returned a value
  std::uint32_t value = 0;

  // "A returned 0 swallows the message."
  bool Swallows() const { return has_value && value == 0; }
};

// Raises event `event` of unit `unit_id` (0: the window itself) of window `window_id` with up to
// five one-word arguments.
EventOutcome RaiseEvent(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event,
                        std::initializer_list<std::uint32_t> args = {});

// The key state argument of the common events: 1 Ctrl, 2 Shift, 4 Alt, as they are now.
std::uint32_t CurrentKeyState();

}  // namespace nx
