// What the per-type block functions of the unit types share: the block as a span and in
// movable global memory (runtime/window/block_memory.h), and copies of byte-array values.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/window/block_memory.h"

namespace nx {

// A copy of the bytes of a byte-array property value (none for a null or empty one).
std::vector<std::uint8_t> CopyBytes(const std::uint8_t* data, std::int32_t length);

}  // namespace nx
