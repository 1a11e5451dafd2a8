// The commands of the core command library ("系统核心支持库") that the program calls, in the
// order of the library's command table. Each is reached through the core-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (message: any kind; style flags: int, optional; caption: text, optional;
//  owner: window or int, optional) -> int, the button: 0 OK, 1 Cancel, 2 Abort, 3 Retry,
//  4 Ignore, 5 Yes, 6 No.
void CmdMessageBox(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (path: text; byte arrays...) -> logical. Creates or truncates the file and writes the arrays.
// On failure the thread's last error holds the system's reason.
void CmdWriteFile(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (root key code: int; value path: text; value: numeric, text or byte array) -> logical.
// On failure the thread's last error holds the reason (the registry function's own code;
// ERROR_INVALID_DATATYPE for a value of a kind no registry type stands for).
void CmdWriteRegistryValue(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (path: text) -> logical.
void CmdDeleteFile(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (text: text; sought: text; start: int, optional; ignore case: logical, optional) -> int, the
// 1-based byte position or -1.
void CmdFindText(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (count: int) -> text of that many spaces.
void CmdBlankText(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
