// Any bytes through the PCX reader: 8-bit and 1-bit results must have consistent sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/picture/decoded_picture.h"
#include "runtime/picture/pcx_decoder.h"
#include "tests/fuzz/picture/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::MemorySource source(data, size);
  nx::DecodedPicture* picture = nx::DecodePcx(source, nxfuzz::kFuzzLimits);
  if (picture != nullptr) {
    if (picture->kind == nx::kPicturePcx8) {
      // GDI reads rows of the header's width from the block: they must all be inside it.
      const auto& h = *reinterpret_cast<const nx::DibHeader*>(picture->pixels);
      const std::uint64_t needed =
          nx::kDibPixelOffset + nx::DibStride8(h.width) * static_cast<std::uint64_t>(-h.height);
      if (static_cast<std::uint64_t>(picture->size) < needed) std::abort();
    } else {
      const std::uint64_t stride = ((picture->width + 7) / 8 + 1) & ~1;
      if (static_cast<std::uint64_t>(picture->size) != stride * picture->height) std::abort();
    }
    static_cast<void>(*static_cast<volatile std::uint8_t*>(picture->pixels + picture->size - 1));
    nx::FreeDecodedMemory(picture);
  }
  return 0;
}
