// PNG pictures through libpng's simplified reading interface, to packed B,G,R,A rows, top row
// first.
#pragma once

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture_types.h"

namespace nx {

DecodedPicture* DecodePng(ByteSource& source, const DecodeLimits& limits = {});

}  // namespace nx
