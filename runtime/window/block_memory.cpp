/*
 * Copies a block into newly allocated movable global memory and hands that memory to the caller,
 * or returns null when allocation or locking fails.
 */
#include "runtime/window/block_memory.h"

#include <cstring>

#include "runtime/core/handles.h"

namespace nx {

HGLOBAL BlockToGlobal(const std::vector<std::uint8_t>& block) {
  GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, block.size()));
  if (!memory) return nullptr;
  // Movable memory has no address until it is locked, and it is unlocked again before ownership
  // passes on.
  void* p = GlobalLock(memory.get());
  if (!p) return nullptr;
  std::memcpy(p, block.data(), block.size());
  GlobalUnlock(memory.get());
  return memory.Release();  // the caller's now
}

}  // namespace nx
