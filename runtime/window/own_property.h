// The window and the display units number their own properties from 0 (property index - 8), as
// their callers and tests name them; a field table names whole property indexes.
#pragma once

#include <cstdint>

#include "runtime/window/block_fields.h"

namespace nx {

// The property index of own property `own`.
constexpr std::int32_t OwnIndex(std::int32_t own) {
  return kCommonPropertyCount + own;
}

}  // namespace nx
