// The command of the compression library ("压缩解压支持库"): the archive unit's method.
// Reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (archive unit: object 0x00050001; archive path: text; destination folder: text) -> int:
// 1 unpacked (or stopped by the unit's progress event procedure), 0 failed after the archive
// was found, -1 archive missing or a null text given.
void CmdUnzipToFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
