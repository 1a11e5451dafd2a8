// Pictures the display tests show, made by the project's own encoders.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nxtest {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit BMP of `width` x `height` whose left `split` columns are `left` and the rest `right`
// (COLORREF values).
Bytes SplitBmp(int width, int height, int split, COLORREF left, COLORREF right);
inline Bytes SolidBmp(int width, int height, COLORREF colour) {
  return SplitBmp(width, height, width, colour, colour);
}

// A PNG whose left half is opaque `colour` and whose right half is fully transparent.
Bytes HalfTransparentPng(int width, int height, COLORREF colour);

// One frame of a test GIF: a `width` x `height` patch at (left, top) of palette indices.
struct TestGifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;
  int delay = 0;               // hundredths of a second
  int disposal = 0;            // the GIF field: 2 restore to background, 3 restore to previous
  int transparent_index = -1;  // -1: none
};
// The GIF test palette: 0 red, 1 blue, 2 green, 3 white.
inline constexpr COLORREF kGifColours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0),
                                           RGB(255, 255, 255)};
Bytes TestGif(int width, int height, const std::vector<TestGifFrame>& frames);
// A whole-screen frame of one palette index.
TestGifFrame SolidFrame(int width, int height, std::uint8_t index, int delay);

// The bytes of one of the installer's pictures under resources/pictures.
Bytes ResourcePicture(const std::string& name);

}  // namespace nxtest
