// Which controls the restyling takes on, how it puts its procedure in and takes it out again,
// and how the restyle list follows controls that come and go.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>

#include "runtime/libs/restyle/control_look.h"
#include "runtime/libs/restyle/restyle_kinds.h"
#include "tests/libs/restyle/look_helpers.h"

namespace nxtest {
namespace {

// TearDown turns the look off before destroying the controls, so a test that fails partway does
// not leave the restyling in place for the next test.
class Restyle : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLook(0);
    for (HWND c : made_) DestroyWindow(c);
    PumpFor(60);
  }
  // Stacks controls 30 pixels apart and starts again at the top after ten. Only controls made on
  // the host window are recorded for TearDown.
  HWND Make(const char* cls, const char* text, DWORD style, HWND parent = nullptr) {
    HWND c = MakeControl(cls, text, style, 10, 10 + 30 * static_cast<int>(made_.size() % 10), 120,
                         24, parent);
    if (!parent) made_.push_back(c);
    return c;
  }
  std::vector<HWND> made_;
};

TEST_F(Restyle, ClassifiesControlsByClassAndStyle) {
  using nx::ControlKind;
  struct Case {
    const char* cls;
    const char* text;
    DWORD style;
    std::optional<ControlKind> kind;
  };
  const Case cases[] = {
      {"BUTTON", "OK", BS_PUSHBUTTON, nx::kKindPushButton},
      {"Button", "OK", BS_DEFPUSHBUTTON, nx::kKindPushButton},
      {"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, std::nullopt},  // hidden, captionless helper
      {"BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, nx::kKindPushButton},
      {"BUTTON", "pic", BS_PUSHBUTTON | BS_BITMAP, std::nullopt},
      {"BUTTON", "box", BS_AUTOCHECKBOX, nx::kKindCheckBox},
      {"BUTTON", "box", BS_AUTO3STATE, nx::kKindCheckBox},
      {"BUTTON", "box", BS_AUTOCHECKBOX | BS_PUSHLIKE, nx::kKindPushButton},
      {"BUTTON", "radio", BS_AUTORADIOBUTTON, nx::kKindRadioButton},
      {"BUTTON", "radio", BS_RADIOBUTTON | BS_PUSHLIKE, nx::kKindPushButton},
      {"BUTTON", "group", BS_GROUPBOX, nx::kKindGroupBox},
      {"BUTTON", "drawn", BS_OWNERDRAW, std::nullopt},
      {"EDIT", "text", WS_BORDER, nx::kKindEditField},
      {"COMBOBOX", "", CBS_DROPDOWNLIST, nx::kKindComboBox},
      {"COMBOBOX", "", CBS_SIMPLE, std::nullopt},
      {UPDOWN_CLASSA, "", 0, nx::kKindUpDown},
      {"SCROLLBAR", "", SBS_HORZ, nx::kKindScrollBar},
      {PROGRESS_CLASSA, "", 0, nx::kKindProgressBar},
      {TRACKBAR_CLASSA, "", 0, nx::kKindTrackBar},
      {WC_TABCONTROLA, "", 0, nx::kKindTabControl},
      {"LISTBOX", "", 0, std::nullopt},
      {"STATIC", "label", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    HWND control = Make(c.cls, c.text, c.style);
    ASSERT_NE(control, nullptr) << c.cls;
    // nullopt means the restyling leaves the control alone, as it does for owner-drawn and bitmap
    // buttons, simple combo boxes, list boxes and statics.
    EXPECT_EQ(nx::ClassifyControl(control), c.kind) << c.cls << " " << std::hex << c.style;
  }
  // The fields of an IP address control are edits the restyling leaves to it.
  HWND address = Make(WC_IPADDRESSA, "", 0);
  HWND field = GetWindow(address, GW_CHILD);
  ASSERT_NE(field, nullptr);
  // Testing the optional as a bool checks that the field is classified as nullopt.
  EXPECT_FALSE(nx::ClassifyControl(field));
}

TEST_F(Restyle, TakesExistingAndLaterControlsAndGivesTheirProceduresBack) {
  HWND push = Make("BUTTON", "OK", WS_VISIBLE | BS_PUSHBUTTON);
  HWND edit = Make("EDIT", "text", WS_VISIBLE | WS_BORDER);
  HWND bar = Make("SCROLLBAR", "", WS_VISIBLE | SBS_HORZ);  // recognised, left alone
  // The original procedures are saved before the look is on, so the test can check that exactly
  // these come back when it is turned off.
  WNDPROC push_own = ProcedureOf(push), edit_own = ProcedureOf(edit), bar_own = ProcedureOf(bar);

  EXPECT_EQ(SetLook(3), 1);
  EXPECT_EQ(nx::ControlLookScheme(), 3);
  EXPECT_TRUE(nx::ControlLookActive());
  HWND later = Make("BUTTON", "later", WS_VISIBLE | BS_AUTOCHECKBOX);  // through the hook
  WNDPROC restyled = nx::RestyleWindowProcedure();
  EXPECT_EQ(ProcedureOf(push), restyled);
  EXPECT_EQ(ProcedureOf(edit), restyled);
  EXPECT_EQ(ProcedureOf(later), restyled);
  // The scroll bar is classified yet keeps its procedure, so a kind alone does not mean a control
  // is restyled.
  EXPECT_EQ(ProcedureOf(bar), bar_own);
  EXPECT_TRUE(nx::IsRestyled(later));
  EXPECT_FALSE(nx::IsRestyled(bar));
  std::size_t restyled_now = nx::RestyledCount();
  // At least three, for push, edit and the later check box; other live controls can add more.
  EXPECT_GE(restyled_now, 3u);

  // A new scheme attaches everything afresh: no control is taken twice.
  EXPECT_EQ(SetLook(1), 1);
  EXPECT_EQ(nx::RestyledCount(), restyled_now);
  EXPECT_EQ(ProcedureOf(push), restyled);

  // Turning the look off returns nonzero and restores each saved procedure. The later control was
  // restyled when it was created, so it only has to end up with some procedure other than the
  // restyled one.
  EXPECT_NE(SetLook(0), 0);
  EXPECT_EQ(ProcedureOf(push), push_own);
  EXPECT_EQ(ProcedureOf(edit), edit_own);
  EXPECT_NE(ProcedureOf(later), restyled);
  EXPECT_EQ(nx::RestyleRecordCount(), 0u);
  EXPECT_FALSE(nx::ControlLookActive());
  // Off already: nothing to take away.
  EXPECT_EQ(SetLook(0), 0);
  // Scheme 7 returns 0 and the look stays off, as the plain button below shows.
  EXPECT_EQ(SetLook(7), 0);
  EXPECT_EQ(nx::ControlLookScheme(), 7);  // stored all the same

  // After the hook is gone, new controls keep their own procedure.
  HWND plain = Make("BUTTON", "plain", WS_VISIBLE | BS_PUSHBUTTON);
  EXPECT_FALSE(nx::IsRestyled(plain));
}

// Each control made while the look is on adds one record, and DestroyWindow removes it at once,
// before any messages are pumped. These controls are not in made_, so the test destroys them
// itself.
TEST_F(Restyle, DestroyedControlsLeaveTheList) {
  ASSERT_EQ(SetLook(2), 1);
  HWND a = MakeControl("BUTTON", "a", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24);
  HWND b = MakeControl("EDIT", "b", WS_VISIBLE | WS_BORDER, 10, 40, 80, 24);
  EXPECT_EQ(nx::RestyleRecordCount(), 2u);
  DestroyWindow(a);
  EXPECT_EQ(nx::RestyleRecordCount(), 1u);
  EXPECT_FALSE(nx::IsRestyled(a));
  DestroyWindow(b);
  EXPECT_EQ(nx::RestyleRecordCount(), 0u);
}

}  // namespace
}  // namespace nxtest
