// The command of the application-interface library ("应用接口支持库") that the program calls.
// Reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (process: text, a window title or executable name; or a number, the process id) -> logical.
// Ends that process (the first one of that name) without waiting for it.
void CmdEndProcess(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
