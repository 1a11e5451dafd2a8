// Pictures for the units: decoding picture bytes (or a file) into a DecodedPicture, and
// freeing it. Drawing lives in render.h and draw.h.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/picture/picture_kind.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Detects the format and runs its decoder. Null for null bytes, a length of 0 or less, an
// unknown format or any decoding failure.
DecodedPicture* DecodePicture(const void* bytes, std::int32_t length);
// The same decoders on a file, opened read-only with writers locked out. Null for a null or
// empty path, a file of fewer than 8 bytes or any failure.
DecodedPicture* DecodePictureFile(const char* path);
// Destroys the icon, frees the pixel block, zeroes and frees the record. Null is ignored.
void FreePicture(DecodedPicture* picture);

}  // namespace nx
