// The display test windows as the display tests see them: their windows and units. Their
// procedures record every call (OnTick, the timer's; OnLabelEvent, which answers the sum of
// its two integers); the harness loads the windows, reads the properties and the screen.
#pragma once

#include <cstdint>

#include "tests/support/event_recorder.h"
#include "tests/support/live_windows.h"
#include "tests/support/unit_properties.h"

namespace nxtest {

inline constexpr std::uint32_t kDefaultsWindow = 0x52010002;

// Units of the main window.
inline constexpr std::uint32_t kFullLabel = 0x16000101;
inline constexpr std::uint32_t kFullPictureBox = 0x16000102;
inline constexpr std::uint32_t kFullShapeBox = 0x16000103;
inline constexpr std::uint32_t kTicker = 0x16000104;  // interval 40, event 0 -> OnTick
inline constexpr std::uint32_t kFullTransLabel = 0x16000105;
inline constexpr std::uint32_t kCanvasLabel = 0x16000110;       // 120 x 80, red text on green
inline constexpr std::uint32_t kCanvasPicture = 0x16000111;     // 120 x 80, green
inline constexpr std::uint32_t kCanvasShape = 0x16000112;       // 120 x 80, white
inline constexpr std::uint32_t kBackdrop = 0x16000113;          // 200 x 80 picture box, yellow
inline constexpr std::uint32_t kCanvasTransLabel = 0x16000114;  // inside kBackdrop at (10, 10)
inline constexpr std::uint32_t kHoldingShape = 0x16000115;
inline constexpr std::uint32_t kHoldingPicture = 0x16000116;
inline constexpr std::uint32_t kSizedPicture = 0x16000117;  // display mode 3, client edge, logo

}  // namespace nxtest
