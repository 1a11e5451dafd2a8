/*
 * Reads and writes a window's per-type block through the shared field table kWindowFields.
 */
#include "runtime/window/window_properties.h"

namespace nx {

bool ReadWindowProperties(std::span<const std::uint8_t> block, WindowProperties* out) {
  return ReadFields(kWindowFields, block, out);
}

std::vector<std::uint8_t> WriteWindowProperties(const WindowProperties& p) {
  return WriteFields(kWindowFields, p);
}

}  // namespace nx
