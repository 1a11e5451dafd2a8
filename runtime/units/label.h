// The label (type 10 of the core library, window class _EL_Label): a child window that paints
// its own text with an optional border, text effect, gradient frame, background colour,
// gradient background or background picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* LabelInterface(std::int32_t code);

// Own properties, by index - 8.
enum LabelProperty : std::int32_t {
  kLabelText = 0,
  kLabelEffect,       // 0 none, 1 raised, 2 sunken, 3 shadow
  kLabelBorderStyle,  // 0-5 as every unit, 6 gradient frame
  kLabelFrameWidth,   // at least 5
  kLabelFrameColour1,
  kLabelFrameColour2,
  kLabelFrameColour3,
  kLabelFont,
  kLabelTextColour,
  kLabelBackColour,
  kLabelPicture,
  kLabelPictureLayout,  // 0 top-left, 1 tiled, 2 fitted
  kLabelGradientMode,   // 0 none, 1-8
  kLabelGradientColour1,
  kLabelGradientColour2,
  kLabelGradientColour3,
  kLabelHorizontalAlign,  // 0 left, 1 centre, 2 right
  kLabelWordWrap,         // 1 wrap
  kLabelVerticalAlign,    // 0 top, 1 centre, 2 bottom
  kLabelDataSource,
  kLabelDataColumn,
};

// The border style that draws a gradient frame instead of a window border, the narrowest
// frame and the number of gradient directions (1-8).
inline constexpr std::int32_t kLabelGradientFrameStyle = 6;
inline constexpr std::int32_t kLabelMinimumFrameWidth = 5;
inline constexpr std::int32_t kLabelGradientModes = 8;

// The per-type block; its fields, their order and defaults are kLabelFields.
struct LabelBlock {
  LabelBlock();  // the table's defaults
  std::int32_t effect{};
  std::int32_t frame_width{};
  std::int32_t border_style{};
  std::uint32_t frame_colour_1{};
  std::uint32_t frame_colour_2{};
  std::uint32_t frame_colour_3{};
  std::uint32_t text_colour{};
  std::uint32_t background_colour{};
  std::int32_t picture_layout{};
  std::int32_t gradient_mode{};
  std::uint32_t gradient_colour_1{};
  std::uint32_t gradient_colour_2{};
  std::uint32_t gradient_colour_3{};
  std::int32_t horizontal_align{};
  std::int32_t vertical_align{};
  std::int32_t word_wrap{};
  std::vector<std::uint8_t> font;
  std::vector<std::uint8_t> picture;
  std::string text;
  std::string data_source;
  std::string data_column;
};

// Version 0 to 2, written as 2; the data binding texts came with version 2. The stored order
// differs from the property order twice: frame width before border style, vertical alignment
// before word wrap.
// clang-format off
inline constexpr auto kLabelFields = FieldTableOf<LabelBlock>("label", 2, {
    // member                           template name           encoding, default  since  property (index, kind, clamp)
    {&LabelBlock::effect,             "text_effect",          Dword(0),          0, Prop(OwnIndex(kLabelEffect), kPropChoice, ClampUpTo(3))},
    {&LabelBlock::frame_width,        "frame_width",          Dword(8),          0, Prop(OwnIndex(kLabelFrameWidth), kPropInt, ClampAtLeast(kLabelMinimumFrameWidth))},
    {&LabelBlock::border_style,       "border_style",         Dword(0),          0, Prop(OwnIndex(kLabelBorderStyle), kPropChoice, ClampUpTo(kLabelGradientFrameStyle))},
    {&LabelBlock::frame_colour_1,     "frame_colour_1",       Dword(0x808080),   0, Prop(OwnIndex(kLabelFrameColour1), kPropColour)},
    {&LabelBlock::frame_colour_2,     "frame_colour_2",       Dword(0xFFFFFF),   0, Prop(OwnIndex(kLabelFrameColour2), kPropColour)},
    {&LabelBlock::frame_colour_3,     "frame_colour_3",       Dword(0x808080),   0, Prop(OwnIndex(kLabelFrameColour3), kPropColour)},
    {&LabelBlock::text_colour,        "text_colour",          Dword(0),          0, Prop(OwnIndex(kLabelTextColour), kPropColour)},
    {&LabelBlock::background_colour,  "background_colour",    Dword(0xFF000000), 0, Prop(OwnIndex(kLabelBackColour), kPropBackColour)},
    {&LabelBlock::picture_layout,     "picture_layout",       Dword(1),          0, Prop(OwnIndex(kLabelPictureLayout), kPropChoice, ClampUpTo(2))},
    {&LabelBlock::gradient_mode,      "gradient_mode",        Dword(0),          0, Prop(OwnIndex(kLabelGradientMode), kPropChoice, ClampUpTo(kLabelGradientModes))},
    {&LabelBlock::gradient_colour_1,  "gradient_colour_1",    Dword(0x808080),   0, Prop(OwnIndex(kLabelGradientColour1), kPropColour)},
    {&LabelBlock::gradient_colour_2,  "gradient_colour_2",    Dword(0xFFFFFF),   0, Prop(OwnIndex(kLabelGradientColour2), kPropColour)},
    {&LabelBlock::gradient_colour_3,  "gradient_colour_3",    Dword(0x808080),   0, Prop(OwnIndex(kLabelGradientColour3), kPropColour)},
    {&LabelBlock::horizontal_align,   "horizontal_alignment", Dword(0),          0, Prop(OwnIndex(kLabelHorizontalAlign), kPropChoice, ClampUpTo(2))},
    {&LabelBlock::vertical_align,     "vertical_alignment",   Dword(1),          0, Prop(OwnIndex(kLabelVerticalAlign), kPropChoice, ClampUpTo(2))},
    {&LabelBlock::word_wrap,          "word_wrap",            Dword(0),          0, Prop(OwnIndex(kLabelWordWrap), kPropInt)},
    {&LabelBlock::font,               "font",                 Font(),            0, Prop(OwnIndex(kLabelFont), kPropFont)},
    {&LabelBlock::picture,            "picture",              Bytes(),           0, Prop(OwnIndex(kLabelPicture), kPropPicture)},
    {&LabelBlock::text,               "caption",              Text("标签"),      0, Prop(OwnIndex(kLabelText), kPropText)},
    {&LabelBlock::data_source,        "data_source",          Text(""),          2, Prop(OwnIndex(kLabelDataSource), kPropText)},
    {&LabelBlock::data_column,        "data_column",          Text(""),          2, Prop(OwnIndex(kLabelDataColumn), kPropText)},
});
// clang-format on

inline LabelBlock::LabelBlock() {
  SetFieldDefaults(kLabelFields, this);
}

// The eight common properties, then the label's own 8 to 28.
inline constexpr auto kLabelProperties = PropertyKindTable<kLabelFields>();
inline constexpr std::int32_t kLabelPropertyCount = kLabelFields.PropertyCount();

inline constexpr TypeDescriptor kLabelType = {
    "标签",
    "Label",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeLabel | kTypeDragAnywhere,
    {0, 0, 0},
    kLabelPropertyCount,
    kLabelProperties.data(),
    &LabelInterface,
    {0, 0},
};

}  // namespace nx
