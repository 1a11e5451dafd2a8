// The shape box (type 7 of the core library, window class _EL_ShapeBox): paints a rectangle,
// square, ellipse, circle, rounded rectangle or square, or a horizontal or vertical line, with
// an optional two-tone 3-D edge. It also holds other units: the notifications of its children
// come back to them through the framework's reflection.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

// The shape box's entry points by request code (1 create, 4 set, 5 block, 6 get).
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

inline constexpr std::int32_t kShapeBoxPropertyCount = 15;
extern const std::array<PropertyDescriptor, kShapeBoxPropertyCount> kShapeBoxProperties;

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
