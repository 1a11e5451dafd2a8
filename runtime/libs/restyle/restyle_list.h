// The restyle list: one record per restyled control, newest first, in process-heap blocks. It
// belongs to the thread that restyles (the window thread) and is not guarded.
#pragma once

#include <windows.h>

#include <cstddef>

#include "runtime/libs/restyle/restyle_record.h"

namespace nx {

// The record of `window`, or null.
RestyleRecord* FindRestyled(HWND window);

// A new zero-filled record for `window` at the head of the list; null when the heap refuses.
RestyleRecord* AddRestyled(HWND window, ControlKind kind);

// Unlinks and frees a record of the list.
void RemoveRestyled(RestyleRecord* record);

// The first record (then follow `next`).
RestyleRecord* FirstRestyled();

}  // namespace nx
