// The runtime's own units under the restyled look: the runtime subclasses its BUTTON and EDIT
// controls itself, before the look is switched on (the look's procedure sits above the unit's)
// or after (the creation hook's sits below it). Either way clicks still reach the units, the
// look can be taken away, and destroyed controls leave both the runtime and the restyle list.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/core/wnd.h"
#include "runtime/libs/restyle/control_look.h"
#include "tests/libs/restyle/look_helpers.h"

namespace nxtest {
namespace {

class RestyleUnits : public ::testing::Test {
 protected:
  void SetUp() override { ForgetEvents(); }
  void TearDown() override {
    SetLook(0);
    UnloadWindow(kEarlyWindow);
    UnloadWindow(kLateWindow);
  }
  static void Click(HWND button) {
    SendMessageA(button, BM_CLICK, 0, 0);
    PumpFor(30);
  }
};

TEST_F(RestyleUnits, ButtonsFromBeforeAndAfterTheCallAreRestyledAndStillClick) {
  ASSERT_TRUE(LoadWindow(kEarlyWindow));
  HWND early = HandleOf(kEarlyWindow, kEarlyButton);
  ASSERT_NE(early, nullptr);
  WNDPROC early_own = ProcedureOf(early);  // the runtime's subclass

  ASSERT_EQ(SetLook(3), 1);
  ASSERT_TRUE(LoadWindow(kLateWindow));
  HWND late = HandleOf(kLateWindow, kLateButton);
  ASSERT_NE(late, nullptr);
  WNDPROC late_own = ProcedureOf(late);  // the runtime subclassed it after the hook did

  for (std::uint32_t unit : {kEarlyButton, kEarlyCheckBox, kEarlyEdit}) {
    EXPECT_TRUE(nx::IsRestyled(HandleOf(kEarlyWindow, unit))) << std::hex << unit;
  }
  for (std::uint32_t unit : {kLateButton, kLateCheckBox, kLateEdit}) {
    EXPECT_TRUE(nx::IsRestyled(HandleOf(kLateWindow, unit))) << std::hex << unit;
  }
  EXPECT_EQ(ProcedureOf(early), nx::RestyleWindowProcedure());
  EXPECT_NE(late_own, nx::RestyleWindowProcedure());
  EXPECT_EQ(nx::Wnd::FromHandle(early)->Handle(), early);
  EXPECT_EQ(nx::Wnd::FromHandle(late)->Handle(), late);
  // Restyled: the scheme's frame colour.
  EXPECT_EQ(PixelAt(early, 50, 1), 0x743C00u);
  EXPECT_EQ(PixelAt(late, 50, 1), 0x743C00u);

  Click(early);
  Click(late);
  EXPECT_TRUE(EventsAre({{kEarlyWindow, kEarlyButton, "OnLookButtonClicked"},
                         {kLateWindow, kLateButton, "OnLookButtonClicked"}}));

  EXPECT_NE(SetLook(0), 0);
  EXPECT_EQ(ProcedureOf(early), early_own);
  EXPECT_EQ(ProcedureOf(late), late_own);
  EXPECT_FALSE(nx::IsRestyled(early));
  EXPECT_FALSE(nx::IsRestyled(late));
  EXPECT_NE(PixelAt(early, 50, 1), 0x743C00u);
  EXPECT_NE(PixelAt(late, 50, 1), 0x743C00u);
  Click(early);
  Click(late);
  EXPECT_TRUE(EventsAre({{kEarlyWindow, kEarlyButton, "OnLookButtonClicked"},
                         {kLateWindow, kLateButton, "OnLookButtonClicked"},
                         {kEarlyWindow, kEarlyButton, "OnLookButtonClicked"},
                         {kLateWindow, kLateButton, "OnLookButtonClicked"}}));

  // The late controls keep the look's procedure in their chain, passing messages on, until they
  // are destroyed: then the runtime hears of it and the list lets them go.
  UnloadWindow(kLateWindow);
  EXPECT_EQ(HandleOf(kLateWindow, kLateButton), nullptr);
  EXPECT_EQ(nx::RestyleRecordCount(), 0u);
}

TEST_F(RestyleUnits, UnitsDestroyedWhileRestyledLeaveTheRuntimeAndTheList) {
  ASSERT_TRUE(LoadWindow(kEarlyWindow));
  ASSERT_EQ(SetLook(3), 1);
  ASSERT_TRUE(LoadWindow(kLateWindow));
  std::size_t with_both = nx::RestyleRecordCount();

  UnloadWindow(kLateWindow);  // restyle procedure below the runtime's
  EXPECT_EQ(HandleOf(kLateWindow, kLateButton), nullptr);
  EXPECT_EQ(HandleOf(kLateWindow, kLateEdit), nullptr);
  EXPECT_EQ(nx::RestyleRecordCount(), with_both - 3);

  UnloadWindow(kEarlyWindow);  // restyle procedure above the runtime's
  EXPECT_EQ(HandleOf(kEarlyWindow, kEarlyButton), nullptr);
  EXPECT_EQ(nx::RestyleRecordCount(), with_both - 6);
}

}  // namespace
}  // namespace nxtest
