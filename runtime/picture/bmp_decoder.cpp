#include "runtime/picture/bmp_decoder.h"

#include <cstdlib>
#include <cstring>

#include "runtime/picture/decoded_picture.h"

namespace nx {
namespace {

// BITMAPFILEHEADER (14 bytes) followed by BITMAPINFOHEADER (40 bytes).
constexpr std::size_t kHeaderBytes = 54;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColoursUsedAt = 46;

struct BmpLayout {
  std::uint32_t pixel_offset;
  std::uint32_t width;   // absolute value
  std::uint32_t height;  // absolute value; the sign is not consulted
  unsigned bit_count;
  std::uint64_t row_bytes;   // meaningful bytes of one stored row
  std::uint64_t row_stride;  // stored rows start on 32-bit boundaries from the pixel offset
};

std::uint32_t AbsoluteValue(std::uint32_t field) {
  const auto value = static_cast<std::int32_t>(field);
  return value < 0 ? 0u - field : field;
}

// The palette: entries beyond the file's table (or beyond 256) stay black, so no stored
// index can select memory outside the table.
bool ReadPalette(ByteSource& source, const std::uint8_t* header, unsigned bit_count,
                 std::uint8_t (&palette)[256][4]) {
  std::memset(palette, 0, sizeof palette);
  std::uint64_t count = Le32(header + kColoursUsedAt);
  if (count == 0) count = std::uint64_t{1} << bit_count;
  const std::uint64_t kept = count < 256 ? count : 256;
  if (!source.ReadExact(palette, static_cast<std::size_t>(kept * 4))) return false;
  return source.Skip((count - kept) * 4);
}

// 24 bits: stored rows already are B,G,R; each is read straight into its output row.
bool ReadRows24(ByteSource& source, const BmpLayout& l, std::uint8_t* out) {
  const std::uint64_t out_stride = std::uint64_t{l.width} * 3;
  const std::uint64_t pad = l.row_stride - l.row_bytes;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    if (!source.ReadExact(out + y * out_stride, static_cast<std::size_t>(l.row_bytes))) {
      return false;
    }
    // The padding after the last row may be missing from the file.
    if (y + 1 < l.height && !source.Skip(pad)) return false;
  }
  return true;
}

// 32 bits: B,G,R,X pixels lose their fourth byte.
bool ReadRows32(ByteSource& source, const BmpLayout& l, std::uint8_t* out) {
  if (l.row_bytes > SIZE_MAX) return false;
  PixelBlock row(static_cast<std::uint8_t*>(
      std::malloc(l.row_bytes != 0 ? static_cast<std::size_t>(l.row_bytes) : 1)));
  if (row == nullptr) return false;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    if (!source.ReadExact(row.get(), static_cast<std::size_t>(l.row_bytes))) return false;
    const std::uint8_t* in = row.get();
    for (std::uint32_t x = 0; x < l.width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  return true;
}

// 1, 4 and 8 bits: indices from the most significant bits down, each row on a fresh byte.
bool ReadIndexedRows(ByteSource& source, const BmpLayout& l, const std::uint8_t (&palette)[256][4],
                     std::uint8_t* out) {
  BufferedReader reader(source);
  const unsigned bits = l.bit_count;
  const unsigned mask = (1u << bits) - 1;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    std::uint8_t byte = 0;
    unsigned left = 0;  // unused bits in `byte`
    for (std::uint32_t x = 0; x < l.width; ++x, out += 3) {
      if (left == 0) {
        if (!reader.Next(byte)) return false;
        left = 8;
      }
      left -= bits;
      const std::uint8_t* entry = palette[(byte >> left) & mask];
      out[0] = entry[0];
      out[1] = entry[1];
      out[2] = entry[2];
    }
    if (y + 1 < l.height && !reader.Skip(static_cast<std::size_t>(l.row_stride - l.row_bytes))) {
      return false;
    }
  }
  return true;
}

}  // namespace

DecodedPicture* DecodeBmp(ByteSource& source, const DecodeLimits& limits) {
  std::uint8_t header[kHeaderBytes];
  if (!source.ReadExact(header, sizeof header)) return nullptr;
  if (Le32(header + kCompressionAt) != 0) return nullptr;  // RLE and bit fields are refused

  BmpLayout l{};
  l.pixel_offset = Le32(header + kPixelOffsetAt);
  l.width = AbsoluteValue(Le32(header + kWidthAt));
  l.height = AbsoluteValue(Le32(header + kHeightAt));
  l.bit_count = Le16(header + kBitCountAt);

  std::uint8_t palette[256][4];
  switch (l.bit_count) {
    case 1:
    case 4:
    case 8:
      if (!ReadPalette(source, header, l.bit_count, palette)) return nullptr;
      break;
    case 24:
    case 32:
      break;
    default:
      return nullptr;  // 16-bit and anything unknown
  }
  if (source.Position() > l.pixel_offset || !source.Seek(l.pixel_offset)) return nullptr;

  // Nothing GDI could draw, and no size below may wrap: refused before anything is allocated.
  if (!FitsBitmap(l.width, l.height)) return nullptr;
  const std::uint64_t pixel_count = std::uint64_t{l.width} * l.height;
  if (pixel_count > limits.max_block_bytes / 3) return nullptr;
  const std::uint64_t size = pixel_count * 3;

  l.row_bytes = (std::uint64_t{l.width} * l.bit_count + 7) / 8;
  l.row_stride = (l.row_bytes + 3) & ~std::uint64_t{3};
  // A file too short for its rows fails before the output is allocated.
  if (l.height != 0 && source.Remaining() < l.row_stride * (l.height - 1) + l.row_bytes) {
    return nullptr;
  }
  // Every byte of the output is written below (or decoding fails), so it is not zeroed first.
  PixelBlock out = AllocateFilledLater(size, limits);
  if (out == nullptr) return nullptr;

  // Stored rows go to the output in stored order: a bottom-up file (the usual one) thereby
  // comes out bottom row first, and a top-down one (negative height) upside down.
  bool ok = true;
  if (size == 0) {
    // No pixels, so nothing to read (and no empty rows to count through).
  } else if (l.bit_count == 24) {
    ok = ReadRows24(source, l, out.get());
  } else if (l.bit_count == 32) {
    ok = ReadRows32(source, l, out.get());
  } else {
    ok = ReadIndexedRows(source, l, palette, out.get());
  }
  if (!ok) return nullptr;
  return NewDecodedPicture(kPictureBmp, static_cast<std::int32_t>(l.width),
                           static_cast<std::int32_t>(l.height), std::move(out), size);
}

}  // namespace nx
