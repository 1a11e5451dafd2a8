// CmdMessageBox, read from the live dialog by a second thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/gates.h"
#include "runtime/libs/commands/core_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/dialog_watch.h"
#include "tests/support/dialogs.h"

namespace nx {
namespace {

// This id serves both as the stub window loaded for the owner and modality tests and as the object
// reference passed in arguments.
constexpr std::uint32_t kWindowId = 0x52010001;

// The message, style and caption fields are passed as the command's first three arguments. The
// expected field is the command's integer result for the pressed button.
struct BoxCase {
  const char* label;
  ArgSlot message;
  ArgSlot style;
  ArgSlot caption;
  int press;  // the button the user presses
  const char* shown_text;
  const char* shown_caption;
  std::int32_t expected;
};

// PrintTo lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.label;
}

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

// The watch callback runs on a second thread while CallCore blocks inside the modal box. If the
// wanted button is missing, posting IDCANCEL still closes the box, so the call returns and the
// test fails instead of hanging.
TEST_P(MessageBoxTest, ShowsTheMessageAndGivesThePressedButton) {
  const BoxCase& c = GetParam();
  std::string text, caption;
  bool pressed = false;
  nxtest::DialogWatch watch([&](HWND box) {
    text = nxtest::MessageBoxText(box);
    caption = nxtest::WindowText(box);
    pressed = nxtest::PressDialogButton(box, c.press);
    if (!pressed) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
  });
  ArgSlot result = nxtest::CallCore(&CmdMessageBox, {c.message, c.style, c.caption});
  ASSERT_TRUE(watch.Finish()) << "no message box appeared";
  EXPECT_TRUE(pressed) << "the box has no button " << c.press;
  EXPECT_EQ(text, c.shown_text);
  EXPECT_EQ(caption, c.shown_caption);
  EXPECT_EQ(result.AsInt(), c.expected);
  EXPECT_EQ(result.kind, kKindInt);
}

// ArgSlot::None stands for an argument left out.
const ArgSlot kOmitted = ArgSlot::None();

// Each result is the system button id minus one: IDOK 1 gives 0, IDCANCEL 2 gives 1, and so on up
// to IDNO 7, which gives 6. An omitted caption shows "信息：", while a null text caption shows an
// empty one. In the dateTime case the fraction is 47109 seconds (13·3600 + 5·60 + 9) of a day,
// added to day 45000. A window object shows empty text.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageBoxTest,
    ::testing::Values(
        BoxCase{"text", ArgSlot::Text("请先输入安装地址"), ArgSlot::Int(0), ArgSlot::Text("提示"),
                IDOK, "请先输入安装地址", "提示", 0},
        BoxCase{"numberYes", ArgSlot::Int(-42), ArgSlot::Int(MB_YESNO), kOmitted, IDYES, "-42",
                "信息：", 5},
        BoxCase{"doubleNo", ArgSlot::Double(2.5), ArgSlot::Int(MB_YESNO), kOmitted, IDNO, "2.5",
                "信息：", 6},
        BoxCase{"logicalTrue", ArgSlot::Logical(true), kOmitted, kOmitted, IDOK, "真", "信息：", 0},
        BoxCase{"logicalFalse", ArgSlot::Logical(false), kOmitted, ArgSlot::Text(nullptr), IDOK,
                "假", "", 0},
        BoxCase{"dateTime",
                ArgSlot::Double(45000.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, kKindDateTime),
                kOmitted, kOmitted, IDOK, "2023年3月15日13时5分9秒", "信息：", 0},
        BoxCase{"otherKind", ArgSlot::Object(kWindowId, 0, kTypeWindow), kOmitted, kOmitted, IDOK,
                "", "信息：", 0},
        BoxCase{"cancel", ArgSlot::Text("c"), ArgSlot::Int(MB_OKCANCEL), kOmitted, IDCANCEL, "c",
                "信息：", 1},
        BoxCase{"abort", ArgSlot::Text("a"), ArgSlot::Int(MB_ABORTRETRYIGNORE), kOmitted, IDABORT,
                "a", "信息：", 2},
        BoxCase{"retry", ArgSlot::Text("r"), ArgSlot::Int(MB_ABORTRETRYIGNORE), kOmitted, IDRETRY,
                "r", "信息：", 3},
        BoxCase{"ignore", ArgSlot::Text("i"), ArgSlot::Int(MB_ABORTRETRYIGNORE), kOmitted, IDIGNORE,
                "i", "信息：", 4},
        BoxCase{"yesNoCancel", ArgSlot::Text("y"), ArgSlot::Int(MB_YESNOCANCEL), kOmitted, IDCANCEL,
                "y", "信息：", 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Only a static child with SS_ICON style that actually holds an icon counts. An icon control with
// no icon loaded is not enough.
bool HasIcon(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageA(child, STM_GETICON, 0, 0)) {
      return true;
    }
  }
  return false;
}

// Each box is closed by pressing No when it has one, otherwise OK. With MB_DEFBUTTON2 on a yes/no
// box, No is the second button, so its style must be BS_DEFPUSHBUTTON.
TEST(MessageBoxStyle, ButtonIconAndDefaultButtonBitsReachTheSystem) {
  struct Seen {
    bool ok, yes, no, icon, no_is_default;
  };
  auto show = [](std::int32_t style) {
    Seen seen = {};
    nxtest::DialogWatch watch([&](HWND box) {
      seen.ok = GetDlgItem(box, IDOK) != nullptr;
      seen.yes = GetDlgItem(box, IDYES) != nullptr;
      seen.no = GetDlgItem(box, IDNO) != nullptr;
      seen.icon = HasIcon(box);
      HWND no = GetDlgItem(box, IDNO);
      seen.no_is_default = no && (GetWindowLongA(no, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      nxtest::PressDialogButton(box, seen.no ? IDNO : IDOK);
    });
    nxtest::CallCore(&CmdMessageBox, {ArgSlot::Text("style"), ArgSlot::Int(style)});
    EXPECT_TRUE(watch.Finish());
    return seen;
  };
  Seen plain = show(MB_OK);
  EXPECT_TRUE(plain.ok);
  EXPECT_FALSE(plain.yes || plain.no || plain.icon);

  Seen asked = show(MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2);
  EXPECT_FALSE(asked.ok);
  EXPECT_TRUE(asked.yes && asked.no);
  EXPECT_TRUE(asked.icon);
  EXPECT_TRUE(asked.no_is_default);
}

// Without an owner a task-modal box disables every top-level window of the thread; a
// system-modal one leaves them alone (under Wine it gains no topmost style, only this).
TEST(MessageBoxStyle, TaskModalIsAddedUnlessSystemModalWasAsked) {
  // Loading the stub window gives this thread a top-level window, whose enabled state reveals
  // whether the box was task-modal.
  HWND program_window = nxtest::LoadStubWindow(kWindowId);
  ASSERT_NE(program_window, nullptr);
  struct Case {
    std::int32_t style;
    bool enabled_while_shown;
  };
  for (const Case& c : {Case{MB_OK, false}, Case{MB_SYSTEMMODAL, true}}) {
    SCOPED_TRACE(c.style);
    ASSERT_TRUE(IsWindowEnabled(program_window));
    // This starts as the opposite of the expected value, so a callback that never ran cannot pass
    // by default.
    bool enabled_while_shown = !c.enabled_while_shown;
    nxtest::DialogWatch watch([&](HWND box) {
      enabled_while_shown = IsWindowEnabled(program_window) != FALSE;
      nxtest::PressDialogButton(box, IDOK);
    });
    nxtest::CallCore(&CmdMessageBox, {ArgSlot::Text("modal"), ArgSlot::Int(c.style)});
    ASSERT_TRUE(watch.Finish());
    EXPECT_EQ(enabled_while_shown, c.enabled_while_shown);
    EXPECT_TRUE(IsWindowEnabled(program_window)) << "enabled again afterwards";
  }
}

// The fourth argument chooses the owner. In the last case the count is 3, so the command must
// ignore the fourth slot even though args holds a loaded window there.
TEST(MessageBoxOwner, WindowReferenceIntegerOrNone) {
  HWND program_window = nxtest::LoadStubWindow(kWindowId);
  ASSERT_NE(program_window, nullptr);
  // The handle is passed as the 32-bit integer that ArgSlot::Int takes.
  auto handle_word = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(program_window));
  struct Case {
    const char* label;
    std::int32_t count;
    ArgSlot owner;
    HWND expected;
  };
  const Case cases[] = {
      {"loaded window", 4, ArgSlot::Object(kWindowId, 0, kTypeWindow), program_window},
      {"window handle", 4, ArgSlot::Int(handle_word), program_window},
      {"window not loaded", 4, ArgSlot::Object(0x52019999, 0, kTypeWindow), nullptr},
      {"other kind", 4, ArgSlot::Text("x"), nullptr},
      {"omitted", 4, ArgSlot::None(), nullptr},
      {"beyond the count", 3, ArgSlot::Object(kWindowId, 0, kTypeWindow), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting at -1 rather than nullptr keeps a box that never reported back from looking like a
    // box with no owner.
    HWND owner = reinterpret_cast<HWND>(-1);
    nxtest::DialogWatch watch([&](HWND box) {
      owner = GetWindow(box, GW_OWNER);
      nxtest::PressDialogButton(box, IDOK);
    });
    // The slots are the message, style 0, an omitted caption and the case's owner. Only the first
    // c.count of them are passed on.
    ArgSlot args[4] = {ArgSlot::Text("owner"), ArgSlot::Int(0), ArgSlot::None(), c.owner};
    nx::Gates().CallCoreCommand(&CmdMessageBox, c.count, args);
    ASSERT_TRUE(watch.Finish());
    EXPECT_EQ(owner, c.expected);
  }
}

}  // namespace
}  // namespace nx
