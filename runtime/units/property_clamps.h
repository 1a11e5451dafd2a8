// The clamps the control units apply to written property values: a value outside a property's
// range is replaced by the nearer end of the range.
#pragma once

#include <algorithm>
#include <cstdint>

namespace nx {

// A choice 0..highest.
inline std::int32_t ClampChoice(std::int64_t v, std::int32_t highest) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, highest));
}

}  // namespace nx
