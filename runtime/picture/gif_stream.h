// The GIF stream: header and global colour table, then a walk over the blocks that yields one
// frame per step. A still picture takes the first frame; the picture box's animation keeps a
// GifStream and calls NextFrame once per step, and the walk loops at the trailer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/picture/byte_source.h"
#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/picture_types.h"

namespace nx {

// The graphic-control values in force; they stay until the next graphic control extension.
struct GifControl {
  std::uint8_t disposal = 0;  // packed & 0x1C: 8 restore to background, 12 restore to previous
  bool transparent = false;
  std::uint16_t delay = 0;  // hundredths of a second
  std::uint8_t transparent_index = 0;
};
inline constexpr std::uint8_t kGifDisposeToBackground = 8;
inline constexpr std::uint8_t kGifDisposeToPrevious = 12;

// One decoded frame. `block` is a DIB: DibHeader (the frame's width, minus its height, 8 bits),
// 256 B,G,R,0 entries, 8-bit rows from kDibPixelOffset, then the LZW string table.
struct GifFrame {
  PixelBlock block;
  std::uint64_t block_size = 0;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  GifControl control;
  std::uint32_t transparent_colour = 0;  // COLORREF 0x00BBGGRR, when control.transparent
};

class GifStream {
 public:
  GifStream() = default;
  GifStream(const GifStream&) = delete;
  GifStream& operator=(const GifStream&) = delete;

  // How the stream holds the blocks after the header: a private copy (what an animation
  // keeps), or, for a source already in memory, the source's own bytes, which must then
  // outlive the stream (a still picture decoded on the spot).
  enum class Blocks { kCopy, kBorrow };

  // Reads the header and global table and takes the remaining bytes. False on failure.
  bool Open(ByteSource& source, const DecodeLimits& limits = {}, Blocks blocks = Blocks::kCopy);

  // Walks the blocks from the cursor to the next image descriptor, looping once through the
  // trailer, and decodes that image. False when the blocks cannot be walked.
  bool NextFrame(GifFrame* frame);
  // Without moving the cursor: whether another image follows before the trailer or the end.
  bool ImageAhead() const;
  void Rewind() { cursor_ = 0; }

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  unsigned GlobalColourCount() const { return global_count_; }
  const GifControl& Control() const { return control_; }
  std::size_t Cursor() const { return cursor_; }

 private:
  bool ReadExtension();
  bool SkipSubBlocks();
  bool DecodeFrame(GifFrame* frame);

  DecodeLimits limits_;
  PixelBlock copy_;                       // the private copy, when the stream holds one
  const std::uint8_t* blocks_ = nullptr;  // everything after the header and global table
  std::size_t size_ = 0;
  std::size_t cursor_ = 0;
  std::int32_t width_ = 0, height_ = 0;
  std::uint8_t global_table_[256 * 4] = {};
  unsigned global_count_ = 0;
  GifControl control_;
};

// The first frame as a still picture of kind 5, sized as the logical screen. Null on failure.
DecodedPicture* DecodeGif(ByteSource& source, const DecodeLimits& limits = {});

}  // namespace nx
