// The commands of the operating-system interface library ("操作系统界面功能支持库"), in the
// order of its command table. Each is reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (operation: int, optional; file: text; parameters: text, optional; working folder: text,
//  optional; show mode: int, optional) -> logical. Starts the file through the shell; true
// when the shell started it. On failure the thread's last error holds the reason as a Windows
// error code (ShellExecute's own results mapped: file or path not found 2 and 3, access denied
// 5, no program associated 1155, and so on).
void CmdRunShellVerb(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (title: text; include files: logical, optional) -> text, the chosen folder or empty.
void CmdBrowseForFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
