// The helpers reached through the CallHelper gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

std::uint64_t CallHelper(std::int32_t number, Word a, Word b, Word c, Word d, Word e, Word f);

// Helper 0: the next file matching `pattern` (an empty pattern continues the search kept in
// *handle). Directories, hidden and system files only when `attributes` admits them.
char* FindFileHelper(const char* pattern, std::uint32_t attributes, Word* handle);
// Helper 2: an array variable that points into the constant segment gets a heap copy.
void MakeArrayWritable(std::int32_t element_size, void** variable);

}  // namespace nx
