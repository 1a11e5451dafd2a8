// PNG and JPEG fixtures, encoded with the same libraries the decoders use.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/picture/picture_writers.h"

namespace nxtest {

// `rgba`: width x height pixels, R,G,B,A, top row first.
Bytes EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// `samples`: width x height x components (1 grey, 3 R,G,B), top row first; quality 100.
Bytes EncodeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& samples);

}  // namespace nxtest
