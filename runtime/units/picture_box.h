// The picture box (type 6 of the core library, window class _EL_PicBox): shows one picture of
// any kind the picture decoders read, in one of its display modes, and plays animated GIF data
// on a thread of its own. It also holds other units: the notifications of its children come
// back to them through the framework's reflection.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

// The picture box's entry points by request code (1 create, 4 set, 5 block, 6 get, 9 texts).
void* PictureBoxInterface(std::int32_t code);

// Own properties, by index - 8.
enum PictureBoxProperty : std::int32_t {
  kPictureBorderStyle = 0,  // 0-5
  kPictureBackColour,
  kPictureData,
  kPictureDisplayMode,  // 0 natural size, 1 stretched, 2 fitted and centred (3 from templates:
                        // the window takes the picture's size)
  kPictureAnimate,      // 1: play animated GIF data; 0: its first frame
  kPictureDataSource,
  kPictureDataColumn,
};

inline constexpr std::int32_t kPictureBoxPropertyCount = 15;
extern const std::array<PropertyDescriptor, kPictureBoxPropertyCount> kPictureBoxProperties;

inline constexpr TypeDescriptor kPictureBoxType = {
    "图片框",
    "PicBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeDragAnywhere,
    {0, 0, 0},
    kPictureBoxPropertyCount,
    kPictureBoxProperties.data(),
    &PictureBoxInterface,
    {0, 0},
};

}  // namespace nx
