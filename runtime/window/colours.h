// The default-colour rule shared by windows and units: 0xFF000000 stands for the system's
// button-face colour.
#pragma once

#include <windows.h>

#include <cstdint>

namespace nx {

inline constexpr std::uint32_t kDefaultColour = 0xFF000000;

inline COLORREF ResolveColour(std::uint32_t colour) {
  return colour == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

}  // namespace nx
