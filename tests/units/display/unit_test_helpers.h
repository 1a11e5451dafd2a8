// Helpers for tests of units on live windows: loading windows, pumping messages, the property
// gates as a program uses them, and what a unit shows on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/screen_pixels.h"

namespace nxtest {

// The window tests address when they name none.
inline constexpr std::uint32_t kMainWindow = 0x52010001;

// Loads a window of the program's template and paints it; false when the load fails.
bool LoadWindow(std::uint32_t window_id);
// The live control of a unit (or the window for unit 0), null when none.
HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id);
// Destroys every window (between tests).
void ResetWindows();

// Runs the runtime's message handling until `done` holds or `timeout_ms` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
void PumpFor(DWORD ms);

// Properties through the gates, as a program reads and writes them (member -1 unless given).
std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window = kMainWindow);
std::string ReadText(std::uint32_t unit, std::int32_t property, std::int32_t member = -1,
                     std::uint32_t window = kMainWindow);
std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window = kMainWindow);
void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value,
              std::uint32_t window = kMainWindow);
void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window = kMainWindow);
void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window = kMainWindow);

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
