// The decoded picture record and the block layouts the decoders hand to GDI.
//
// This header is free of <windows.h>: the decoders build natively too (fuzzing, benchmarks).
// Records are laid out exactly as the 32-bit target exchanges them with the units.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace nx {

static_assert(std::endian::native == std::endian::little,
              "picture blocks are written in the little-endian layout GDI reads");

// The format of a picture, as a 32-bit number.
using PictureKind = std::int32_t;
inline constexpr PictureKind kPictureNone = 0;
inline constexpr PictureKind kPictureJpeg = 1;    // packed B,G,R rows, bottom row first
inline constexpr PictureKind kPictureBmp = 2;     // same layout as JPEG
inline constexpr PictureKind kPictureIcon = 3;    // an icon handle, no pixel block
inline constexpr PictureKind kPictureCursor = 4;  // an icon handle, no pixel block
inline constexpr PictureKind kPictureGif = 5;     // DIB block: header, table, 8-bit rows, LZW table
inline constexpr PictureKind kPicturePcx8 = 6;    // DIB block: header, table, 8-bit rows
inline constexpr PictureKind kPicturePcx1 = 7;    // monochrome rows padded to an even byte count
inline constexpr PictureKind kPicturePng = 8;     // packed B,G,R,A rows, top row first

// A decoded picture. The record and its pixel block belong to whoever holds the record; the
// pixel block and the record come from std::malloc.
struct DecodedPicture {
  PictureKind kind;
  std::int32_t width;
  std::int32_t height;
  void* icon;            // HICON for kinds 3 and 4, else null
  std::uint8_t* pixels;  // null for kinds 3 and 4
  std::int32_t size;     // bytes in the pixel block
};
#if defined(__i386__)
static_assert(sizeof(DecodedPicture) == 24);
static_assert(offsetof(DecodedPicture, kind) == 0 && offsetof(DecodedPicture, width) == 4 &&
              offsetof(DecodedPicture, height) == 8 && offsetof(DecodedPicture, icon) == 12 &&
              offsetof(DecodedPicture, pixels) == 16 && offsetof(DecodedPicture, size) == 20);
#elif defined(__x86_64__)
static_assert(sizeof(DecodedPicture) == 40);
static_assert(offsetof(DecodedPicture, icon) == 16 && offsetof(DecodedPicture, pixels) == 24 &&
              offsetof(DecodedPicture, size) == 32);
#endif

// BITMAPINFOHEADER as GDI reads it, defined here so the format code needs no Windows headers.
#pragma pack(push, 1)
struct DibHeader {
  std::uint32_t size;  // 40
  std::int32_t width;
  std::int32_t height;  // negative: top row first
  std::uint16_t planes;
  std::uint16_t bit_count;
  std::uint32_t compression;  // 0: uncompressed
  std::uint32_t size_image;
  std::int32_t x_pels_per_meter;
  std::int32_t y_pels_per_meter;
  std::uint32_t colours_used;
  std::uint32_t colours_important;
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40);

// GIF and 8-bit PCX blocks: DibHeader, 256 B,G,R,0 entries, then the pixel rows.
inline constexpr std::size_t kDibColourTableOffset = sizeof(DibHeader);
inline constexpr std::size_t kDibPixelOffset = sizeof(DibHeader) + 256 * 4;  // 1064
static_assert(kDibPixelOffset == 1064);

// Rows of 8-bit DIBs are padded to whole 32-bit words.
constexpr std::uint64_t DibStride8(std::uint64_t width) {
  return (width + 3) & ~std::uint64_t{3};
}

// GDI makes no bitmap wider or taller than 2^27 - 1 pixels, so a larger picture could never be
// drawn: decoders refuse it before allocating and PrepareRender before copying. The bound also
// keeps every size derived from a side far from wrapping 32 bits (a 32-bit row of that many
// pixels is 512 MiB); sizes are still reckoned in 64 bits and checked before they are used.
inline constexpr std::uint32_t kMaxPictureSide = 0x7FFFFFF;
constexpr bool FitsBitmap(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// Bounds on what a decoder may allocate. The default is what the 32-bit size field of
// DecodedPicture can hold; fuzzing lowers it so absurd headers fail fast.
struct DecodeLimits {
  std::uint64_t max_block_bytes = 0x7FFFFFFF;
};

}  // namespace nx
