// Controls that another piece of code subclasses too: a plain subclass that replaces the window
// procedure with SetWindowLongPtrA, passes messages on and at WM_DESTROY writes the procedure it
// replaced back, and the program's own control restyling. Whether the other subclass sits above
// the unit's own (put on an existing control) or below it (put on by a hook while the control is
// being created), clicks, toggles and typing still reach the units, and a destroyed control
// still tells the runtime that it is gone.
#include <gtest/gtest.h>

#include "runtime/core/gates.h"
#include "runtime/libs/restyle/control_look.h"
#include "runtime/libs/restyle/xp_style_commands.h"
#include "runtime/units/button.h"
#include "runtime/units/check_box.h"
#include "runtime/units/edit_box.h"
#include "tests/units/controls/controls_windows.h"
#include "tests/units/controls/test_pictures.h"

namespace nxtest {
namespace {

constexpr char kForeignProperty[] = "nx.test.foreign";

LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kForeignProperty));
  if (!previous) return DefWindowProcA(hwnd, msg, wp, lp);
  LRESULT result = CallWindowProcA(previous, hwnd, msg, wp, lp);
  if (msg == WM_DESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(hwnd, kForeignProperty);
  }
  return result;
}

void Subclass(HWND hwnd) {
  if (GetPropA(hwnd, kForeignProperty)) return;
  auto previous = SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc));
  SetPropA(hwnd, kForeignProperty, reinterpret_cast<HANDLE>(previous));
}

bool IsControlClass(HWND hwnd) {
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  return lstrcmpiA(cls, "Button") == 0 || lstrcmpiA(cls, "Edit") == 0;
}

// Subclasses every button and edit field of the thread as it is created (at WM_CREATE, before
// the code that creates it gets the handle back).
class CreationHook {
 public:
  CreationHook() : hook_(SetWindowsHookExA(WH_CALLWNDPROC, &Proc, nullptr, GetCurrentThreadId())) {}
  ~CreationHook() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  CreationHook(const CreationHook&) = delete;
  CreationHook& operator=(const CreationHook&) = delete;
  bool Installed() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code >= 0 && call->message == WM_CREATE && IsControlClass(call->hwnd)) Subclass(call->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  HHOOK hook_;
};

class ForeignSubclass : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
  }
  void TearDown() override { ResetWindows(); }

  // The unit's control is destroyed by someone; the runtime must hear of it.
  static void ExpectGoneAfterDestroy(std::uint32_t unit) {
    HWND control = HandleOf(kMainWindow, unit);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(LiveObjectOf(kMainWindow, unit), nullptr);
    DestroyWindow(control);
    PumpFor(30);
    EXPECT_EQ(LiveObjectOf(kMainWindow, unit), nullptr)
        << "the unit told the runtime its control is gone";
  }

  static void ExpectInputStillWorks() {
    ClickOn(HandleOf(kMainWindow, kFullButton));
    ASSERT_TRUE(PumpUntil([] { return EventCount("OnButtonClicked") == 1; }));
    ClickOn(HandleOf(kMainWindow, kCheck));
    ASSERT_TRUE(PumpUntil([] { return EventCount("OnCheckClicked") == 1; }));
    EXPECT_EQ(ReadInt(kCheck, nx::kCheckBoxChecked), 0);
    HWND edit = HandleOf(kMainWindow, kEdit);
    SetFocus(edit);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit; }));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    TypeText("12");
    EXPECT_TRUE(PumpUntil([] { return ReadText(kEdit, nx::kEditContent) == "12"; }))
        << "got " << ReadText(kEdit, nx::kEditContent);
  }
};

TEST_F(ForeignSubclass, AboveTheUnitsOwn) {
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit}) Subclass(HandleOf(kMainWindow, unit));
  ExpectInputStillWorks();
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit}) ExpectGoneAfterDestroy(unit);
}

TEST_F(ForeignSubclass, BelowTheUnitsOwn) {
  CreationHook hook;
  ASSERT_TRUE(hook.Installed());
  // Rebuilt now, the controls get the foreign subclass while they are being created.
  WriteBytes(kFullButton, nx::kButtonPicture, {'x'});
  WriteBytes(kCheck, nx::kCheckBoxPicture, {'x'});
  WriteInt(kEdit, nx::kEditAlignment, 0);
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit}) {
    ASSERT_NE(GetPropA(HandleOf(kMainWindow, unit), kForeignProperty), nullptr) << std::hex << unit;
  }
  ExpectInputStillWorks();
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit}) ExpectGoneAfterDestroy(unit);
}

// The control restyling, switched on after the window exists (its procedure above the units')
// and while units are rebuilt (its creation hook puts it below).
TEST_F(ForeignSubclass, UnderTheControlRestyling) {
  auto set_look = [](std::int32_t scheme) {
    nx::ArgSlot args[1] = {nx::ArgSlot::Int(scheme)};
    nx::Gates().CallLibraryCommand(2, &nx::CmdSetControlLook, 1, args);
    PumpFor(30);
  };
  set_look(3);
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit}) {
    ASSERT_TRUE(nx::IsRestyled(HandleOf(kMainWindow, unit))) << std::hex << unit;
  }
  ExpectInputStillWorks();
  WriteBytes(kPlainButton, nx::kButtonPicture, {'x'});
  WriteInt(kMultiEdit, nx::kEditScrollBars, 0);
  EXPECT_TRUE(nx::IsRestyled(HandleOf(kMainWindow, kPlainButton)));
  EXPECT_TRUE(nx::IsRestyled(HandleOf(kMainWindow, kMultiEdit)));
  ClickOn(HandleOf(kMainWindow, kPlainButton));
  EXPECT_TRUE(PumpUntil([] { return EventCount("OnPlainClicked") == 1; }));
  for (std::uint32_t unit : {kFullButton, kCheck, kEdit, kPlainButton, kMultiEdit}) {
    ExpectGoneAfterDestroy(unit);
  }
  set_look(0);
}

}  // namespace
}  // namespace nxtest
