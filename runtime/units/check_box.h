// The check box unit (type 12 of the core library): an auto-check "BUTTON" control with its own
// text and background colours; a click toggles it and raises event 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"

namespace nx {

// Own properties, by property index.
enum CheckBoxProperty : std::int32_t {
  kCheckBoxPicture = 8,
  kCheckBoxPushLike = 9,  // 1 = BS_PUSHLIKE
  kCheckBoxFlat = 10,     // 1 = BS_FLAT
  kCheckBoxText = 11,
  kCheckBoxTextOnLeft = 12,  // 1 = BS_LEFTTEXT
  kCheckBoxHorizontalAlignment = 13,
  kCheckBoxVerticalAlignment = 14,
  kCheckBoxTextColour = 15,
  kCheckBoxBackColour = 16,  // 0xFF000000: the button face
  kCheckBoxFont = 17,
  kCheckBoxChecked = 18,  // 1 = checked
  kCheckBoxDataSource = 19,
  kCheckBoxDataColumn = 20,
};

// The per-type block; its fields, their order and defaults are kCheckBoxFields.
struct CheckBoxBlock {
  CheckBoxBlock();  // the table's defaults
  std::int32_t push_like{};
  std::int32_t flat{};
  std::int32_t text_on_left{};
  std::int32_t horizontal_alignment{};
  std::int32_t vertical_alignment{};
  std::uint32_t text_colour{};
  std::uint32_t background_colour{};
  std::int32_t checked{};
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> font;
  std::string text;
  std::string data_source;
  std::string data_column;
};

// Version 0 to 2, written as 2; the data binding texts came with version 2.
// clang-format off
inline constexpr auto kCheckBoxFields = FieldTableOf<CheckBoxBlock>("check_box", 2, {
    // member                                template name           encoding, default  since  property (index, kind, clamp)
    {&CheckBoxBlock::push_like,            "push_like",            Dword(0),            0, Prop(kCheckBoxPushLike, kPropInt, kClampFlag)},
    {&CheckBoxBlock::flat,                 "flat",                 Dword(0),            0, Prop(kCheckBoxFlat, kPropInt, kClampFlag)},
    {&CheckBoxBlock::text_on_left,         "text_on_left",         Dword(0),            0, Prop(kCheckBoxTextOnLeft, kPropInt, kClampFlag)},
    {&CheckBoxBlock::horizontal_alignment, "horizontal_alignment", Dword(0),            0, Prop(kCheckBoxHorizontalAlignment, kPropChoice, ClampUpTo(2))},
    {&CheckBoxBlock::vertical_alignment,   "vertical_alignment",   Dword(1),            0, Prop(kCheckBoxVerticalAlignment, kPropChoice, ClampUpTo(2))},
    {&CheckBoxBlock::text_colour,          "text_colour",          Dword(0),            0, Prop(kCheckBoxTextColour, kPropColour)},
    {&CheckBoxBlock::background_colour,    "background_colour",    Dword(0xFF000000),   0, Prop(kCheckBoxBackColour, kPropBackColour)},
    {&CheckBoxBlock::checked,              "checked",              Dword(0),            0, Prop(kCheckBoxChecked, kPropInt)},
    {&CheckBoxBlock::picture,              "picture",              Bytes(),             0, Prop(kCheckBoxPicture, kPropPicture)},
    {&CheckBoxBlock::font,                 "font",                 Font(),              0, Prop(kCheckBoxFont, kPropFont)},
    {&CheckBoxBlock::text,                 "caption",              Text("选择框"),      0, Prop(kCheckBoxText, kPropText)},
    {&CheckBoxBlock::data_source,          "data_source",          Text(""),            2, Prop(kCheckBoxDataSource, kPropText)},
    {&CheckBoxBlock::data_column,          "data_column",          Text(""),            2, Prop(kCheckBoxDataColumn, kPropText)},
});
// clang-format on

inline CheckBoxBlock::CheckBoxBlock() {
  SetFieldDefaults(kCheckBoxFields, this);
}

// False for a block of too high a version or a malformed one; an empty block gives defaults.
bool ReadCheckBoxBlock(std::span<const std::uint8_t> block, CheckBoxBlock* out);
std::vector<std::uint8_t> WriteCheckBoxBlock(const CheckBoxBlock& block);

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* CheckBoxInterface(std::int32_t code);

inline constexpr auto kCheckBoxProperties = PropertyKindTable<kCheckBoxFields>();
inline constexpr std::int32_t kCheckBoxPropertyCount = kCheckBoxFields.PropertyCount();

inline constexpr TypeDescriptor kCheckBoxType = {
    "选择框",
    "CheckBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeCheckBox,
    {0, 0, 0},
    kCheckBoxPropertyCount,
    kCheckBoxProperties.data(),
    &CheckBoxInterface,
    {0, 0},
};

}  // namespace nx
