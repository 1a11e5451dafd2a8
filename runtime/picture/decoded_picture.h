// Building and freeing DecodedPicture records in the format code (no icon handles here: those
// are created and destroyed by the Windows layer).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "runtime/picture/picture_types.h"

namespace nx {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// A pixel or work block from std::malloc, freed on every early return.
using PixelBlock = std::unique_ptr<std::uint8_t[], FreeDeleter>;

// A zero-filled block, or null when `size` is over the limit or memory is short. A size of 0
// still yields a block, so empty pictures stay distinguishable from failures.
PixelBlock AllocateBlock(std::uint64_t size, const DecodeLimits& limits);
// The same without zeroing, for decoders that write every byte of the block.
PixelBlock AllocateFilledLater(std::uint64_t size, const DecodeLimits& limits);

// A record that takes over `pixels`; null (and the block freed) when memory is short.
DecodedPicture* NewDecodedPicture(PictureKind kind, std::int32_t width, std::int32_t height,
                                  PixelBlock pixels, std::uint64_t size);

// Frees the pixel block and the record. The icon handle, if any, is the caller's to destroy.
void FreeDecodedMemory(DecodedPicture* picture);

}  // namespace nx
