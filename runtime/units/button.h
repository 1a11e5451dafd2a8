// The push button unit (type 11 of the core library): a "BUTTON" control with a text or a
// picture, a font, alignment, and the default-button style; its click is its event 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"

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

// The per-type block; its fields, their order and defaults are kButtonFields.
struct ButtonBlock {
  ButtonBlock();  // the table's defaults
  std::int32_t default_button{};
  std::int32_t horizontal_alignment{};
  std::int32_t vertical_alignment{};
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> font;
  std::string text;
};

// Version 0 or 1, written as 1.
// clang-format off
inline constexpr auto kButtonFields = FieldTableOf<ButtonBlock>("button", 1, {
    // member                              template name           encoding, default  since  property (index, kind, clamp)
    {&ButtonBlock::default_button,       "default_button",       Dword(0),            0, Prop(kButtonDefault, kPropInt, kClampFlag)},
    {&ButtonBlock::horizontal_alignment, "horizontal_alignment", Dword(1),            0, Prop(kButtonHorizontalAlignment, kPropChoice, ClampUpTo(2))},
    {&ButtonBlock::vertical_alignment,   "vertical_alignment",   Dword(1),            0, Prop(kButtonVerticalAlignment, kPropChoice, ClampUpTo(2))},
    {&ButtonBlock::picture,              "picture",              Bytes(),             0, Prop(kButtonPicture, kPropPicture)},
    {&ButtonBlock::font,                 "font",                 Font(),              0, Prop(kButtonFont, kPropFont)},
    {&ButtonBlock::text,                 "caption",              Text("按钮"),        0, Prop(kButtonText, kPropText)},
});
// clang-format on

inline ButtonBlock::ButtonBlock() {
  SetFieldDefaults(kButtonFields, this);
}

// False for a block of too high a version or a malformed one; an empty block gives defaults.
bool ReadButtonBlock(std::span<const std::uint8_t> block, ButtonBlock* out);
std::vector<std::uint8_t> WriteButtonBlock(const ButtonBlock& block);

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* ButtonInterface(std::int32_t code);

inline constexpr auto kButtonProperties = PropertyKindTable<kButtonFields>();
inline constexpr std::int32_t kButtonPropertyCount = kButtonFields.PropertyCount();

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
