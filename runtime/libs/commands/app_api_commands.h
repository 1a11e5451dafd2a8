// The command of the application-interface library ("应用接口支持库") that the program calls.
// Reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (process: text, a window title or executable name; or a number, the process id) -> logical.
// Ends that process (the first one of that name) without waiting for it.
void CmdEndProcess(ArgSlot* result, std::int32_t count, ArgSlot* args);

// (executable file name: text; wait in milliseconds: integer, optional, 5000 when omitted)
// -> int. Ends every running process of that name (compared without regard to case; the
// calling process excepted) and waits, at most the given time in all, until they have ended.
// The result is the number of processes of that name still running afterwards (0 when none
// is left; 0 also for an empty name).
void CmdEndProcessesAndWait(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
