// The command of the compression library ("压缩解压支持库"): the archive unit's method.
// Reached through the library-command gate.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// (archive unit: object 0x00050001; archive path: text; destination folder: text) -> int:
// 1 unpacked (or stopped by the unit's progress event procedure), 0 failed after the archive
// was found, -1 archive missing or a null text given.
// What it wrote and why it failed is kept until the next call, for the commands below.
void CmdUnzipToFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);

// The commands below answer about the last CmdUnzipToFolder of the program, so that a caller
// can say which file could not be written and why, log what was written, and take back what a
// failed run created. They take no arguments.

// () -> text: the archive, folder or file at which the last unpack failed; empty when it did
// not fail.
void CmdUnpackFailedPath(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> int: the Windows error code of that failure (ERROR_CRC for an entry whose data do not
// match their checksum or declared length, ERROR_FILE_CORRUPT for an unreadable archive,
// ERROR_INVALID_NAME for an entry name that leaves the folder); 0 when it did not fail.
void CmdUnpackFailureCode(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> text: one line (ended by CR LF) per file or folder the last unpack wrote, in order:
// "created file ", "replaced file " or "created folder ", then the full path.
void CmdUnpackedItems(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> int: removes the files and then the folders the last unpack created (those that did
// not exist before it; files it replaced stay), newest first, and forgets them. The number of
// them that could not be removed (0 when all are gone).
void CmdRemoveUnpacked(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
