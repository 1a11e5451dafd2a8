// A per-type block as its entry points receive and return it: handed to a create or visit
// function as (pointer, length), handed back from request 5 in movable global memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace nx {

// The (pointer, length) pair; a null pointer or a length of 0 or less is an absent block.
inline std::span<const std::uint8_t> BlockSpan(const std::uint8_t* block, std::int32_t length) {
  if (!block || length <= 0) return {};
  return {block, static_cast<std::size_t>(length)};
}

// A movable global memory block holding `block` (the caller frees it), or null when memory is
// short.
HGLOBAL BlockToGlobal(const std::vector<std::uint8_t>& block);

}  // namespace nx
