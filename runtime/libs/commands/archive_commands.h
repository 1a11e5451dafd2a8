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
// "新建文件：" (created file), "替换文件：" (replaced file) or "新建文件夹：" (created folder),
// then the full path.
void CmdUnpackedItems(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> int: removes the files and then the folders the last unpack created (those that did
// not exist before it; files it replaced stay), newest first, and forgets them. The number of
// them that could not be removed (0 when all are gone).
void CmdRemoveUnpacked(ArgSlot* result, std::int32_t count, ArgSlot* args);

// The commands below install an archive the way an elevated installer must: the archive is
// written and then held open (nobody else may write, rename or delete it), its bytes are checked
// through that handle before anything is unpacked, and the unpack either puts every entry in
// place or leaves everything as it was. The report commands above answer about it as about
// CmdUnzipToFolder.

// (archive path: text; bytes: byte array) -> logical: writes the bytes as a new file under the
// path and holds it (a file already there is removed first; a link there fails the write with
// ERROR_CANT_ACCESS_FILE, and nothing is written through it).
// False, with the reason as the thread's last error, when it cannot be made or written.
void CmdWriteHeldArchive(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (archive unit: object 0x00050001; destination folder: text) -> int: unpacks the held archive
// into the folder, raising the unit's progress event after each entry: 1 every entry is in
// place, its old file set aside (kept until CmdCommitUnpack or CmdRollBackUnpack); 0 failed
// (the held file differs from what was written — ERROR_CRC —, an entry's path leads through a
// link — ERROR_CANT_ACCESS_FILE —, a file to be replaced is in use, an entry cannot be
// unpacked, the disk is full, or the progress event procedure stopped it — ERROR_CANCELLED):
// nothing of the run is left then; -1 no archive is held or no folder given.
void CmdUnzipHeldArchive(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> int: the last CmdUnzipHeldArchive stands: the old files set aside are removed (one still
// in use goes when Windows next starts). The number that could not be removed now.
void CmdCommitUnpack(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> int: undoes the last CmdUnzipHeldArchive: the old files come back under their names, the
// new files and the folders it created go. The number of items that could not be put back.
void CmdRollBackUnpack(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> logical: removes the held archive through its handle and lets it go. False, with the
// reason as the thread's last error, when it could not be removed. True when none is held.
void CmdRemoveHeldArchive(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
