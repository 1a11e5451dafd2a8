// Input becoming events on the test window: a real click, the focus keys, and events raised by
// units after loading.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "tests/support/user_input.h"
#include "tests/window/creation/test_units.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

void SendKey(WORD key, bool shift = false) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = flags;
    inputs.push_back(in);
  };
  if (shift) add(VK_SHIFT, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    nx::Gates().LoadStartupWindow(kMainWindow);
    window_ = HandleOf(kMainWindow, 0);
    ASSERT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_; }));
    ForgetEvents();
  }
  void TearDown() override { ResetWindows(); }
  HWND window_ = nullptr;
};

TEST_F(WindowEvents, ARealClickOnAUnitBindingMinus2CallsItWithCoordinatesAndKeyState) {
  HWND jia = HandleOf(kMainWindow, kBoxJia);
  RECT r;
  GetWindowRect(jia, &r);
  ClickAt({r.left + 25, r.top + 11});
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnReleased") == 1; }))
      << "the procedure did not run";
  // At (25, 11) of the unit, with no Ctrl, Shift or Alt.
  EXPECT_TRUE(EventsAre({{kMainWindow, kBoxJia, "OnReleased", {25, 11, 0}}}));
}

TEST_F(WindowEvents, TabAndShiftTabMoveTheFocusInTabOrder) {
  // Tab order 0 before 1; among equal orders the later unit first: 丙, 乙, then 甲.
  ASSERT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxBing); }))
      << "the window gives the first focus to 丙";
  SendKey(VK_TAB);
  EXPECT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxYi); }));
  SendKey(VK_TAB);
  EXPECT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxJia); }));
  SendKey(VK_TAB);
  EXPECT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxBing); }))
      << "wraps to the first";
  SendKey(VK_TAB, true);
  EXPECT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxJia); }))
      << "Shift+Tab goes back";
}

TEST_F(WindowEvents, ADisabledUnitIsSkippedByTab) {
  ASSERT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxBing); }));
  nx::Gates().WriteProperty(kMainWindow, kBoxYi, 6, -1, 1, 0);
  SendKey(VK_TAB);
  EXPECT_TRUE(PumpUntil([] { return GetFocus() == HandleOf(kMainWindow, kBoxJia); }));
}

TEST_F(WindowEvents, UnitEventsAfterLoadingReachTheirProcedure) {
  const char* caption = "x";
  nx::Gates().WriteProperty(kMainWindow, kInnerBox, kBoxCaption, -1,
                            reinterpret_cast<nx::Word>(caption), 0);
  EXPECT_TRUE(EventsAre({{kMainWindow, kInnerBox, "OnBoxEvent", {2}}}));
}

}  // namespace
}  // namespace nxtest
