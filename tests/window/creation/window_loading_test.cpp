// Loading windows from a test template: the window's styles and place, the units' controls,
// parents, visibility and ids, and the events of loading.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "runtime/core/service.h"
#include "tests/support/dialogs.h"
#include "tests/window/creation/test_units.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

// ResetWindows runs before and after each test, so each test begins from the reset state whatever
// the previous one left behind.
class WindowLoading : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindows(); }
  void TearDown() override { ResetWindows(); }
  // Loads the main window through the gate and pumps messages so the load's queued work is
  // handled. It returns the handle kept for unit 0, which these tests treat as the window itself.
  static HWND LoadMain() {
    nx::Gates().LoadStartupWindow(kMainWindow);
    PumpFor(100);
    return HandleOf(kMainWindow, 0);
  }
};

TEST_F(WindowLoading, TheWindowIsCentredBorderlessAndHasATaskbarButton) {
  HWND window = LoadMain();
  ASSERT_NE(window, nullptr);
  RECT r;
  GetWindowRect(window, &r);
  int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  // Integer centring: on a 1920 x 1080 screen the left edge is (1920 - 353) / 2 = 783 and the top
  // is (1080 - 287) / 2 = 396.
  EXPECT_EQ(r.left, (screen_w - 353) / 2) << "the stored position (50, 50) is replaced";
  EXPECT_EQ(r.top, (screen_h - 287) / 2);
  EXPECT_EQ(r.right - r.left, 353);
  EXPECT_EQ(r.bottom - r.top, 287);
  RECT client;
  GetClientRect(window, &client);
  // A client area as large as the window rectangle means no border or caption takes room from it.
  EXPECT_EQ(client.right, 353) << "no frame";
  EXPECT_EQ(client.bottom, 287) << "no caption";
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_NE(style & WS_CLIPCHILDREN, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(ClassName(window), "NXWindow");
  EXPECT_EQ(WindowText(window), "测试窗口");
  // A taskbar button: an unowned top-level window that is no tool window.
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
}

TEST_F(WindowLoading, ControlIdsFollowCreationOrderFromTheLastItemDown) {
  ASSERT_NE(LoadMain(), nullptr);
  // Template order: 外框, 内框, 隐藏框, 子框, 时钟, 甲, 乙, 丙; 丙 is created first.
  const std::uint32_t order[] = {kBoxBing,  kBoxYi,     kBoxJia,   kTimer,
                                 kChildBox, kHiddenBox, kInnerBox, kOuterBox};
  // 丙, created first, gets 100, and each later unit gets 10 more: 乙 110, 甲 120, 时钟 130, and so on
  // up to 外框 at 170.
  int expected = 100;
  for (std::uint32_t unit : order) {
    EXPECT_EQ(GetDlgCtrlID(HandleOf(kMainWindow, unit)), expected) << std::hex << unit;
    expected += 10;
  }
}

TEST_F(WindowLoading, AUnitInsideAnotherIsPlacedInItsClientArea) {
  ASSERT_NE(LoadMain(), nullptr);
  HWND outer = HandleOf(kMainWindow, kOuterBox), inner = HandleOf(kMainWindow, kInnerBox);
  EXPECT_EQ(GetParent(inner), outer);
  EXPECT_EQ(GetParent(outer), HandleOf(kMainWindow, 0));
  // The outer box's client origin in screen coordinates. Subtracting it from the inner box's
  // rectangle gives the inner box's place inside the outer client area, whatever border the outer
  // box has.
  POINT origin = {0, 0};
  ClientToScreen(outer, &origin);
  RECT r;
  GetWindowRect(inner, &r);
  EXPECT_EQ(r.left - origin.x, 10);
  EXPECT_EQ(r.top - origin.y, 20);
  // The first sibling in template order is topmost: 内框 above 甲, 乙, 丙.
  EXPECT_EQ(GetWindow(outer, GW_CHILD), inner);
}

TEST_F(WindowLoading, AHiddenContainerHidesItsChildrenAndANeverShownTypeStaysHidden) {
  ASSERT_NE(LoadMain(), nullptr);
  HWND hidden = HandleOf(kMainWindow, kHiddenBox), child = HandleOf(kMainWindow, kChildBox);
  ASSERT_NE(child, nullptr);
  // IsWindowVisible is false when an ancestor is hidden, so the child reads as not visible
  // although its own WS_VISIBLE bit is set.
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_NE(GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE, 0) << "the child itself is shown";
  // The timer gets a window, but its WS_VISIBLE bit stays clear.
  HWND timer = HandleOf(kMainWindow, kTimer);
  ASSERT_NE(timer, nullptr) << "the timer has a control";
  EXPECT_EQ(GetWindowLongPtrA(timer, GWL_STYLE) & WS_VISIBLE, 0) << "flagged visible, never shown";
}

TEST_F(WindowLoading, LoadingTwiceActivatesTheFirstWindow) {
  HWND first = LoadMain();
  ASSERT_NE(first, nullptr);
  // The number of boxes created so far; a second load that created units again would raise it.
  int boxes = g_boxes_created;
  // The load service takes the address of three words: the window id followed by two zeros.
  nx::Word three[3] = {kMainWindow, 0, 0};
  EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0), 0u);
  EXPECT_EQ(HandleOf(kMainWindow, 0), first);
  EXPECT_EQ(g_boxes_created, boxes) << "no unit was created again";
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(nx::RuntimeService(nx::kSvcWindowCount, 0, 0), 1u);
}

