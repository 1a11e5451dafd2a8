// The commands of the operating-system interface library ("操作系统界面功能支持库"), in the
// order of its command table. Each is reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (operation: int, optional; file: text; parameters: text, optional; working folder: text,
//  optional; show mode: int, optional) -> nothing. Starts the file through the shell.
void CmdRunShellVerb(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (title: text; include files: logical, optional) -> text, the chosen folder or empty.
void CmdBrowseForFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
