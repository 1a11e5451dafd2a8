// Recognising a picture format from its first bytes.
#pragma once

#include <cstdint>

#include "runtime/picture/picture_types.h"

namespace nx {

// The format of `bytes`, judged from its first six bytes; 5 bytes or fewer are kind 0.
PictureKind DetectPictureKind(const void* bytes, std::int32_t length);

}  // namespace nx
