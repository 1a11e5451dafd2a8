/*
 * Parses a GIF into 8-bit DIB frames. Open checks the signature, converts the global colour table
 * and keeps the bytes after it, borrowed or copied. NextFrame walks those bytes from a cursor,
 * letting ReadExtension update the graphic-control state that DecodeFrame then stamps on its
 * frame, and wraps to the first block at the trailer. ImageAhead follows the same path without
 * moving the cursor.
 */
#include "runtime/picture/gif_stream.h"

#include <cstring>

#include "runtime/picture/gif_lzw.h"

namespace nx {
namespace {

constexpr std::size_t kScreenDescriptorEnd = 13;  // signature, size, packed, background, aspect
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kPlainTextLabel = 0x01;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kCommentLabel = 0xFE;
constexpr std::uint8_t kApplicationLabel = 0xFF;

// Turns `count` R,G,B triples into the B,G,R,0 quads a DIB colour table holds.
void WriteTable(std::uint8_t* table, const std::uint8_t* rgb, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    table[i * 4 + 0] = rgb[i * 3 + 2];
    table[i * 4 + 1] = rgb[i * 3 + 1];
    table[i * 4 + 2] = rgb[i * 3 + 0];
    table[i * 4 + 3] = 0;
  }
}

}  // namespace

bool GifStream::Open(ByteSource& source, const DecodeLimits& limits, Blocks blocks) {
  limits_ = limits;
  copy_.reset();
  blocks_ = nullptr;
  size_ = 0;
  const std::uint64_t total = source.Remaining();
  std::uint8_t header[kScreenDescriptorEnd];
  // Fewer than 14 bytes leaves no room for a single block after the 13-byte header.
  if (total < 14 || !source.ReadExact(header, sizeof header)) return false;
  if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) return false;
  width_ = Le16(header + 6);
  height_ = Le16(header + 8);
  const std::uint8_t packed = header[10];
  // header[11], the background colour's index, is left aside: frames are composed over the
  // unit's own background colour (units/gif_animator).

  std::memset(global_table_, 0, sizeof global_table_);
  global_count_ = 0;
  if (packed & 0x80) {
    // The low three bits n give 2^(n+1) entries: 0 gives 2 and 7 gives 256, so rgb is always large
    // enough.
    const unsigned count = 2u << (packed & 7);
    // The table may not reach the end of the data: at least one block must follow.
    if (kScreenDescriptorEnd + count * 3 >= total) return false;
    std::uint8_t rgb[256 * 3];
    if (!source.ReadExact(rgb, count * 3)) return false;
    WriteTable(global_table_, rgb, count);
    global_count_ = count;
  }

  const std::uint64_t rest = source.Remaining();
  // This only matters where size_t is 32 bits: the rest must fit one buffer.
  if (rest > SIZE_MAX) return false;
  if (blocks == Blocks::kBorrow && source.Contiguous() != nullptr) {
    // Points at the source's bytes just after the global table.
    blocks_ = source.Contiguous() + source.Position();
  } else {
    // A failed allocation or short read leaves blocks_ null, so NextFrame returns false.
    copy_ = AllocateBlock(rest, limits);
    if (copy_ == nullptr || !source.ReadExact(copy_.get(), static_cast<std::size_t>(rest))) {
      copy_.reset();
      return false;
    }
    blocks_ = copy_.get();
  }
  size_ = static_cast<std::size_t>(rest);
  cursor_ = 0;
  control_ = GifControl{};
  return true;
}

bool GifStream::SkipSubBlocks() {
  for (;;) {
    if (cursor_ >= size_) return false;
    const std::uint8_t n = blocks_[cursor_++];
    if (n == 0) return true;
    if (n > size_ - cursor_) return false;
    cursor_ += n;
  }
}

bool GifStream::ReadExtension() {
  if (cursor_ >= size_) return false;
  const std::uint8_t label = blocks_[cursor_++];
  switch (label) {
    case kGraphicControlLabel: {
      // First sub-block: packed fields, delay, transparent index.
      if (cursor_ >= size_) return false;
      const std::uint8_t n = blocks_[cursor_];
      // The fixed sub-block must hold the four fields and fit inside the data.
      if (n < 4 || n > size_ - cursor_ - 1) return false;
      const std::uint8_t* p = blocks_ + cursor_ + 1;
      // Disposal stays masked in place, so it compares directly with kGifDisposeToBackground (8)
      // and kGifDisposeToPrevious (12).
      control_.disposal = p[0] & 0x1C;
      control_.transparent = (p[0] & 1) != 0;
      control_.delay = Le16(p + 1);
      control_.transparent_index = p[3];
      cursor_ += 1 + n;
      return SkipSubBlocks();
    }
    case kPlainTextLabel:    // 12-byte header sub-block, then text sub-blocks
    case kCommentLabel:      // text sub-blocks
    case kApplicationLabel:  // 11-byte identifier sub-block, then data sub-blocks
      return SkipSubBlocks();
    default:
      return false;
  }
}

