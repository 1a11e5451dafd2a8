// Small encoders that make the picture fixtures: BMP, GIF (with a real LZW encoder), PCX and
// icon files. Free of Windows headers, so the benchmark and the fuzz seed generator use them
// natively too.
#pragma once

#include <cstdint>
#include <vector>

namespace nxtest {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r, g, b;
};

// A BMP file. `rows` are in stored order; each value is a palette index (1, 4, 8 bits) or
// 0x00RRGGBB (24, 32 bits). `height_field` is written as given (negative: top-down).
struct BmpDesc {
  std::int32_t width = 0;
  std::int32_t height_field = 0;
  std::uint16_t bit_count = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;  // written as given; 0 means 2^bit_count
  std::vector<Rgb> palette;
  std::vector<std::vector<std::uint32_t>> rows;
};
Bytes WriteBmp(const BmpDesc& desc);

// GIF image data for `indices` (row-major in the order given): the minimum code size byte,
// LZW codes in sub-blocks, and the empty terminating sub-block.
Bytes EncodeGifImageData(const std::vector<std::uint8_t>& indices, int min_code_size);

struct GifFrameDesc {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // row-major, top row first (natural order)
  std::vector<Rgb> local_table;       // empty: use the global table
  bool interlaced = false;
  bool control = false;        // write a graphic control extension before the image
  int disposal = 0;            // 0-7, the GIF field (shifted left by 2 when written)
  int delay = 0;               // hundredths of a second
  int transparent_index = -1;  // -1: no transparency
};
struct GifDesc {
  int width = 0, height = 0;
  std::vector<Rgb> global_table;  // empty: no global table
  std::uint8_t background = 0;
  bool gif89 = true;
  bool comment = false;         // a comment extension before the first frame
  bool loop_extension = false;  // an application extension (looping) before the first frame
  std::vector<GifFrameDesc> frames;
  bool trailer = true;
};
Bytes WriteGif(const GifDesc& desc);

// PCX, 8 bits per pixel, one plane. `palette` empty: no 0x0C palette after the pixels.
Bytes WritePcx8(int width, int height, const std::vector<std::uint8_t>& indices,
                const std::vector<Rgb>& palette);
// PCX, 1 bit per pixel, one plane; `bits` holds one 0/1 value per pixel, row-major.
Bytes WritePcx1(int width, int height, const std::vector<std::uint8_t>& bits);

// An icon (type 1) or cursor (type 2) file whose entries are 32-bit images filled with one
// opaque colour each.
struct IconEntryDesc {
  int width = 16, height = 16;
  std::uint8_t colour_count = 0;  // the directory's colour-count byte
  Rgb colour{0, 0, 0};
  int transparent_columns = 0;  // columns from the left that are fully transparent
};
Bytes WriteIconFile(int type, const std::vector<IconEntryDesc>& entries);

// Little-endian appenders, shared by the writers.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);

}  // namespace nxtest
