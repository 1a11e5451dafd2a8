// Any bytes through the icon and cursor directory walk (icon creation itself is Windows').
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/picture/icon_directory.h"
#include "tests/fuzz/picture/fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::MemorySource source(data, size);
  nx::IconImage image;
  if (nx::ReadIconImage(source, &image, nxfuzz::kFuzzLimits)) {
    if (image.size < 16 || image.size > size) std::abort();
    static_cast<void>(*static_cast<volatile std::uint8_t*>(image.bytes.get() + image.size - 1));
  }
  return 0;
}
