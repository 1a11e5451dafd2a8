// Input becoming events on the test window: a real click, the focus keys, and events raised by
// units after loading.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "tests/support/import_patch.h"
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

int g_key_state_calls = 0;
void* g_get_key_state = nullptr;

SHORT WINAPI CountingGetKeyState(int key) {
  ++g_key_state_calls;
  return reinterpret_cast<decltype(&GetKeyState)>(g_get_key_state)(key);
}

int g_property_reads = 0;
void* g_get_prop = nullptr;

HANDLE WINAPI CountingGetPropA(HWND window, LPCSTR name) {
  ++g_property_reads;
  return reinterpret_cast<decltype(&GetPropA)>(g_get_prop)(window, name);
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

TEST_F(WindowEvents, MessagesWhoseEventsReportNoKeysDoNotAskForTheKeys) {
  // Every message of the window passes the common-event filter; the state of Ctrl, Shift and
  // Alt is a call into the window system, asked only for the mouse and key events that report
  // it. The posted ticks stand for the paints and timer ticks a window receives all the time.
  HWND jia = HandleOf(kMainWindow, kBoxJia);
  PumpFor(50);
  g_key_state_calls = 0;
  {
    ImportPatch counting("user32.dll", "GetKeyState",
                         reinterpret_cast<void*>(&CountingGetKeyState));
    ASSERT_TRUE(counting.Active());
    g_get_key_state = counting.Original();
    for (int i = 0; i < 20; ++i) PostMessageA(jia, WM_TIMER, 7, 0);
    PumpFor(50);
  }
  EXPECT_EQ(g_key_state_calls, 0);
}

TEST_F(WindowEvents, MessagesReachTheirObjectsWithoutAskingTheWindowSystemForThem) {
  // Every message of every window is routed to its object: the object is found in the
  // runtime's own table, not in a window property (a call into the window system each time).
  HWND units[] = {window_, HandleOf(kMainWindow, kBoxJia), HandleOf(kMainWindow, kBoxYi)};
  g_property_reads = 0;
  LRESULT answers = 0;
  {
    // A program that does not import GetPropA at all cannot ask it; one that does is counted.
    ImportPatch counting("user32.dll", "GetPropA", reinterpret_cast<void*>(&CountingGetPropA));
    g_get_prop = counting.Original();
    for (HWND unit : units) {
      for (int i = 0; i < 10; ++i) answers += SendMessageA(unit, WM_GETTEXTLENGTH, 0, 0);
    }
  }
  EXPECT_GT(answers, 0) << "the windows answered through their objects";
  EXPECT_EQ(g_property_reads, 0);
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
