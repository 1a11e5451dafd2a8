// Window ids and item ids of the window templates, told apart by their top bits.
//   window item: 0x0601xxxx (item 0 of every unit table)
//   unit:        bits 28-31 = 1, bits 24-27 = 6, bits 0-23 non-zero (0x16xxxxxx)
//   menu item:   bits 28-31 = 2, bits 24-27 = 6 (0x26xxxxxx)
#pragma once

#include <cstdint>

namespace nx {

constexpr bool IsUnitId(std::uint32_t id) {
  return (id >> 28) == 1 && ((id >> 24) & 0xF) == 6 && (id & 0xFFFFFF) != 0;
}
constexpr bool IsMenuItemId(std::uint32_t id) {
  return (id >> 28) == 2 && ((id >> 24) & 0xF) == 6;
}
constexpr bool IsWindowItemId(std::uint32_t id) {
  return (id >> 16) == 0x0601;
}

// The check every id lookup starts with: the low 24 bits and bits 24-27 are both non-zero.
// Window ids pass it (0x52010001), and so do every valid unit and menu item id.
constexpr bool PassesIdCheck(std::uint32_t id) {
  return (id & 0xFFFFFF) != 0 && ((id >> 24) & 0xF) != 0;
}

}  // namespace nx
