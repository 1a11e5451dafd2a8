// PNG pixels composited over a solid background before they go to GDI, which ignores alpha.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nx {

// `in` and `out` hold `count` B,G,R,A pixels (they may be the same memory). Pixels with alpha
// 255 are copied; every other pixel's B, G and R become
//   A * (1/255) * value + background * (1 - A * (1/255)),
// with 1/255 as the single-precision constant, truncated and clamped to 0..255. Alpha is kept.
// `background` is a COLORREF (0x00BBGGRR).
void CompositeOverBackground(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                             std::uint32_t background);

}  // namespace nx
