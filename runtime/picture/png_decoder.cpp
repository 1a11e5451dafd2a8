/*
 * Decodes a PNG through libpng's simplified API into packed B,G,R,A rows, top row first. DecodePng
 * uses the bytes from the source's position to its end, either in place or copied into a block. It
 * begins the read to learn the size and checks the pixel block against the limits. Only then does
 * it allocate and finish the read. PngImage wraps the png_image so png_image_free runs on every
 * return.
 */
#include "runtime/picture/png_decoder.h"

#include <cstring>

#include <png.h>

#include "runtime/picture/decoded_picture.h"

namespace nx {
namespace {

// Frees the simplified-API image record on every path.
class PngImage {
 public:
  PngImage() {
    // The simplified API needs a zeroed record with its version set before the read begins.
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* get() { return &image_; }

 private:
  png_image image_;
};

}  // namespace

DecodedPicture* DecodePng(ByteSource& source, const DecodeLimits& limits) {
  const std::uint64_t length = source.Remaining();
  // Seven bytes or fewer cannot hold the 8-byte PNG signature.
  if (length <= 7 || length > limits.max_block_bytes || length > SIZE_MAX) return nullptr;
  // The library reads from memory: a memory source is used in place, a file is read whole.
  PixelBlock copy;
  const std::uint8_t* data = nullptr;
  if (source.Contiguous() != nullptr) {
    // Contiguous gives the buffer's start, so the current position is added.
    data = source.Contiguous() + source.Position();
  } else {
    copy = AllocateBlock(length, limits);
    if (copy == nullptr || !source.ReadExact(copy.get(), static_cast<std::size_t>(length))) {
      return nullptr;
    }
    data = copy.get();
  }

  PngImage image;
  if (!png_image_begin_read_from_memory(image.get(), data, static_cast<std::size_t>(length))) {
    return nullptr;
  }
  // The output format must be set between beginning and finishing the read.
  image.get()->format = PNG_FORMAT_BGRA;
  const std::uint64_t pixel_count = std::uint64_t{image.get()->width} * image.get()->height;
  // Dividing the limit avoids a multiply that could wrap; the default allows 536,870,911 pixels.
  if (pixel_count > limits.max_block_bytes / 4) return nullptr;
  const std::uint64_t size = pixel_count * 4;
  PixelBlock pixels = AllocateBlock(size, limits);
  if (pixels == nullptr) return nullptr;
  // A row stride of 0 lets libpng use width * 4 bytes per row, top row first.
  if (!png_image_finish_read(image.get(), nullptr, pixels.get(), 0, nullptr)) return nullptr;
  return NewDecodedPicture(kPicturePng, static_cast<std::int32_t>(image.get()->width),
                           static_cast<std::int32_t>(image.get()->height), std::move(pixels), size);
}

}  // namespace nx
