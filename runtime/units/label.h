// The label (type 10 of the core library, window class _EL_Label): a child window that paints
// its own text with an optional border, text effect, gradient frame, background colour,
// gradient background or background picture.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

// The label's entry points by request code (1 create, 4 set, 5 block, 6 get, 9 texts).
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

// The eight common properties, then the label's own 8 to 28.
inline constexpr std::int32_t kLabelPropertyCount = 29;
extern const std::array<PropertyDescriptor, kLabelPropertyCount> kLabelProperties;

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
