// The lives of window and unit objects when event procedures change or end them: a unit rebuilt
// by its own event, a container rebuilt with units inside, a unit whose control is refused
// after it had messages, a window ended by the events of its own showing, and a second load of
// a live window. Every scenario runs under FreedMemoryTraps, so a use of a deleted object stops
// the program at the faulty access instead of passing unnoticed.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/gates.h"
#include "runtime/core/service.h"
#include "runtime/window/window_manager.h"
#include "tests/support/freed_memory_traps.h"
#include "tests/window/creation/test_units.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {
namespace {

constexpr std::int32_t kStartPosition = 18;  // of the window item
// What a box's event hands its procedure for a released button.
const std::vector<nx::Word> kReleased = {3};

class ObjectLifetime : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindows(); }
  void TearDown() override { ResetWindows(); }

  // Service 2005 as a library calls it: 0 on success, -1 on failure.
  static nx::Word Load(std::uint32_t window_id, std::int32_t mode = 0) {
    nx::Word three[3] = {window_id, 0, static_cast<nx::Word>(mode)};
    nx::Word result = nx::RuntimeService(nx::kSvcLoadWindow, reinterpret_cast<nx::Word>(three), 0);
    PumpFor(30);
    return result;
  }
  static void Write(std::uint32_t window, std::uint32_t unit, std::int32_t property,
                    std::int32_t value) {
    nx::Gates().WriteProperty(window, unit, property, -1, static_cast<nx::Word>(value), 0);
  }
  static std::uint32_t Colour(std::uint32_t unit) {
    return static_cast<std::uint32_t>(nx::Gates().ReadProperty(kLifeWindow, unit, kBoxColour, -1));
  }
  static void ReleaseButtonOn(HWND control) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }

  FreedMemoryTraps traps_;
};

