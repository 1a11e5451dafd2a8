// The restyling tests' windows and units, the style library's command, a plain host window for
// controls the tests create themselves, and ways to look at what is on the screen through the
// window's own device context (frames included). The tests' program records the clicks of the
// units' buttons (OnLookButtonClicked).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/event_recorder.h"
#include "tests/support/live_windows.h"

namespace nxtest {

inline constexpr std::uint32_t kEarlyWindow = kMainWindow;  // loaded before the look is on
inline constexpr std::uint32_t kLateWindow = 0x52010002;    // loaded after
inline constexpr std::uint32_t kEarlyButton = 0x16000101;
inline constexpr std::uint32_t kEarlyCheckBox = 0x16000102;
inline constexpr std::uint32_t kEarlyEdit = 0x16000103;
inline constexpr std::uint32_t kLateButton = 0x16000201;
inline constexpr std::uint32_t kLateCheckBox = 0x16000202;
inline constexpr std::uint32_t kLateEdit = 0x16000203;

// Calls CmdSetControlLook through the library-command gate; returns its result.
std::int32_t SetLook(std::int32_t scheme);

// A visible top-level window with a plain procedure, for controls made directly.
HWND HostWindow();
HWND MakeControl(const char* class_name, const char* text, DWORD style, int x, int y, int w, int h,
                 HWND parent = nullptr, DWORD ex_style = 0);

// The colour on screen at (x, y) of the window's rectangle (window coordinates).
COLORREF PixelAt(HWND window, int x, int y);
// Every pixel of the window's rectangle, row by row.
std::vector<COLORREF> Capture(HWND window);
// Success when `actual` is within 10 per channel of `expected` (gradients are interpolated),
// else a failure that names both colours.
::testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected);
std::string Hex(COLORREF c);

WNDPROC ProcedureOf(HWND window);

}  // namespace nxtest
