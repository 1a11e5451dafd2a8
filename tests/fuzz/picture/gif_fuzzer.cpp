// Any bytes through the GIF stream: the still-picture decode, then several animation steps
// (which walk the blocks, loop at the trailer and decode every frame).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/picture/gif_stream.h"
#include "tests/fuzz/picture/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    nx::MemorySource source(data, size);
    nx::DecodedPicture* picture = nx::DecodeGif(source, nxfuzz::kFuzzLimits);
    if (picture != nullptr) nx::FreeDecodedMemory(picture);
  }
  nx::MemorySource source(data, size);
  nx::GifStream stream;
  if (!stream.Open(source, nxfuzz::kFuzzLimits)) return 0;
  for (int step = 0; step < 6; ++step) {
    static_cast<void>(stream.ImageAhead());
    nx::GifFrame frame;
    if (!stream.NextFrame(&frame)) break;
    const std::uint64_t expected =
        nx::kDibPixelOffset + nx::DibStride8(frame.width) * frame.height + 24576;
    if (frame.block_size != expected) std::abort();
  }
  return 0;
}
