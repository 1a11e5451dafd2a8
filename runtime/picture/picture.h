// Pictures for the units: decoding picture bytes (or a file) into a DecodedPicture, and
// freeing it. Drawing lives in render.h and draw.h.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "runtime/core/handles.h"
#include "runtime/picture/picture_kind.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Detects the format and runs its decoder. Null for null bytes, a length of 0 or less, an
// unknown format or any decoding failure.
DecodedPicture* DecodePicture(const void* bytes, std::int32_t length);
// The same decoders on a file, opened read-only with writers locked out. Null for a null or
// empty path, a file of fewer than 8 bytes or any failure.
DecodedPicture* DecodePictureFile(const char* path);
// An icon made from the bytes of an icon or cursor file at the given size: the directory is
// walked and its entry picked as DecodePicture does (the first 32-pixel-wide entry with at
// least 16 colours, else the last), every entry and image checked against the bytes. Null
// when the bytes hold no usable icon. The caller owns the icon (IconHandle).
HICON IconFromFileBytes(const void* bytes, std::size_t length, int width, int height);
// Destroys the icon, frees the pixel block, zeroes and frees the record. Null is ignored.
void FreePicture(DecodedPicture* picture);

// A decoded picture freed with FreePicture at scope end.
struct DecodedPictureTraits : NullMeansNone<DecodedPicture*> {
  static bool Free(DecodedPicture* picture) {
    FreePicture(picture);
    return true;
  }
};
using PictureOwner = Owned<DecodedPictureTraits>;

}  // namespace nx
