// Control restyling: what the restyling state looks like from outside, for diagnostics and
// tests (the command itself is CmdSetControlLook, xp_style_commands.h).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace nx {

// The scheme of the last CmdSetControlLook call (1 before any call).
std::int32_t ControlLookScheme();

// Whether restyling is on (the creation hook of the calling thread is installed).
bool ControlLookActive();

// Whether `window` is restyled now.
bool IsRestyled(HWND window);

// How many controls are restyled now.
std::size_t RestyledCount();

// Records in the restyle list: the restyled controls, and those whose look was taken away while
// a later subclass kept ours in their chain (they leave the list when they are destroyed).
std::size_t RestyleRecordCount();

// The window procedure restyled controls run through.
WNDPROC RestyleWindowProcedure();

}  // namespace nx
