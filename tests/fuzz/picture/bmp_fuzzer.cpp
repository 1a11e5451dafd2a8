// Any bytes through the BMP reader: it must fail cleanly or produce a consistent record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/picture/bmp_decoder.h"
#include "runtime/picture/decoded_picture.h"
#include "tests/fuzz/picture/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::MemorySource source(data, size);
  nx::DecodedPicture* picture = nx::DecodeBmp(source, nxfuzz::kFuzzLimits);
  if (picture != nullptr) {
    if (picture->size != picture->width * picture->height * 3) std::abort();
    // Touch the last byte so a short block shows up under the address sanitizer.
    if (picture->size > 0)
      static_cast<void>(*static_cast<volatile std::uint8_t*>(picture->pixels + picture->size - 1));
    nx::FreeDecodedMemory(picture);
  }
  return 0;
}
