// The BUTTON class style bits that the push button and the check box map their properties to.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace nx {

// WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE: every button-based unit has them.
inline constexpr DWORD kButtonUnitStyle = WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE;
static_assert(kButtonUnitStyle == 0x44002000);

inline constexpr LONG_PTR kButtonTypeMask = 0x0F;
inline constexpr LONG_PTR kHorizontalAlignMask = BS_CENTER;  // BS_LEFT | BS_RIGHT
inline constexpr LONG_PTR kVerticalAlignMask = BS_VCENTER;   // BS_TOP | BS_BOTTOM

// Alignment 0 left / top, 1 centre, 2 right / bottom; other values are taken to the nearer end.
inline LONG_PTR HorizontalAlignBits(std::int32_t alignment) {
  constexpr LONG_PTR kBits[] = {BS_LEFT, BS_CENTER, BS_RIGHT};
  return kBits[std::clamp(alignment, 0, 2)];
}
inline LONG_PTR VerticalAlignBits(std::int32_t alignment) {
  constexpr LONG_PTR kBits[] = {BS_TOP, BS_VCENTER, BS_BOTTOM};
  return kBits[std::clamp(alignment, 0, 2)];
}

}  // namespace nx
