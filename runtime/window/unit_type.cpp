/*
 * Maps a unit type id to its type descriptor through the library table, or to null when either
 * number is out of range.
 */
#include "runtime/window/unit_type.h"

namespace nx {

const TypeDescriptor* ResolveUnitType(std::uint32_t type_id,
                                      std::span<const LibraryRecord* const> libraries) {
  // Example: 0x00020003 splits into library 2, type 3, which reads libraries[1] and types[2].
  const std::uint32_t library = type_id >> 16;
  const std::uint32_t type = type_id & 0xFFFF;
  if (library == 0 || library > libraries.size() || type == 0) return nullptr;
  const LibraryRecord* record = libraries[library - 1];
  if (!record || !record->types || record->type_count <= 0 ||
      type > static_cast<std::uint32_t>(record->type_count)) {
    return nullptr;
  }
  return &record->types[type - 1];
}

}  // namespace nx