TEST_F(WindowLoading, CreatedMovedAndResizedAreRaisedOnceEachAfterLoading) {
  ASSERT_NE(LoadMain(), nullptr);
  // Only the start of the event list is checked, so later events are allowed; these three must
  // come first and in this order.
  EXPECT_TRUE(EventsBeginWith({{kMainWindow, kWindowItem, "OnCreated"},
                               {kMainWindow, kWindowItem, "OnMoved"},
                               {kMainWindow, kWindowItem, "OnResized"}}));
  // The boxes raise an event while they are created: it ran nothing.
  EXPECT_EQ(EventCount("OnBoxEvent"), 0);
}

TEST_F(WindowLoading, AnEventZeroProcedureThatClosesTheWindowSkipsMovedAndResized) {
  // OnClosingCreated destroys this window from inside its created event.
  nx::Word three[3] = {kClosingWindow, 0, 0};
  EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0), 0u)
      << "the load itself succeeded";
  PumpFor(50);
  // With the window gone, neither the moved nor the resized procedure runs.
  EXPECT_TRUE(EventsAre({{kClosingWindow, kWindowItem, "OnClosingCreated"}}));
  EXPECT_EQ(HandleOf(kClosingWindow, 0), nullptr);
}

TEST_F(WindowLoading, UnknownWindowIdsDoNotLoad) {
  // An id the template does not hold; the service answers -1, all bits set in a Word.
  nx::Word three[3] = {0x52010099, 0, 0};
  EXPECT_EQ(nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0),
            static_cast<nx::Word>(-1));
}

TEST_F(WindowLoading, ServicesAnswerForLoadedWindowsAndUnits) {
  HWND window = LoadMain();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(nx::RuntimeService(nx::kSvcWindowCount, 0, 0), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(nx::RuntimeService(nx::kSvcWindowHandle, 0, 0)), window);
  // Index 1 is past the single loaded window, so the answer is 0.
  EXPECT_EQ(nx::RuntimeService(nx::kSvcWindowHandle, 1, 0), 0u);
  EXPECT_EQ(nx::RuntimeService(nx::kSvcUnitTypeId, kMainWindow, kTimer), 0x00010003u);
  EXPECT_EQ(nx::RuntimeService(nx::kSvcUnitTypeId, kMainWindow, 0), 0x00010001u);
  // A unit of a window that is not loaded has no live object, so the answer is 0.
  EXPECT_EQ(nx::RuntimeService(nx::kSvcWindowObject, kUnloadedWindow, kUnloadedBox), 0u);
}

TEST_F(WindowLoading, DestroyingTheWindowClearsItsUnitsLiveObjects) {
  HWND window = LoadMain();
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  // Pumping lets the destruction's messages be handled before the handles are read back.
  PumpFor(20);
  EXPECT_EQ(HandleOf(kMainWindow, 0), nullptr);
  EXPECT_EQ(HandleOf(kMainWindow, kInnerBox), nullptr);
  EXPECT_EQ(nx::RuntimeService(nx::kSvcWindowCount, 0, 0), 0u);
}

}  // namespace
}  // namespace nxtest
