// A record of the event procedures a test program's windows called, checked as whole
// sequences: each call with the window and unit the runtime named as its source, the
// procedure, and the arguments it received. A failed check shows both sequences entry by
// entry, marking where they part.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/core/types.h"

namespace nxtest {

struct EventCall {
  std::uint32_t window = 0;  // the runtime's event source; 0 when it named none
  std::uint32_t unit = 0;    // the window item's id (kWindowItem) for the window's own events
  std::string procedure;
  std::vector<nx::Word> args;

  bool operator==(const EventCall& other) const {
    return window == other.window && unit == other.unit && procedure == other.procedure &&
           args == other.args;
  }
};
std::ostream& operator<<(std::ostream& out, const EventCall& call);

// Called first thing by every recording procedure: appends the call with the current event
// source, then runs the test's reaction (when one is set).
void RecordEvent(const char* procedure, std::vector<nx::Word> args = {});

// The calls recorded since the last ForgetEvents, in order.
const std::vector<EventCall>& RecordedEvents();
void ForgetEvents();
// How many recorded calls went to `procedure`.
int EventCount(const std::string& procedure);

// What a test makes the program do from inside an event procedure: run after each call is
// recorded, with the call. Null stops it; ResetWindows clears it between tests.
void ReactToEvents(std::function<void(const EventCall& call)> reaction);

// Success when `actual` is exactly `expected`, else a failure listing both sequences.
::testing::AssertionResult SameEvents(const std::vector<EventCall>& actual,
                                      const std::vector<EventCall>& expected);
// The same for the recorded calls.
::testing::AssertionResult EventsAre(const std::vector<EventCall>& expected);
// Success when the recorded calls begin with `expected` (what follows is not checked: for
// events the system may raise again on its own, such as a window's moves), else the same
// failure.
::testing::AssertionResult EventsBeginWith(const std::vector<EventCall>& expected);

}  // namespace nxtest
