// JPEG pictures through libjpeg's decompression interface, to packed B,G,R rows, bottom row
// first.
#pragma once

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Null on any library error. Output with neither 1 nor 3 components (CMYK) stays all zero.
DecodedPicture* DecodeJpeg(ByteSource& source, const DecodeLimits& limits = {});

}  // namespace nx
