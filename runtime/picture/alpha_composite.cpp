#include "runtime/picture/alpha_composite.h"

namespace nx {
namespace {

constexpr float kOneOver255 = 0.003921569f;

std::uint8_t Blend(double alpha, std::uint8_t value, std::uint8_t background) {
  // Double precision throughout; only the constant is single precision, so its rounding
  // (0.0039215688...) shows in the results: black at alpha 128 over 255 gives 126, not 127.
  const double mixed = alpha * value + background * (1.0 - alpha);
  const auto truncated = static_cast<long>(mixed);
  return static_cast<std::uint8_t>(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
}

}  // namespace

void CompositeOverBackground(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                             std::uint32_t background) {
  const auto red = static_cast<std::uint8_t>(background & 0xFF);
  const auto green = static_cast<std::uint8_t>((background >> 8) & 0xFF);
  const auto blue = static_cast<std::uint8_t>((background >> 16) & 0xFF);
  for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
    const std::uint8_t a = in[3];
    if (a == 255) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    } else {
      const double alpha = a * static_cast<double>(kOneOver255);
      out[0] = Blend(alpha, in[0], blue);
      out[1] = Blend(alpha, in[1], green);
      out[2] = Blend(alpha, in[2], red);
    }
    out[3] = a;
  }
}

}  // namespace nx
