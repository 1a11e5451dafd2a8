// Small pictures the control tests give their units, made in memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace nxtest {

// A 24-bit BMP file of one colour.
std::vector<std::uint8_t> SolidBmp(int width, int height, COLORREF colour);
// An ICO file holding one 16 x 16 icon of one opaque colour (32 bits per pixel).
std::vector<std::uint8_t> SolidIcon(COLORREF colour);

}  // namespace nxtest
