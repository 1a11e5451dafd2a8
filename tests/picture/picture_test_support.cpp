/*
 * Helpers shared by the picture tests: reading one packed 24-bit pixel, a 32-bit top-down DIB
 * section canvas selected into a memory DC for drawing and sampling, and a per-channel colour
 * distance.
 */
#include "tests/picture/picture_test_support.h"

#include <cstdlib>

namespace nxtest {

// Pixels are three bytes each with unpadded rows, so the offset is (row * width + x) * 3. Bytes
// 10, 20, 30 pack as 0x1E140A.
std::uint32_t PackedPixel(const nx::DecodedPicture& picture, int row, int x) {
  const std::uint8_t* p = picture.pixels + (std::size_t(row) * picture.width + x) * 3;
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// A negative height makes the rows top-down, so bits_[y * width + x] is row y. The fill is stored
// as 0x00RRGGBB, matching 32-bit DIB byte order B, G, R.
Canvas::Canvas(int width, int height, COLORREF fill) : width_(width) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_ = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<std::uint32_t*>(bits);
  // The DC's original bitmap is kept so the destructor can select it back before deleting this
  // one.
  previous_ = SelectObject(dc_, bitmap_);
  const std::uint32_t value =
      GetBValue(fill) | (GetGValue(fill) << 8) | (std::uint32_t{GetRValue(fill)} << 16);
  for (int i = 0; i < width * height; ++i) bits_[i] = value;
}

Canvas::~Canvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

COLORREF Canvas::At(int x, int y) const {
  // Flushes batched GDI drawing so the direct read of the bits sees it.
  GdiFlush();
  const std::uint32_t v = bits_[y * width_ + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int ColourDistance(COLORREF a, COLORREF b) {
  const int dr = std::abs(GetRValue(a) - GetRValue(b));
  const int dg = std::abs(GetGValue(a) - GetGValue(b));
  const int db = std::abs(GetBValue(a) - GetBValue(b));
  // The result is the largest single-channel difference, so (10,20,30) against (13,25,29) gives 5.
  return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}

}  // namespace nxtest
