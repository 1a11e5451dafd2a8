// The shape box (type 7 of the core library, window class _EL_ShapeBox): paints a rectangle,
// square, ellipse, circle, rounded rectangle or square, or a horizontal or vertical line, with
// an optional two-tone 3-D edge. It also holds other units: the notifications of its children
// come back to them through the framework's reflection.
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* ShapeBoxInterface(std::int32_t code);

// Own properties, by index - 8.
enum ShapeBoxProperty : std::int32_t {
  kShapeBackColour = 0,
  kShapeShape,      // 0 rectangle, 1 square, 2 ellipse, 3 circle, 4 rounded rectangle,
                    // 5 rounded square, 6 horizontal line, 7 vertical line
  kShapeEdge,       // 0 none, 1 sunken, 2 raised
  kShapeLineStyle,  // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
  kShapeLineWidth,
  kShapeLineColour,
  kShapeFillColour,  // 0xFF000000: not filled
};

// The per-type block; its fields, their order and defaults are kShapeBoxFields.
struct ShapeBoxBlock {
  ShapeBoxBlock();  // the table's defaults
  std::uint32_t background_colour{};
  std::int32_t shape{};
  std::int32_t edge{};
  std::int32_t line_style{};
  std::int32_t line_width{};
  std::uint32_t line_colour{};
  std::uint32_t fill_colour{};
};

// Version 0 or 1, written as 1.
// clang-format off
inline constexpr auto kShapeBoxFields = FieldTableOf<ShapeBoxBlock>("shape_box", 1, {
    // member                            template name        encoding, default  since  property (index, kind, clamp)
    {&ShapeBoxBlock::background_colour, "background_colour", Dword(0xFF000000), 0, Prop(OwnIndex(kShapeBackColour), kPropBackColour)},
    {&ShapeBoxBlock::shape,             "shape",             Dword(0),          0, Prop(OwnIndex(kShapeShape), kPropChoice, ClampUpTo(7))},
    {&ShapeBoxBlock::edge,              "edge",              Dword(0),          0, Prop(OwnIndex(kShapeEdge), kPropChoice, ClampUpTo(2))},
    {&ShapeBoxBlock::line_style,        "line_style",        Dword(1),          0, Prop(OwnIndex(kShapeLineStyle), kPropChoice, ClampUpTo(5))},
    {&ShapeBoxBlock::line_width,        "line_width",        Dword(1),          0, Prop(OwnIndex(kShapeLineWidth), kPropInt, kClampNotNegative)},
    {&ShapeBoxBlock::line_colour,       "line_colour",       Dword(0),          0, Prop(OwnIndex(kShapeLineColour), kPropColour)},
    {&ShapeBoxBlock::fill_colour,       "fill_colour",       Dword(0xFF000000), 0, Prop(OwnIndex(kShapeFillColour), kPropColour)},
});
// clang-format on

inline ShapeBoxBlock::ShapeBoxBlock() {
  SetFieldDefaults(kShapeBoxFields, this);
}

inline constexpr auto kShapeBoxProperties = PropertyKindTable<kShapeBoxFields>();
inline constexpr std::int32_t kShapeBoxPropertyCount = kShapeBoxFields.PropertyCount();

inline constexpr TypeDescriptor kShapeBoxType = {
    "外形框",
    "ShapeBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeDragAnywhere,
    {0, 0, 0},
    kShapeBoxPropertyCount,
    kShapeBoxProperties.data(),
    &ShapeBoxInterface,
    {0, 0},
};

}  // namespace nx
