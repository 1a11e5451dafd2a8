// The decoders of every format whose result is a pixel block (all but icons and cursors).
#pragma once

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Runs the decoder for `kind` on the source from its current position. Null for kinds 0, 3
// and 4, and on any failure.
DecodedPicture* DecodeRasterPicture(ByteSource& source, PictureKind kind,
                                    const DecodeLimits& limits = {});

}  // namespace nx
