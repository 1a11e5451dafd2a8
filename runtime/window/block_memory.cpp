#include "runtime/window/block_memory.h"

#include <cstring>

namespace nx {

HGLOBAL BlockToGlobal(const std::vector<std::uint8_t>& block) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
  if (!memory) return nullptr;
  void* p = GlobalLock(memory);
  if (!p) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(p, block.data(), block.size());
  GlobalUnlock(memory);
  return memory;
}

}  // namespace nx
