/*
 * Allocates pixel blocks within the decode limit and wraps them in calloc'd DecodedPicture
 * records, which FreeDecodedMemory releases.
 */
#include "runtime/picture/decoded_picture.h"

#include <cstring>

namespace nx {

PixelBlock AllocateBlock(std::uint64_t size, const DecodeLimits& limits) {
  // Sizes above SIZE_MAX would be cut short as a size_t argument. A size of 0 allocates one byte,
  // so success stays non-null.
  if (size > limits.max_block_bytes || size > SIZE_MAX) return nullptr;
  return PixelBlock(static_cast<std::uint8_t*>(std::calloc(size != 0 ? size : 1, 1)));
}

PixelBlock AllocateFilledLater(std::uint64_t size, const DecodeLimits& limits) {
  if (size > limits.max_block_bytes || size > SIZE_MAX) return nullptr;
  return PixelBlock(static_cast<std::uint8_t*>(std::malloc(size != 0 ? size : 1)));
}

DecodedPicture* NewDecodedPicture(PictureKind kind, std::int32_t width, std::int32_t height,
                                  PixelBlock pixels, std::uint64_t size) {
  // calloc zeroes the fields not set below, such as the icon handle.
  auto* picture = static_cast<DecodedPicture*>(std::calloc(1, sizeof(DecodedPicture)));
  // `pixels` is still owned here, so it is freed on this return.
  if (picture == nullptr) return nullptr;
  picture->kind = kind;
  picture->width = width;
  picture->height = height;
  // Ownership moves to the record. From here on, only FreeDecodedMemory frees the block.
  picture->pixels = pixels.release();
  picture->size = static_cast<std::int32_t>(size);
  return picture;
}

void FreeDecodedMemory(DecodedPicture* picture) {
  if (picture == nullptr) return;
  std::free(picture->pixels);
  std::memset(picture, 0, sizeof *picture);
  std::free(picture);
}

}  // namespace nx
