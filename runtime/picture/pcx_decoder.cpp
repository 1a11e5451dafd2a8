#include "runtime/picture/pcx_decoder.h"

#include <cstring>

#include "runtime/picture/decoded_picture.h"

namespace nx {
namespace {

// The 128-byte PCX header.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kVersionAt = 1;
constexpr std::size_t kEncodingAt = 2;
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kWindowAt = 4;  // Xmin, Ymin, Xmax, Ymax
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;
constexpr std::uint8_t kPaletteMarker = 0x0C;

// One scan line of run-length data into `line` (`count` bytes). A byte above 0xC0 repeats the
// next byte (byte - 0xC0) times. A run longer than what is left of the line is cut there.
bool DecodeLine(BufferedReader& reader, std::uint8_t* line, std::size_t count) {
  std::size_t x = 0;
  while (x < count) {
    std::uint8_t byte;
    if (!reader.Next(byte)) return false;
    if (byte > 0xC0) {
      std::uint8_t value;
      if (!reader.Next(value)) return false;
      std::size_t run = byte - 0xC0u;
      if (run > count - x) run = count - x;
      std::memset(line + x, value, run);
      x += run;
    } else {
      line[x++] = byte;
    }
  }
  return true;
}

DecodedPicture* DecodeMonochrome(BufferedReader& reader, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t bytes_per_line, const DecodeLimits& limits) {
  // Rows as CreateBitmap takes them: whole 16-bit words.
  const std::uint64_t stride = ((std::uint64_t{width} + 7) / 8 + 1) & ~std::uint64_t{1};
  const std::uint64_t size = stride * height;
  PixelBlock out = AllocateBlock(size, limits);
  PixelBlock line = AllocateBlock(bytes_per_line, limits);
  if (out == nullptr || line == nullptr) return nullptr;
  const std::size_t copy =
      static_cast<std::size_t>(bytes_per_line < stride ? bytes_per_line : stride);
  for (std::uint32_t y = 0; y < height; ++y) {
    if (!DecodeLine(reader, line.get(), bytes_per_line)) return nullptr;
    std::memcpy(out.get() + y * stride, line.get(), copy);
  }
  return NewDecodedPicture(kPicturePcx1, static_cast<std::int32_t>(width),
                           static_cast<std::int32_t>(height), std::move(out), size);
}

DecodedPicture* DecodeEightBit(BufferedReader& reader, const std::uint8_t* header,
                               std::uint32_t width, std::uint32_t height,
                               std::uint32_t bytes_per_line, const DecodeLimits& limits) {
  const std::uint8_t planes = header[kPlanesAt];
  const std::uint64_t stride = DibStride8(std::uint64_t{bytes_per_line} * planes);
  // GDI reads rows of the header's width; a file whose lines are shorter than that would
  // make it read past the block.
  if (stride < DibStride8(width)) return nullptr;
  const std::uint64_t size = kDibPixelOffset + stride * height;
  PixelBlock block = AllocateBlock(size, limits);
  if (block == nullptr) return nullptr;

  DibHeader dib{};
  dib.size = sizeof(DibHeader);
  dib.width = static_cast<std::int32_t>(width);
  dib.height = -static_cast<std::int32_t>(height);
  dib.planes = planes;
  dib.bit_count = 8;
  std::memcpy(block.get(), &dib, sizeof dib);

  // Each row gets one scan line; the rest of the row stays zero.
  std::uint8_t* pixels = block.get() + kDibPixelOffset;
  for (std::uint32_t y = 0; y < height; ++y) {
    if (!DecodeLine(reader, pixels + y * stride, bytes_per_line)) return nullptr;
  }
  // The optional 256-colour palette after the pixel data. Without it the table stays zero.
  std::uint8_t marker;
  if (reader.Next(marker) && marker == kPaletteMarker) {
    std::uint8_t rgb[256 * 3];
    if (!reader.Read(rgb, sizeof rgb)) return nullptr;
    std::uint8_t* table = block.get() + kDibColourTableOffset;
    for (int i = 0; i < 256; ++i) {
      table[i * 4 + 0] = rgb[i * 3 + 2];
      table[i * 4 + 1] = rgb[i * 3 + 1];
      table[i * 4 + 2] = rgb[i * 3 + 0];
    }
  }
  return NewDecodedPicture(kPicturePcx8, static_cast<std::int32_t>(width),
                           static_cast<std::int32_t>(height), std::move(block), size);
}

}  // namespace

DecodedPicture* DecodePcx(ByteSource& source, const DecodeLimits& limits) {
  if (source.Remaining() <= kHeaderBytes) return nullptr;
  std::uint8_t header[kHeaderBytes];
  if (!source.ReadExact(header, sizeof header)) return nullptr;
  if (header[0] != 0x0A || header[kEncodingAt] != 1 || header[kVersionAt] > 5) return nullptr;

  const std::uint16_t x_min = Le16(header + kWindowAt), y_min = Le16(header + kWindowAt + 2);
  const std::uint16_t x_max = Le16(header + kWindowAt + 4), y_max = Le16(header + kWindowAt + 6);
  if (x_max < x_min || y_max < y_min) return nullptr;
  const std::uint32_t width = x_max - x_min + 1u;
  const std::uint32_t height = y_max - y_min + 1u;
  const std::uint32_t bytes_per_line = Le16(header + kBytesPerLineAt);

  // A run of two bytes yields at most 63: data too short for every line fails before the
  // picture is allocated, as it would after reading.
  const std::uint64_t least_per_line = (2 * std::uint64_t{bytes_per_line} + 62) / 63;
  if (source.Remaining() < least_per_line * height) return nullptr;

  BufferedReader reader(source);
  const std::uint8_t bits = header[kBitsPerPixelAt];
  if (bits == 1 && header[kPlanesAt] == 1) {
    return DecodeMonochrome(reader, width, height, bytes_per_line, limits);
  }
  if (bits == 8) return DecodeEightBit(reader, header, width, height, bytes_per_line, limits);
  return nullptr;
}

}  // namespace nx
