// The allocation limit every picture fuzz target hands its decoder.
#pragma once

#include "runtime/picture/picture_types.h"

namespace nxfuzz {

inline constexpr nx::DecodeLimits kFuzzLimits{64u << 20};

}  // namespace nxfuzz
