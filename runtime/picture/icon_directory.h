// Icon and cursor files: the directory walk that picks one image. Creating the icon handle
// from the image bytes is the Windows layer's job.
#pragma once

#include <cstdint>

#include "runtime/picture/byte_source.h"
#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// Which directory entry a walk takes.
enum class IconEntryChoice {
  kPreferred,  // the first 32-pixel-wide entry with at least 16 colours, else the last
  kFirst,      // the first entry: the image a cursor file shows
};

struct IconImage {
  PictureKind kind = kPictureNone;  // 3 icon, 4 cursor
  PixelBlock bytes;                 // the chosen entry's image data
  std::uint32_t size = 0;
  std::int32_t width = 0;   // the image's BITMAPINFOHEADER width
  std::int32_t height = 0;  // half its height (the XOR and AND masks share it)
  std::uint16_t bit_count = 0;
  // The entry's planes and bit-count words, which a cursor file's entries use for the hot spot.
  std::uint16_t hot_x = 0;
  std::uint16_t hot_y = 0;
};

// Reads the directory from the source's current position and the image of the entry `choice`
// picks. False on a short read or a malformed directory.
bool ReadIconImage(ByteSource& source, IconImage* image, const DecodeLimits& limits = {},
                   IconEntryChoice choice = IconEntryChoice::kPreferred);

}  // namespace nx
