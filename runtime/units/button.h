// The push button unit (type 11 of the core library): a "BUTTON" control with a text or a
// picture, a font, alignment, and the default-button style; its click is its event 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"

namespace nx {

// Own properties, by property index.
enum ButtonProperty : std::int32_t {
  kButtonPicture = 8,
  kButtonDefault = 9,  // 1 = BS_DEFPUSHBUTTON
  kButtonText = 10,
  kButtonHorizontalAlignment = 11,  // 0 left, 1 centre, 2 right
  kButtonVerticalAlignment = 12,    // 0 top, 1 centre, 2 bottom
  kButtonFont = 13,
};

// The per-type block: version (0 or 1, written as 1), default button, horizontal and vertical
// alignment, picture, font, text.
struct ButtonBlock {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::int32_t default_button = 0;
  std::int32_t horizontal_alignment = 1;
  std::int32_t vertical_alignment = 1;
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> font;
  std::string text = "按钮";
};
// False for a block of too high a version or a malformed one; an empty block gives defaults.
bool ReadButtonBlock(std::span<const std::uint8_t> block, ButtonBlock* out);
std::vector<std::uint8_t> WriteButtonBlock(const ButtonBlock& block);

// Entry points by request code: 1 create, 4 set, 5 block, 6 get, 9 visit texts, 10 default
// button test.
void* ButtonInterface(std::int32_t code);

inline constexpr std::int32_t kButtonPropertyCount = 14;
extern const std::array<PropertyDescriptor, kButtonPropertyCount> kButtonProperties;

inline constexpr TypeDescriptor kButtonType = {
    "按钮",
    "Button",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeButton,
    {0, 0, 0},
    kButtonPropertyCount,
    kButtonProperties.data(),
    &ButtonInterface,
    {0, 0},
};

}  // namespace nx
