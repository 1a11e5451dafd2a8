// The transparent label (type 5 of the extension UI library "扩展界面支持库一"): draws only
// its text, so whatever lies behind it (the parent's picture or colour, sibling units below
// it) shows through. After every change and every move it has what lies behind its place
// repainted before its own text is drawn again.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

// The transparent label's entry points by request code (1 create, 4 set, 5 block, 6 get,
// 9 texts).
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

inline constexpr std::int32_t kTransparentLabelPropertyCount = 15;
extern const std::array<PropertyDescriptor, kTransparentLabelPropertyCount>
    kTransparentLabelProperties;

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
