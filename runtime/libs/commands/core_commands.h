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
// (path: text; byte arrays...) -> logical. Makes the file anew (an existing file is removed
// first; a hard link loses only this name) and writes the arrays. A link under the name fails
// it (ERROR_CANT_ACCESS_FILE): nothing is written through a link.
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
// (path: text) -> logical. Gives the folder at the path (the suite's folder) a protected
// access list and holds it open until CmdReleaseHeldFolder, the next call of this command or
// the program's end: owner Administrators; Administrators and SYSTEM full control, Users read
// and execute, each entry inherited by sub-folders and files; nothing inherited from the
// folder above. A missing folder is created with that list (its parent must exist); an
// existing one gets it too, whoever made it. While held, the folder cannot be renamed, deleted
// or replaced (so it must be released before it can be removed). Any call first releases the
// folder held before. On failure nothing is held and the thread's last error holds the reason:
// ERROR_CANT_ACCESS_FILE (1920, this command's own code for it) when the path is a link or
// junction, or a name that exists but leads nowhere; nothing is changed at a link's target;
// ERROR_DIRECTORY when it is a file; otherwise the system's code (ERROR_PATH_NOT_FOUND for a
// missing parent, ERROR_ACCESS_DENIED or ERROR_INVALID_OWNER when the list or the owner cannot
// be set: there is no fallback to the list alone, whose owner could rewrite it).
void CmdHoldProtectedFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> logical. Closes the folder CmdHoldProtectedFolder holds. False when none is held (last
// error ERROR_INVALID_FUNCTION).
void CmdReleaseHeldFolder(ArgSlot* result, std::int32_t count, ArgSlot* args);
// (root key code: int, as CmdWriteRegistryValue's; key path: text) -> logical. Records, in the
// library, whether the key exists and every value it holds (name, type, bytes, as the registry
// keeps them: texts in UTF-16, whatever the code page). One backup at a time: any call discards
// the one before, even when it fails. False when the key exists but cannot be read; the
// thread's last error then holds the registry's reason (ERROR_ACCESS_DENIED, ...).
void CmdBackUpRegistryKey(ArgSlot* result, std::int32_t count, ArgSlot* args);
// () -> logical. Brings the backed-up key back to the recorded state: a key that did not exist
// is deleted; one that did gets back every recorded value byte for byte (under its recorded
// name), loses every value not recorded, and is created again if it was deleted since. A key
// that did not exist but has sub-keys now keeps them: only its values are deleted, and the
// command answers false with ERROR_DIR_NOT_EMPTY. True when everything was restored; false
// with the (first) registry reason in the last error when anything could not be, after trying
// the rest; false with ERROR_INVALID_FUNCTION when there is no backup. The backup stays, so a
// failed restore can be tried again.
void CmdRestoreRegistryKey(ArgSlot* result, std::int32_t count, ArgSlot* args);

}  // namespace nx
