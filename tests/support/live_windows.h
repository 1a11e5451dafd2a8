// The windows of an in-process test program, live: loading them, finding the control of a
// unit, running the runtime's message handling, and what a unit shows on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/screen_pixels.h"

namespace nxtest {

// The window tests address when they name none (every test template's first window).
inline constexpr std::uint32_t kMainWindow = 0x52010001;
// The item id every test template gives a window's own item: the unit the runtime names as the
// source of the window's own events.
inline constexpr std::uint32_t kWindowItem = 0x06010000;

// Loads a window of the program's template and paints it; false when the load fails.
bool LoadWindow(std::uint32_t window_id);
// Destroys a loaded window as its close would, and handles what that sends.
void UnloadWindow(std::uint32_t window_id);
// Destroys every window, stops any reaction to events and forgets the recorded events (between
// tests).
void ResetWindows();

// The live control of a unit (or the window for unit 0), null when none.
HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id);
// The object in the unit's live-object slot (kept there until the unit tells the runtime its
// control is gone), null when none.
void* LiveObjectOf(std::uint32_t window_id, std::uint32_t unit_id);
// The unit's current per-type block, as the runtime asks for it when it rebuilds the unit.
std::vector<std::uint8_t> CurrentBlock(std::uint32_t unit, std::uint32_t window = kMainWindow);

// Runs the runtime's message handling until `done` holds or `timeout_ms` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
void PumpFor(DWORD ms);

// Paints everything that is pending now.
void FlushPainting();

// What a unit shows on the screen: its client area as the window's surface holds it after all
// pending painting, units above it included.
class Snapshot : public ScreenPixels {
 public:
  explicit Snapshot(HWND unit) : ScreenPixels(Painted(unit)) {}

 private:
  static HWND Painted(HWND unit) {
    FlushPainting();
    return unit;
  }
};

}  // namespace nxtest
