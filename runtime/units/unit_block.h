// What the per-type block functions of the unit types share: the block a create function is
// handed as a span, and the current block handed back in movable global memory (request 5).
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace nx {

// The create function's (pointer, length) pair; a null pointer or a length of 0 or less is an
// absent block.
inline std::span<const std::uint8_t> BlockSpan(const std::uint8_t* block, std::int32_t length) {
  if (!block || length <= 0) return {};
  return {block, static_cast<std::size_t>(length)};
}

// A movable global memory block holding `block` (the caller frees it), or null when memory is
// short.
HGLOBAL BlockToGlobal(const std::vector<std::uint8_t>& block);

// A copy of the bytes of a byte-array property value (none for a null or empty one).
std::vector<std::uint8_t> CopyBytes(const std::uint8_t* data, std::int32_t length);

}  // namespace nx
