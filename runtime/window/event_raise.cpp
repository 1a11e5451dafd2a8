/*
 * Fills a simple event record, passes it to RaiseSimpleEvent and turns the record's result fields
 * into an EventOutcome. Also reports the current modifier keys.
 */
#include "runtime/window/event_raise.h"

#include <windows.h>

#include "runtime/core/event_call.h"

namespace nx {

EventOutcome RaiseEvent(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event,
                        std::initializer_list<std::uint32_t> args) {
  SimpleEventRecord record = {};
  record.window_id = window_id;
  record.unit_id = unit_id;
  record.event = event;
  for (std::uint32_t a : args) {
    // Any arguments after the fifth are dropped without notice.
    if (record.argument_count == 5) break;
    record.arguments[record.argument_count++] = a;
  }
  EventOutcome outcome;
  outcome.ran = RaiseSimpleEvent(&record) != 0;
  outcome.has_value = record.has_result != 0;
  outcome.value = record.result;
  return outcome;
}

std::uint32_t CurrentKeyState() {
  std::uint32_t state = 0;
  // The high bit of GetKeyState means the key is down; Ctrl and Alt together give 5.
  if (GetKeyState(VK_CONTROL) & 0x8000) state |= 1;
  if (GetKeyState(VK_SHIFT) & 0x8000) state |= 2;
  if (GetKeyState(VK_MENU) & 0x8000) state |= 4;
  return state;
}

}  // namespace nx
