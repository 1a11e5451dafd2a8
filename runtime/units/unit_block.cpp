/*
 * Copies block bytes into movable global memory that the caller then owns, and copies byte-array
 * property values into vectors.
 */
#include "runtime/units/unit_block.h"

#include <cstring>

#include "runtime/core/handles.h"

namespace nx {

HGLOBAL BlockToGlobal(const std::vector<std::uint8_t>& block) {
  GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, block.size()));
  if (!memory) return nullptr;
  void* p = GlobalLock(memory.get());
  if (!p) return nullptr;
  std::memcpy(p, block.data(), block.size());
  GlobalUnlock(memory.get());
  // Release hands the handle out so the guard does not free it.
  return memory.Release();  // the caller's now
}

std::vector<std::uint8_t> CopyBytes(const std::uint8_t* data, std::int32_t length) {
  if (!data || length <= 0) return {};
  return {data, data + length};
}

}  // namespace nx
