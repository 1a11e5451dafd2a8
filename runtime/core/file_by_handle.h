// Files and folders reached without following links, and removed through the handle that was
// checked: the installer runs elevated, and a link planted under a name it writes or removes
// must never lead it to a file elsewhere.
//
// A link shows itself in two ways. Windows opens the link itself when asked to
// (FILE_FLAG_OPEN_REPARSE_POINT) and marks it a reparse point. Wine (8) follows a host's
// symbolic link whatever the flags, and marks only a link to a folder, and only when asked by
// name; but the path of what it opened (GetFinalPathNameByHandle) is then the link's target.
// Both are looked at.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/core/handles.h"

namespace nx {

// The code with which a path that is, or leads through, a link is refused.
inline constexpr DWORD kLinkRefused = ERROR_CANT_ACCESS_FILE;

// Opens what stands under `path` itself (a folder as a folder; a link as the link where the
// system allows it), shared with everyone unless `share` says otherwise. Invalid, with the last
// error set, when nothing can be opened there.
KernelHandle OpenWithoutFollowing(const std::string& path, DWORD access,
                                  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE |
                                                FILE_SHARE_DELETE);

// Whether `file`, opened under `path`, is a link or something a link led to: its attributes
// mark a reparse point, or the path of what was opened is not `path` itself.
bool IsLinkOpened(HANDLE file, const std::string& path);

// Marks the file (or empty folder) open through `file` for removal; it goes when its last
// handle closes. A read-only one is made writable first (`attributes` are its attributes; the
// handle then needs FILE_WRITE_ATTRIBUTES as well as DELETE). ERROR_SUCCESS, or the reason.
DWORD DeleteThroughHandle(HANDLE file, DWORD attributes);

// Removes the plain file that stands under `path`; a hard link loses only this name. Nothing is
// removed when it is a link (kLinkRefused: what it leads to must stay, and a link cannot be
// removed without that risk everywhere) or a folder (ERROR_DIRECTORY). ERROR_SUCCESS when
// nothing stands there any more.
DWORD RemovePlainFile(const std::string& path);

// Whether what stands under `path` is a link (a junction or symbolic link) or leads through
// one. False when nothing stands there.
bool IsLink(const std::string& path);

}  // namespace nx
