#include "runtime/units/unit_block.h"

namespace nx {

std::vector<std::uint8_t> CopyBytes(const std::uint8_t* data, std::int32_t length) {
  if (!data || length <= 0) return {};
  return {data, data + length};
}

}  // namespace nx
