/*
 * Makes the pictures that display tests load: a BMP split into two colour columns, a PNG whose
 * right half is fully transparent, GIF animations over a fixed colour table, single-colour GIF
 * frames, and files read from the resource picture folder. Colours come in as COLORREF and are
 * turned into the byte order each writer takes.
 */
#include "tests/units/display/display_fixtures.h"

#include "tests/picture/codec_writers.h"
#include "tests/picture/picture_writers.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// COLORREF keeps red in the low byte, while the BMP writer takes 0xRRGGBB, so RGB(255, 0, 0)
// becomes 0xFF0000.
std::uint32_t Rrggbb(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

Bytes SplitBmp(int width, int height, int split, COLORREF left, COLORREF right) {
  BmpDesc desc;
  desc.width = width;
  desc.height_field = height;
  desc.bit_count = 24;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  // Columns left of split get the left colour: split 0 makes every column right, and split at
  // width or more makes every column left.
  for (int x = 0; x < width; ++x) row[x] = Rrggbb(x < split ? left : right);
  desc.rows.assign(static_cast<std::size_t>(height), row);
  return WriteBmp(desc);
}

Bytes HalfTransparentPng(int width, int height, COLORREF colour) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer half: width 5 leaves only columns 0 and 1 opaque.
      const bool opaque = x < width / 2;
      rgba.insert(rgba.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour),
                               static_cast<std::uint8_t>(opaque ? 255 : 0)});
    }
  }
  return EncodePng(width, height, rgba);
}

Bytes TestGif(int width, int height, const std::vector<TestGifFrame>& frames) {
  GifDesc desc;
  desc.width = width;
  desc.height = height;
  // Every frame's indices point into this table, built from kGifColours in order.
  for (COLORREF c : kGifColours)
    desc.global_table.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
  desc.loop_extension = true;
  for (const TestGifFrame& f : frames) {
    GifFrameDesc frame;
    frame.left = f.left;
    frame.top = f.top;
    frame.width = f.width;
    frame.height = f.height;
    frame.indices = f.indices;
    frame.control = true;
    frame.delay = f.delay;
    frame.disposal = f.disposal;
    frame.transparent_index = f.transparent_index;
    desc.frames.push_back(frame);
  }
  return WriteGif(desc);
}

TestGifFrame SolidFrame(int width, int height, std::uint8_t index, int delay) {
  TestGifFrame frame;
  frame.width = width;
  frame.height = height;
  frame.indices.assign(static_cast<std::size_t>(width) * height, index);
  frame.delay = delay;
  return frame;
}

Bytes ResourcePicture(const std::string& name) {
  // Z: is Wine's view of the whole Linux file system.
  std::string text = ReadWholeFile(std::string("Z:") + NX_RESOURCE_PICTURES + "/" + name);
  return {text.begin(), text.end()};
}

}  // namespace nxtest
