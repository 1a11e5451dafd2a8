// Control units whose own event procedure rebuilds them or ends their window. The events come
// from inside the control's own messages (a click's button-up, a typed character, the spin's
// arrow), so the old object ends only after the procedure returned, when a new object may
// already hold its slot. Everything runs under FreedMemoryTraps: touching a deleted object stops
// the program at that access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "tests/support/freed_memory_traps.h"
#include "tests/units/controls/controls_windows.h"
#include "tests/units/controls/test_pictures.h"

namespace nxtest {
namespace {

// traps_ lives as long as the test object, from before SetUp until after TearDown, so the final
// reset also runs under it.
class UnitLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
  }
  void TearDown() override { ResetWindows(); }

  FreedMemoryTraps traps_;
};

TEST_F(UnitLifetime, AButtonOrCheckBoxRebuiltByItsOwnClickKeepsItsNewControl) {
  struct Case {
    std::uint32_t unit;
    const char* procedure;
    std::int32_t picture;
  } cases[] = {
      {kFullButton, "OnButtonClicked", nx::kButtonPicture},
      {kCheck, "OnCheckClicked", nx::kCheckBoxPicture},
  };
  // Each case resets the windows itself, so it begins from freshly built windows and not from the
  // previous case's rebuilt control.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
    const std::vector<std::uint8_t> picture = SolidBmp(12, 8, RGB(255, 0, 0));
    ReactToEvents([&](const EventCall& call) {
      // Only the first click rebuilds; the second click, on the new control, must reach the
      // procedure without rebuilding again.
      if (call.procedure == c.procedure && EventCount(call.procedure) == 1) {
        WriteBytes(c.unit, c.picture, picture);  // a new picture needs a new control
      }
    });
    HWND before = HandleOf(kMainWindow, c.unit);
    ASSERT_NE(before, nullptr);
    ClickOn(before);
    ASSERT_TRUE(PumpUntil([&] { return EventCount(c.procedure) == 1; }));
    // The extra 50 ms lets the old control finish the messages still under way after the procedure
    // returned, so the slot is checked only once the old object has ended.
    PumpFor(50);

    HWND after = HandleOf(kMainWindow, c.unit);
    ASSERT_NE(LiveObjectOf(kMainWindow, c.unit), nullptr)
        << "the old control's last message emptied the new control's slot";
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(ReadBytes(c.unit, c.picture), picture);
    ClickOn(after);
    EXPECT_TRUE(PumpUntil([&] { return EventCount(c.procedure) == 2; }))
        << "the new control's clicks reach the procedure";
  }
}

TEST_F(UnitLifetime, AnEditBoxRebuiltByItsOwnChangeEventKeepsItsNewControl) {
  struct Case {
    const char* what;
    std::int32_t property;
    std::int32_t choices;  // values 0 .. choices - 1
  } cases[] = {
      {"multi-line", nx::kEditMultiLine, 2},
      {"scroll bars", nx::kEditScrollBars, 4},
      {"alignment", nx::kEditAlignment, 3},
      {"letter case", nx::kEditLetterCase, 3},
      {"spin", nx::kEditSpin, 3},
      {"hide selection", nx::kEditHideSelection, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
    // One step on, wrapping at the number of choices: scroll bars at 3 become 0, and alignment at
    // 0 becomes 1. Every case has at least two choices, so the write always changes the value and
    // stays in range.
    std::int32_t changed = (ReadInt(kEdit, c.property) + 1) % c.choices;
    ReactToEvents([&](const EventCall& call) {
      if (call.procedure == "OnEditChanged" && EventCount(call.procedure) == 1) {
        WriteInt(kEdit, c.property, changed);
      }
    });
    HWND before = HandleOf(kMainWindow, kEdit);
    ASSERT_NE(before, nullptr);
    ClickOn(before);
    TypeText("a");
    // Typing may raise the change event more than once; the rebuild happens on the first.
    ASSERT_TRUE(PumpUntil([] { return EventCount("OnEditChanged") >= 1; }));
    PumpFor(50);

    HWND after = HandleOf(kMainWindow, kEdit);
    ASSERT_NE(LiveObjectOf(kMainWindow, kEdit), nullptr)
        << "the old control's last message emptied the new control's slot";
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(ReadInt(kEdit, c.property), changed);
    // Counted now, so the check below only needs one more change event than there were before.
    int calls = EventCount("OnEditChanged");
    ClickOn(after);
    TypeText("b");
    EXPECT_TRUE(PumpUntil([&] { return EventCount("OnEditChanged") > calls; }))
        << "the new control's changes reach the procedure";
  }
}

TEST_F(UnitLifetime, ASpinStepWhoseChangeEventEndsTheWindowTouchesNothingAfterwards) {
  HWND window = HandleOf(kMainWindow, 0);
  HWND box = HandleOf(kMainWindow, kAutoSpinEdit);
  ASSERT_NE(box, nullptr);
  HWND spin = GetDlgItem(GetParent(box), GetDlgCtrlID(box) + 4);
  ASSERT_NE(spin, nullptr);
  // The window is destroyed from inside the change event that the spin's click raises, so the spin
  // and the edit box are still inside their own message handling when their window goes.
  ReactToEvents([&](const EventCall& call) {
    if (call.procedure == "OnAutoSpinChanged") DestroyWindow(window);
  });
  RECT r;
  GetWindowRect(spin, &r);
  ClickAt({(r.left + r.right) / 2, r.top + 3});
  ASSERT_TRUE(PumpUntil([] { return EventCount("OnAutoSpinChanged") == 1; }));
  PumpFor(50);
  // Afterwards the window, the runtime's handle for it and the edit unit's object must all be
  // gone.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(HandleOf(kMainWindow, 0), nullptr);
  EXPECT_EQ(LiveObjectOf(kMainWindow, kAutoSpinEdit), nullptr);
}

}  // namespace
}  // namespace nxtest
