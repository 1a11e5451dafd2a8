// Uncompressed Windows bitmaps (1, 4, 8, 24 and 32 bits per pixel) to packed B,G,R rows.
#pragma once

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Reads a BMP file from the source's current position (the "BM" signature is not checked
// again). Null on any failure.
DecodedPicture* DecodeBmp(ByteSource& source, const DecodeLimits& limits = {});

}  // namespace nx
