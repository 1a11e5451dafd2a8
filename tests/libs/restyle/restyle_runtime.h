// The runtime attached in-process with the program's library table and the restyling tests'
// windows, a plain host window for controls the tests create themselves, and ways to look at
// what is on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nxtest {

inline constexpr std::uint32_t kEarlyWindow = 0x52010001;  // loaded before the look is on
inline constexpr std::uint32_t kLateWindow = 0x52010002;   // loaded after
inline constexpr std::uint32_t kEarlyButton = 0x16000101;
inline constexpr std::uint32_t kEarlyCheckBox = 0x16000102;
inline constexpr std::uint32_t kEarlyEdit = 0x16000103;
inline constexpr std::uint32_t kLateButton = 0x16000201;
inline constexpr std::uint32_t kLateCheckBox = 0x16000202;
inline constexpr std::uint32_t kLateEdit = 0x16000203;

// Calls CmdSetControlLook through the library-command gate; returns its result.
std::int32_t SetLook(std::int32_t scheme);

bool LoadTestWindow(std::uint32_t window_id);
void UnloadTestWindow(std::uint32_t window_id);
// The control of a unit, or null.
HWND UnitHandle(std::uint32_t window_id, std::uint32_t unit_id);

// Unit ids whose button click procedure ran, in order.
std::vector<std::uint32_t>& ClickedUnits();

// A visible top-level window with a plain procedure, for controls made directly.
HWND HostWindow();
HWND MakeControl(const char* class_name, const char* text, DWORD style, int x, int y, int w, int h,
                 HWND parent = nullptr, DWORD ex_style = 0);

void Pump(DWORD ms = 60);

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
