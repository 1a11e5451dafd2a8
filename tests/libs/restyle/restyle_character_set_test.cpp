// The restyled procedure in the chain of a Unicode control and of an ANSI one: each keeps its
// character set, and a Unicode control's texts (here with characters code page 936 lacks) pass
// through the procedure untouched, while it is in the chain and after it has left.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/libs/restyle/control_look.h"
#include "tests/libs/restyle/look_helpers.h"

namespace nxtest {
namespace {

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  const int n = GetWindowTextW(window, text, 256);
  return std::wstring(text, n > 0 ? n : 0);
}

// The text as a caller of the W functions asks for it by message, through the whole chain.
std::wstring TextByMessage(HWND window) {
  wchar_t text[256] = {};
  const LRESULT n = SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return std::wstring(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

TEST(RestyleCharacterSet, EachControlKeepsItsOwnAndAUnicodeOneItsTexts) {
  struct Case {
    const char* label;
    bool unicode;
    const wchar_t* cls;
  };
  const Case cases[] = {
      {"unicodeButton", true, L"BUTTON"},
      {"unicodeEdit", true, L"EDIT"},
      {"ansiButton", false, L"BUTTON"},
      {"ansiEdit", false, L"EDIT"},
  };
  const std::wstring first = L"Ελένη 𠀀 安装", second = L"김민준 𠀀";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    HWND control;
    if (c.unicode) {
      control = CreateWindowExW(0, c.cls, first.c_str(), style, 10, 10, 160, 24, HostWindow(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    } else {
      control = MakeControl(c.cls == std::wstring(L"BUTTON") ? "BUTTON" : "EDIT", "ansi", style, 10,
                            10, 160, 24);
    }
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(IsWindowUnicode(control) != FALSE, c.unicode);
    const WNDPROC own = ProcedureOf(control);

    ASSERT_EQ(SetLook(3), 1);
    EXPECT_TRUE(nx::IsRestyled(control));
    EXPECT_EQ(IsWindowUnicode(control) != FALSE, c.unicode) << "its character set changed";
    EXPECT_EQ(ProcedureOf(control), nx::RestyleWindowProcedure());
    if (c.unicode) {
      EXPECT_EQ(TextByMessage(control), first);
      SetWindowTextW(control, second.c_str());
      EXPECT_EQ(TextOf(control), second);
      EXPECT_EQ(TextByMessage(control), second);
    }

    EXPECT_NE(SetLook(0), 0);
    EXPECT_FALSE(nx::IsRestyled(control));
    EXPECT_EQ(IsWindowUnicode(control) != FALSE, c.unicode) << "its character set changed";
    EXPECT_EQ(ProcedureOf(control), own);
    if (c.unicode) {
      SetWindowTextW(control, first.c_str());
      EXPECT_EQ(TextByMessage(control), first);
    }
    DestroyWindow(control);
    PumpFor(30);
  }
}

}  // namespace
}  // namespace nxtest
