#include "runtime/libs/restyle/restyle_scheme.h"

#include <algorithm>

namespace nx {
namespace {

constexpr std::uint32_t kLast = 0xFF000000;  // the fourth colour's top byte

constexpr Gradient Four(std::uint32_t c) {
  return {c, c, c, c | kLast};
}
constexpr Gradient G(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return {a, b, c, d | kLast};
}

// Gradients 1, 2 and 4 are the same in every scheme.
constexpr Gradient kHot = G(0xCFF0FF, 0xCFF0FF, 0x0097E5, 0x0097E5);
constexpr Gradient kChecked = G(0xBDCBD6, 0xC6CFD6, 0xEFF3F7, 0xEFF3F7);
constexpr Gradient kNormal = G(0xFFFFFF, 0xFFFFFF, 0xD6DFE2, 0xD6DFE2);

// clang-format off
constexpr Scheme kSchemes[3] = {
    {0xBD9E7B, 0x733C00, 0xBFB8BF, {
        G(0xC1CCD1, 0xC1CCD1, 0xEEF1F2, 0xEEF1F2),  // 0 pressed
        kHot,                                       // 1 hot
        kChecked,                                   // 2 checked or indeterminate
        G(0xFFE7CE, 0xFFE7CE, 0xEE8269, 0xEE8269),  // 3 focused or default
        kNormal,                                    // 4 normal
        G(0xDEE3E7, 0xE7E7E7, 0xDEE3E7, 0xDEE3E7),  // 5 face when pressed or checked
        G(0xFBFCFC, 0xFBFCFC, 0xE6EBEC, 0xE6EBEC),  // 6 face otherwise
    }},
    {0x7FB9A4, 0x066237, 0xBFB8BF, {
        Four(0xCEE3EF),
        kHot,
        kChecked,
        G(0xCFF0FF, 0xCFF0FF, 0x0097E5, 0x0097E5),
        kNormal,
        Four(0xCEE3EF),
        G(0xFBFCFC, 0xFBFCFC, 0xC9E1EC, 0xC9E1EC),
    }},
    {0xD7C5C6, 0x743C00, 0xBFB8BF, {
        Four(0xCEE3EF),
        kHot,
        kChecked,
        G(0xFFE7CE, 0xFFE7CE, 0xEE8269, 0xEE8269),
        kNormal,
        G(0xC5B2B3, 0xC5B2B3, 0xFBFCFC, 0xFBFCFC),
        G(0xFBFCFC, 0xFBFCFC, 0xD7C5C6, 0xD7C5C6),
    }},
};
// clang-format on

}  // namespace

const Scheme* SchemeOf(std::int32_t scheme) {
  return scheme >= 1 && scheme <= 3 ? &kSchemes[scheme - 1] : nullptr;
}

COLORREF DisabledShade(std::uint32_t amount) {
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Per channel, so a dark face cannot borrow from its neighbour channel.
  auto channel = [&](int shift) {
    int value =
        static_cast<int>((face >> shift) & 0xFF) - static_cast<int>((amount >> shift) & 0xFF);
    return static_cast<COLORREF>(std::max(value, 0)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

}  // namespace nx
