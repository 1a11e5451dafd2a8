// The command of the XP-style interface library ("XP风格界面库"). Reached through the
// library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (scheme: int) -> int. 1, 2 or 3: gives the thread's standard controls, existing and later
// created, the flat gradient look in that colour scheme; result 1. Any other value takes the
// look away again; result non-zero when it was on, 0 when it was not.
void CmdSetControlLook(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
