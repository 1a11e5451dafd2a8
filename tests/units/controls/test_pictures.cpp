/*
 * Writes BMP and ICO files byte by byte, every number little-endian through Put16 and Put32, with
 * PutInfoHeader supplying the 40-byte bitmap info header both formats share. The BMP is stored
 * bottom-up with rows padded to four bytes. The icon's image is one info header of doubled height,
 * followed by its 32-bit colour rows and an all-zero mask.
 */
#include "tests/units/controls/test_pictures.h"

#include <cstring>

namespace nxtest {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits) {
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(bits));
  // Compression, image size, both resolutions and the two colour counts are all zero:
  // uncompressed, with no palette.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
}

}  // namespace

std::vector<std::uint8_t> SolidBmp(int width, int height, COLORREF colour) {
  // Each row of BGR pixels is rounded up to a multiple of four bytes: width 5 gives 15 bytes,
  // stored as 16.
  const int stride = (width * 3 + 3) & ~3;
  const auto pixels = static_cast<std::uint32_t>(stride * height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 14 + 40 + pixels);
  Put32(out, 0);
  Put32(out, 14 + 40);
  PutInfoHeader(out, width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.push_back(GetBValue(colour));
      out.push_back(GetGValue(colour));
      out.push_back(GetRValue(colour));
    }
    for (int pad = width * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> SolidIcon(COLORREF colour) {
  constexpr int kSide = 16;
  // 40 + 16*16*4 + 16*4 = 1128 bytes; each mask row is 16 bits padded to 32, so 4 bytes.
  constexpr std::uint32_t kImageBytes =
      40 + kSide * kSide * 4 + kSide * 4;  // header, colours, mask
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  out.push_back(kSide);
  out.push_back(kSide);
  out.push_back(0);  // no palette
  out.push_back(0);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, kImageBytes);
  // 6 bytes of directory header plus one 16-byte entry.
  Put32(out, 22);                            // the image follows the directory
  PutInfoHeader(out, kSide, kSide * 2, 32);  // colour and mask rows
  for (int i = 0; i < kSide * kSide; ++i) {
    out.push_back(GetBValue(colour));
    out.push_back(GetGValue(colour));
    out.push_back(GetRValue(colour));
    out.push_back(0xFF);
  }
  out.insert(out.end(), kSide * 4, 0);  // the mask: every pixel drawn
  return out;
}

}  // namespace nxtest