bool GifStream::NextFrame(GifFrame* frame) {
  if (blocks_ == nullptr) return false;
  // One pass through the trailer is allowed; a second means the data holds no image at all,
  // and looping on would never end.
  bool rewound = false;
  for (;;) {
    if (cursor_ >= size_) return false;
    const std::uint8_t introducer = blocks_[cursor_++];
    switch (introducer) {
      // A zero byte is treated like the trailer. Wrapping keeps control_, so the last graphic
      // control stays in force until another extension is read.
      case 0x00:
      case kTrailer:
        if (rewound) return false;
        rewound = true;
        cursor_ = 0;
        break;
      case kExtension:
        if (!ReadExtension()) return false;
        break;
      case kImage:
        return DecodeFrame(frame);
      default:
        return false;
    }
  }
}

// This scans the same block grammar as NextFrame, but on a local copy of the cursor, and it stops
// at the trailer instead of wrapping.
bool GifStream::ImageAhead() const {
  std::size_t at = cursor_;
  auto skip_sub_blocks = [&]() {
    while (at < size_) {
      const std::uint8_t n = blocks_[at++];
      if (n == 0) return true;
      at += n;
    }
    return false;
  };
  while (at < size_) {
    switch (blocks_[at++]) {
      case kImage:
        return true;
      case kExtension:
        if (at >= size_) return false;
        ++at;  // label
        if (!skip_sub_blocks()) return false;
        break;
      default:
        return false;  // trailer, filler or damage
    }
  }
  return false;
}

bool GifStream::DecodeFrame(GifFrame* frame) {
  // Image descriptor: left, top, width, height, packed fields.
  if (size_ - cursor_ < 9) return false;
  const std::uint8_t* d = blocks_ + cursor_;
  cursor_ += 9;
  const std::uint32_t width = Le16(d + 4), height = Le16(d + 6);
  const std::uint8_t packed = d[8];

  const std::uint64_t stride = DibStride8(width);
  // Header, colour table, pixel rows and LZW table share one allocation. With stride s and height
  // h it takes kDibPixelOffset + s*h + 24,576 bytes.
  const std::uint64_t block_size = kDibPixelOffset + stride * height + kLzwTableBytes;
  PixelBlock block = AllocateBlock(block_size, limits_);
  if (block == nullptr) return false;

  DibHeader dib{};
  dib.size = sizeof(DibHeader);
  dib.width = static_cast<std::int32_t>(width);
  // A negative height makes the DIB top-down, matching the row order DecodeLzwImage writes.
  dib.height = -static_cast<std::int32_t>(height);
  dib.planes = 1;
  dib.bit_count = 8;
  dib.colours_used = 256;
  dib.colours_important = 256;
  std::memcpy(block.get(), &dib, sizeof dib);

  std::uint8_t* table = block.get() + kDibColourTableOffset;
  if (packed & 0x80) {
    const unsigned count = 2u << (packed & 7);
    if (count * 3 > size_ - cursor_) return false;
    WriteTable(table, blocks_ + cursor_, count);
    cursor_ += count * 3;
  } else {
    // Without a local table the frame uses the global one, whose unused entries Open zeroed.
    std::memcpy(table, global_table_, sizeof global_table_);
  }

  std::uint32_t transparent_colour = 0;
  if (control_.transparent) {
    const std::uint8_t* e = table + control_.transparent_index * 4;
    // Reorders the B,G,R entry into a COLORREF: B=0x10, G=0x20, R=0x30 gives 0x00102030.
    transparent_colour = e[2] | (e[1] << 8) | (std::uint32_t{e[0]} << 16);
  }

  std::uint8_t* pixels = block.get() + kDibPixelOffset;
  const LzwTarget target{pixels, width, height, static_cast<std::size_t>(stride),
                         (packed & 0x40) != 0};
  // The string table sits right after the last pixel row, so decoding needs no separate buffer.
  auto* lzw_table = reinterpret_cast<LzwEntry*>(pixels + stride * height);
  if (!DecodeLzwImage(blocks_, size_, &cursor_, target, lzw_table)) return false;

  // The frame is filled only on success, so a false return leaves the caller's frame as it was.
  frame->block = std::move(block);
  frame->block_size = block_size;
  frame->left = Le16(d);
  frame->top = Le16(d + 2);
  frame->width = static_cast<std::int32_t>(width);
  frame->height = static_cast<std::int32_t>(height);
  frame->control = control_;
  frame->transparent_colour = transparent_colour;
  return true;
}

DecodedPicture* DecodeGif(ByteSource& source, const DecodeLimits& limits) {
  GifStream stream;
  // Borrowing is enough here because the stream ends with this call and the frame's block is its
  // own allocation.
  if (!stream.Open(source, limits, GifStream::Blocks::kBorrow)) return nullptr;
  GifFrame frame;
  if (!stream.NextFrame(&frame)) return nullptr;
  // The picture takes the logical screen size, while the block's DIB carries the first frame's own
  // size.
  return NewDecodedPicture(kPictureGif, stream.Width(), stream.Height(), std::move(frame.block),
                           frame.block_size);
}

}  // namespace nx
