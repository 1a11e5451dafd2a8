// PCX pictures: 8 bits per pixel (kind 6, a DIB block) and 1 bit per pixel, one plane
// (kind 7, monochrome rows).
#pragma once

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Reads a PCX file from the source's current position. Null on any failure.
DecodedPicture* DecodePcx(ByteSource& source, const DecodeLimits& limits = {});

}  // namespace nx
