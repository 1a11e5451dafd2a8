// The timer: its event at its interval, 0 (or a negative value) stopping it, a rewrite of the
// same interval leaving the running count alone, and its block. Tick counts are checked
// against generous limits only.
#include <gtest/gtest.h>

#include "runtime/units/timer_unit.h"
#include "tests/units/display/display_windows.h"

namespace nxtest {
namespace {

constexpr std::int32_t kInterval = 8 + nx::kTimerInterval;
constexpr UINT_PTR kSystemTimerId = 1000;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ForgetEvents();
    ASSERT_TRUE(LoadWindow(kMainWindow));
  }
  void TearDown() override { ResetWindows(); }

  static int TicksDuring(DWORD ms) {
    ForgetEvents();
    PumpFor(ms);
    return EventCount("OnTick");
  }
};

TEST_F(TimerTest, TheIntervalFromTheTemplateStartsItAtCreation) {
  EXPECT_EQ(ReadInt(kTicker, kInterval), 40);
  EXPECT_TRUE(PumpUntil([] { return EventCount("OnTick") >= 5; }))
      << "five ticks of 40 ms within five seconds";
  HWND timer = HandleOf(kMainWindow, kTicker);
  EXPECT_FALSE(IsWindowVisible(timer)) << "a timer is never shown";
  WriteInt(kTicker, 5, 1);
  EXPECT_FALSE(IsWindowVisible(timer));
}

TEST_F(TimerTest, IntervalZeroStopsItAndANewIntervalStartsItAgain) {
  WriteInt(kTicker, kInterval, 0);
  EXPECT_EQ(ReadInt(kTicker, kInterval), 0);
  EXPECT_EQ(TicksDuring(300), 0);
  WriteInt(kTicker, kInterval, 20);
  EXPECT_TRUE(PumpUntil([] { return EventCount("OnTick") >= 3; }));
}

TEST_F(TimerTest, ANegativeIntervalIsStoredAsZeroAndStopsIt) {
  WriteInt(kTicker, kInterval, -5);
  EXPECT_EQ(ReadInt(kTicker, kInterval), 0);
  EXPECT_EQ(TicksDuring(300), 0);
}

TEST_F(TimerTest, WritingTheSameIntervalDoesNotRestartTheCount) {
  // With the system timer taken away behind the unit's back, only a restart could bring the
  // ticks back.
  HWND timer = HandleOf(kMainWindow, kTicker);
  ASSERT_TRUE(KillTimer(timer, kSystemTimerId));
  WriteInt(kTicker, kInterval, 40);
  EXPECT_EQ(TicksDuring(400), 0);
  WriteInt(kTicker, kInterval, 30);
  EXPECT_TRUE(PumpUntil([] { return EventCount("OnTick") >= 1; }))
      << "a different interval restarts it";
}

}  // namespace
}  // namespace nxtest
