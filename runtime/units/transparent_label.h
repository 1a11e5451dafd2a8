// The transparent label (type 5 of the extension UI library "扩展界面支持库一"): draws only
// its text, so whatever lies behind it (the parent's picture or colour, sibling units below
// it) shows through. After every change and every move it has what lies behind its place
// repainted before its own text is drawn again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* TransparentLabelInterface(std::int32_t code);

// Own properties, by index - 8.
enum TransparentLabelProperty : std::int32_t {
  kTransText = 0,
  kTransEffect,  // 0 none, 1 raised, 2 sunken, 3 shadow
  kTransFont,
  kTransTextColour,
  kTransHorizontalAlign,  // 0 left, 1 centre, 2 right
  kTransWordWrap,         // 1 wrap
  kTransVerticalAlign,    // 0 top, 1 centre, 2 bottom
};

// The per-type block; its fields, their order and defaults are kTransparentLabelFields.
struct TransparentLabelBlock {
  TransparentLabelBlock();  // the table's defaults
  std::int32_t effect{};
  std::uint32_t text_colour{};
  std::int32_t horizontal_align{};
  std::int32_t vertical_align{};
  std::int32_t word_wrap{};
  std::vector<std::uint8_t> font;
  std::string text;
};

// Version 0 or 1, written as 1. Stored order: vertical alignment before word wrap.
// clang-format off
inline constexpr auto kTransparentLabelFields = FieldTableOf<TransparentLabelBlock>("transparent_label", 1, {
    // member                                   template name           encoding, default  since  property (index, kind, clamp)
    {&TransparentLabelBlock::effect,           "text_effect",          Dword(0),          0, Prop(OwnIndex(kTransEffect), kPropChoice, ClampUpTo(3))},
    {&TransparentLabelBlock::text_colour,      "text_colour",          Dword(0),          0, Prop(OwnIndex(kTransTextColour), kPropColour)},
    {&TransparentLabelBlock::horizontal_align, "horizontal_alignment", Dword(0),          0, Prop(OwnIndex(kTransHorizontalAlign), kPropChoice, ClampUpTo(2))},
    {&TransparentLabelBlock::vertical_align,   "vertical_alignment",   Dword(1),          0, Prop(OwnIndex(kTransVerticalAlign), kPropChoice, ClampUpTo(2))},
    {&TransparentLabelBlock::word_wrap,        "word_wrap",            Dword(0),          0, Prop(OwnIndex(kTransWordWrap), kPropInt)},
    {&TransparentLabelBlock::font,             "font",                 Font(),            0, Prop(OwnIndex(kTransFont), kPropFont)},
    {&TransparentLabelBlock::text,             "caption",              Text("透明标签"),  0, Prop(OwnIndex(kTransText), kPropText)},
});
// clang-format on

inline TransparentLabelBlock::TransparentLabelBlock() {
  SetFieldDefaults(kTransparentLabelFields, this);
}

inline constexpr auto kTransparentLabelProperties = PropertyKindTable<kTransparentLabelFields>();
inline constexpr std::int32_t kTransparentLabelPropertyCount =
    kTransparentLabelFields.PropertyCount();

inline constexpr TypeDescriptor kTransparentLabelType = {
    "透明标签",
    "TransLabel",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents,
    {0, 0, 0},
    kTransparentLabelPropertyCount,
    kTransparentLabelProperties.data(),
    &TransparentLabelInterface,
    {0, 0},
};

}  // namespace nx
