// The command of the application-interface library ("应用接口支持库") that the program calls.
// Reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (process: text, a window title or executable name; or a number, the process id) -> logical.
// Ends that process (the first one of that name) without waiting for it.
void CmdEndProcess(ArgSlot* result, std::int32_t count, ArgSlot* args);

// (program files: text, a "|"-separated list of full paths, "C:\...\a.exe|C:\...\b.exe";
//  wait in milliseconds: integer, optional, 5000 when omitted) -> int. Ends every running
// process (the calling process excepted) whose program file is one of those files and waits, at
// most the given time in all, until they have ended. A process's program file is the full path
// of its image (QueryFullProcessImageNameW), compared with each given path without regard to
// the case of ASCII letters (other characters compare exactly), both taken in their full,
// long form ("/" as "\", "." and ".." resolved, "PROGRA~1" as "Program Files"). A program of the
// same name run from another folder is not ended; neither is a process whose image cannot be
// read. An entry that is not a full path ("X:\..." or "\\server\...") names nothing.
// The result is the number of processes of those files still running afterwards (0 when none
// is left; 0 also for a list that names nothing).
void CmdEndProcessesAndWait(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
