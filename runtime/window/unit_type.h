// Unit type ids name a library and a type in it: (library number << 16) + type number, both
// counted from 1. Library k is entry k - 1 of the program's library table, type t element
// t - 1 of that library's type descriptors.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/core/program_header.h"

namespace nx {

// The descriptor of a unit type, or null when the library or the type number is out of range
// (or the library slot is empty). A zero-filled descriptor slot resolves: its interface
// function is null, which the caller treats as "cannot create".
const TypeDescriptor* ResolveUnitType(std::uint32_t type_id,
                                      std::span<const LibraryRecord* const> libraries);

}  // namespace nx
