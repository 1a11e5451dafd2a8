/*
 * Keeps the recorded calls and the test's reaction in function-local statics shared by every test
 * of the program. RecordEvent asks the runtime for the current event source, appends the call and
 * then runs the reaction. The checks compare the recording with an expected sequence and, on a
 * mismatch, print both side by side. ForgetEvents clears the recording but leaves the reaction in
 * place.
 */
#include "tests/support/event_recorder.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <utility>

#include "runtime/core/service.h"

namespace nxtest {
namespace {

std::vector<EventCall>& Events() {
  static std::vector<EventCall> events;
  return events;
}

std::function<void(const EventCall&)>& Reaction() {
  static std::function<void(const EventCall&)> reaction;
  return reaction;
}

std::string Describe(const EventCall& call) {
  std::ostringstream out;
  out << call;
  return out.str();
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const EventCall& call) {
  std::ostringstream line;
  // Ids print in uppercase hex and arguments as signed 32-bit numbers: window 16, unit 42 and
  // arguments 0xFFFFFFFF, 3 give "window 0x10 unit 0x2A Click(-1, 3)".
  line << std::hex << std::uppercase << "window 0x" << call.window << " unit 0x" << call.unit
       << std::dec << ' ' << call.procedure << '(';
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i) line << ", ";
    line << static_cast<std::int32_t>(call.args[i]);
  }
  line << ')';
  return out << line.str();
}

void RecordEvent(const char* procedure, std::vector<nx::Word> args) {
  std::uint32_t source[2] = {0, 0};  // window id, unit id
  // The runtime fills the two-word buffer with the window and unit ids; the zeros stay when it
  // names no source.
  nx::RuntimeService(nx::kSvcEventSource, reinterpret_cast<nx::Word>(source), 0);
  Events().push_back({source[0], source[1], procedure, std::move(args)});
  // A copy: the reaction may record further calls (nested events) or forget them all.
  EventCall call = Events().back();
  if (Reaction()) {
    // The reaction is copied before it runs, so one that calls ReactToEvents to replace itself
    // still finishes on a live function object.
    auto reaction = Reaction();
    reaction(call);
  }
}

const std::vector<EventCall>& RecordedEvents() {
  return Events();
}

void ForgetEvents() {
  Events().clear();
}

int EventCount(const std::string& procedure) {
  return static_cast<int>(std::count_if(Events().begin(), Events().end(), [&](const EventCall& c) {
    return c.procedure == procedure;
  }));
}

void ReactToEvents(std::function<void(const EventCall& call)> reaction) {
  Reaction() = std::move(reaction);
}

namespace {

// Lists both sequences entry by entry, marking the first entry where they part.
::testing::AssertionResult Parted(const std::vector<EventCall>& actual,
                                  const std::vector<EventCall>& expected, const char* how) {
  std::size_t parted = 0;
  // parted is the length of the common prefix: for expected A, B, C and got A, X it is 1, and
  // three rows are printed.
  while (parted < actual.size() && parted < expected.size() && actual[parted] == expected[parted])
    ++parted;
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the recorded events are not " << how << " the expected ones; they part at entry "
          << parted << " (expected " << expected.size() << " calls, got " << actual.size() << ")\n";
  // The longer sequence sets the row count; the shorter one shows "-" where it has no entry.
  std::size_t rows = std::max(actual.size(), expected.size());
  for (std::size_t i = 0; i < rows; ++i) {
    std::ostringstream row;  // whole, so the width applies to the entry number
    row << (i == parted ? "=> " : "   ") << std::setw(2) << i
        << "  expected: " << (i < expected.size() ? Describe(expected[i]) : "-")
        << "\n       got:      " << (i < actual.size() ? Describe(actual[i]) : "-") << '\n';
    failure << row.str();
  }
  return failure;
}

}  // namespace

::testing::AssertionResult SameEvents(const std::vector<EventCall>& actual,
                                      const std::vector<EventCall>& expected) {
  // Equal only when every field of every call matches, in the same order and with the same length.
  if (actual == expected) return ::testing::AssertionSuccess();
  return Parted(actual, expected, "exactly");
}

::testing::AssertionResult EventsAre(const std::vector<EventCall>& expected) {
  return SameEvents(RecordedEvents(), expected);
}

::testing::AssertionResult EventsBeginWith(const std::vector<EventCall>& expected) {
  const std::vector<EventCall>& actual = RecordedEvents();
  // A longer recording passes when its first expected.size() calls match; a shorter one always
  // fails.
  if (actual.size() >= expected.size() &&
      std::equal(expected.begin(), expected.end(), actual.begin())) {
    return ::testing::AssertionSuccess();
  }
  return Parted(actual, expected, "led by");
}

}  // namespace nxtest
