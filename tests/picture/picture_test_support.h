// Shared by the picture tests: owning decoded pictures, reading their pixels, and a 32-bit
// canvas whose pixels a test can read back after drawing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "runtime/picture/byte_source.h"
#include "runtime/picture/picture.h"
#include "runtime/picture/raster_decode.h"
#include "tests/picture/picture_writers.h"

namespace nxtest {

struct PictureDeleter {
  void operator()(nx::DecodedPicture* p) const { nx::FreePicture(p); }
};
using PicturePtr = std::unique_ptr<nx::DecodedPicture, PictureDeleter>;

inline PicturePtr Decode(const Bytes& bytes) {
  return PicturePtr(nx::DecodePicture(bytes.data(), static_cast<std::int32_t>(bytes.size())));
}

// Pixel of a packed B,G,R picture (kinds 1, 2) at memory row `row`, as 0x00RRGGBB.
std::uint32_t PackedPixel(const nx::DecodedPicture& picture, int row, int x);

// A top-down 32-bit DIB section selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // The pixel as a COLORREF (0x00BBGGRR), after flushing pending GDI work.
  COLORREF At(int x, int y) const;

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  std::uint32_t* bits_ = nullptr;
};

// Channel-wise distance between two colours, for lossy (JPEG) and scaled pixels.
int ColourDistance(COLORREF a, COLORREF b);

}  // namespace nxtest