TEST_F(ObjectLifetime, AUnitRebuiltByItsOwnEventKeepsItsNewObjectAndItsEvents) {
  // The child box alone, and the container with the child inside it.
  for (std::uint32_t unit : {kChildOfContainer, kContainerBox}) {
    SCOPED_TRACE(unit == kContainerBox ? "container" : "child");
    ResetWindows();
    ASSERT_EQ(Load(kLifeWindow), 0u);
    std::uint32_t colour = Colour(unit);
    ReactToEvents([unit](const EventCall& call) {
      if (call.procedure == "OnLifeBoxEvent" && call.unit == unit && call.args == kReleased) {
        Write(kLifeWindow, unit, kBoxRebuild, 1);
      }
    });
    HWND before = HandleOf(kLifeWindow, unit);
    ASSERT_NE(before, nullptr);
    ReleaseButtonOn(before);  // the procedure rebuilds the unit inside its button-up
    PumpFor(30);
    ASSERT_EQ(EventCount("OnLifeBoxEvent"), 1);

    HWND after = HandleOf(kLifeWindow, unit);
    ASSERT_NE(after, nullptr) << "the old object's last message emptied the new object's slot";
    EXPECT_NE(after, before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(Colour(unit), colour) << "the new control answers its own properties";
    ReactToEvents(nullptr);
    ForgetEvents();
    ReleaseButtonOn(after);
    PumpFor(30);
    EXPECT_TRUE(EventsAre({{kLifeWindow, unit, "OnLifeBoxEvent", kReleased}}))
        << "the new control's events reach the procedure";
  }
}

TEST_F(ObjectLifetime, RebuildingAContainerKeepsTheUnitsInsideIt) {
  ASSERT_EQ(Load(kLifeWindow), 0u);
  HWND child = HandleOf(kLifeWindow, kChildOfContainer);
  ASSERT_NE(child, nullptr);
  RECT placed_before;
  GetWindowRect(child, &placed_before);

  Write(kLifeWindow, kContainerBox, kBoxRebuild, 1);
  PumpFor(30);
  HWND container = HandleOf(kLifeWindow, kContainerBox);
  ASSERT_NE(container, nullptr);
  HWND child_after = HandleOf(kLifeWindow, kChildOfContainer);
  ASSERT_NE(child_after, nullptr) << "the unit inside the container lost its control";
  EXPECT_EQ(child_after, child);
  EXPECT_EQ(GetParent(child_after), container);
  RECT placed_after;
  GetWindowRect(child_after, &placed_after);
  EXPECT_TRUE(EqualRect(&placed_before, &placed_after));
  EXPECT_EQ(Colour(kChildOfContainer), 0x00008000u);
  ForgetEvents();
  ReleaseButtonOn(child_after);
  PumpFor(30);
  EXPECT_TRUE(EventsAre({{kLifeWindow, kChildOfContainer, "OnLifeBoxEvent", kReleased}}));
}

TEST_F(ObjectLifetime, AUnitWhoseControlIsRefusedAfterItsFirstMessagesIsDeletedOnce) {
  int constructed = g_boxes_constructed, destroyed = g_boxes_destroyed;
  EXPECT_EQ(Load(kRefusingWindow), static_cast<nx::Word>(-1));
  EXPECT_EQ(HandleOf(kRefusingWindow, 0), nullptr);
  EXPECT_EQ(HandleOf(kRefusingWindow, kPlainBoxBeforeRefusal), nullptr);
  // The plain box and the refusing one were made; both are gone, each exactly once.
  EXPECT_EQ(g_boxes_constructed - constructed, 2);
  EXPECT_EQ(g_boxes_destroyed - destroyed, 2);
}

TEST_F(ObjectLifetime, AnEventOfTheWindowsShowingThatEndsItEndsTheLoadQuietly) {
  const char* const events[] = {"OnLifeShown", "OnLifeActivated"};
  for (const char* event : events) {
    SCOPED_TRACE(event);
    ResetWindows();
    std::string name = event;
    ReactToEvents([name](const EventCall& call) {
      if (call.procedure == name) DestroyWindow(HandleOf(kLifeWindow, 0));
    });
    EXPECT_EQ(Load(kLifeWindow), 0u) << "the load itself succeeded";
    EXPECT_EQ(EventCount(event), 1);
    EXPECT_EQ(HandleOf(kLifeWindow, 0), nullptr);
    EXPECT_EQ(nx::WindowManager::Get().LoadedWindowCount(), 0);
  }
}

TEST_F(ObjectLifetime, ARestoreThatEndsTheWindowEndsTheStartPositionChange) {
  ASSERT_EQ(Load(kLifeWindow), 0u);
  HWND window = HandleOf(kLifeWindow, 0);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  PumpFor(30);
  ASSERT_TRUE(IsIconic(window));
  ReactToEvents([](const EventCall& call) {
    if (call.procedure != "OnLifeBoxEvent") DestroyWindow(HandleOf(kLifeWindow, 0));
  });
  // Start position 1 restores the minimized window, then centres it.
  Write(kLifeWindow, 0, kStartPosition, 1);
  PumpFor(30);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(HandleOf(kLifeWindow, 0), nullptr);
}

TEST_F(ObjectLifetime, ALoadWithAnotherModeLeavesTheLiveWindowAndItsUnitsAlone) {
  ASSERT_EQ(Load(kLifeWindow), 0u);
  HWND window = HandleOf(kLifeWindow, 0);
  HWND child = HandleOf(kLifeWindow, kChildOfContainer);
  ASSERT_NE(window, nullptr);
  std::int32_t loaded = nx::WindowManager::Get().LoadedWindowCount();

  EXPECT_EQ(Load(kLifeWindow, 1), static_cast<nx::Word>(-1));
  EXPECT_EQ(HandleOf(kLifeWindow, 0), window);
  EXPECT_EQ(HandleOf(kLifeWindow, kChildOfContainer), child);
  EXPECT_EQ(nx::WindowManager::Get().LoadedWindowCount(), loaded);
  int windows_titled = 0;
  for (HWND h = FindWindowExA(nullptr, nullptr, nullptr, "生命周期"); h;
       h = FindWindowExA(nullptr, h, nullptr, "生命周期")) {
    ++windows_titled;
  }
  EXPECT_EQ(windows_titled, 1) << "no second window over the first one's slots";
  // The first window's units still work.
  ForgetEvents();
  ReleaseButtonOn(child);
  PumpFor(30);
  EXPECT_TRUE(EventsAre({{kLifeWindow, kChildOfContainer, "OnLifeBoxEvent", kReleased}}));
}

}  // namespace
}  // namespace nxtest
