// The recorder the window, unit and restyling tests check their events with: sequences compare
// whole, entry by entry and field by field, and a failure shows both sequences and where they
// part, so a wrong event can neither pass nor hide in the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

// A button release on box Jia of the main window; each case below changes exactly one field of
// this call.
const EventCall kClick = {kMainWindow, kBoxJia, "OnReleased", {25, 11, 0}};

class EventRecorder : public ::testing::Test {
 protected:
  // Windows are reset before and after each test, so each one starts and ends with none loaded.
  void SetUp() override { ResetWindows(); }
  void TearDown() override { ResetWindows(); }
};

TEST_F(EventRecorder, EverySingleFieldMakesTwoCallsDiffer) {
  struct Case {
    const char* what;
    EventCall other;
  } cases[] = {
      {"window", {kClosingWindow, kBoxJia, "OnReleased", {25, 11, 0}}},
      {"unit", {kMainWindow, kBoxYi, "OnReleased", {25, 11, 0}}},
      {"procedure", {kMainWindow, kBoxJia, "OnBoxEvent", {25, 11, 0}}},
      {"an argument", {kMainWindow, kBoxJia, "OnReleased", {25, 12, 0}}},
      {"the argument count", {kMainWindow, kBoxJia, "OnReleased", {25, 11}}},
  };
  EXPECT_TRUE(SameEvents({kClick}, {kClick}));
  for (const Case& c : cases) {
    EXPECT_FALSE(SameEvents({kClick}, {c.other})) << c.what;
  }
  EXPECT_FALSE(SameEvents({kClick, kClick}, {kClick})) << "one call too many";
  EXPECT_FALSE(SameEvents({}, {kClick})) << "one call missing";
}

TEST_F(EventRecorder, AFailureListsBothSequencesAndMarksWhereTheyPart) {
  const EventCall created = {kMainWindow, kWindowItem, "OnCreated", {}};
  const EventCall wrong = {kMainWindow, kBoxJia, "OnReleased", {25, 99, 0}};
  ::testing::AssertionResult result = SameEvents({created, wrong}, {created, kClick});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  // Entries are numbered from 0, so a sequence that parts at its second call parts at entry 1. The
  // => marker sits on that entry, and ids print in hex without leading zeros, as 0x6010000 shows.
  EXPECT_NE(message.find("part at entry 1 (expected 2 calls, got 2)"), std::string::npos)
      << message;
  EXPECT_NE(
      message.find("=>  1  expected: window 0x52010001 unit 0x16000015 OnReleased(25, 11, 0)"),
      std::string::npos)
      << message;
  EXPECT_NE(message.find("got:      window 0x52010001 unit 0x16000015 OnReleased(25, 99, 0)"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("    0  expected: window 0x52010001 unit 0x6010000 OnCreated()"),
            std::string::npos)
      << "the entries before the parting are listed too: " << message;
}

TEST_F(EventRecorder, ACallOutsideAnyEventHasNoSourceAndALeadingSequenceIsNoWholeOne) {
  // Calls recorded directly, outside any event, carry window 0 and unit 0.
  RecordEvent("OnBoxEvent", {2});
  RecordEvent("OnMoved");
  const std::vector<EventCall> first = {{0, 0, "OnBoxEvent", {2}}};
  // EventsBeginWith accepts a matching prefix while EventsAre needs the whole sequence. The prefix
  // must start at the first call, so OnMoved alone does not begin it.
  EXPECT_TRUE(EventsBeginWith(first));
  EXPECT_FALSE(EventsAre(first)) << "a call more than expected";
  EXPECT_TRUE(EventsAre({{0, 0, "OnBoxEvent", {2}}, {0, 0, "OnMoved", {}}}));
  EXPECT_FALSE(EventsBeginWith({{0, 0, "OnMoved", {}}}));
  EXPECT_EQ(EventCount("OnMoved"), 1);
  ForgetEvents();
  // ForgetEvents empties the record, which then equals the empty sequence.
  EXPECT_TRUE(EventsAre({}));
}

TEST_F(EventRecorder, AReactionRunsAfterEachCallIsRecordedUntilItIsTakenAway) {
  std::vector<std::string> seen;
  ReactToEvents([&](const EventCall& call) {
    // The size read inside the reaction already counts the call just recorded, giving #1 and #2.
    // OnResized comes after the reaction is cleared with nullptr, so it is not seen.
    seen.push_back(call.procedure + "#" + std::to_string(RecordedEvents().size()));
  });
  RecordEvent("OnCreated");
  RecordEvent("OnMoved");
  ReactToEvents(nullptr);
  RecordEvent("OnResized");
  EXPECT_EQ(seen, (std::vector<std::string>{"OnCreated#1", "OnMoved#2"}));
}

}  // namespace
}  // namespace nxtest
