// The border styles several unit types share: 0 none, 1 sunken, 2 raised, 3 shallow sunken,
// 4 framed sunken, 5 single line. Other values give no border.
#pragma once

#include <windows.h>

namespace nx {

// Replaces the window's border styles by those of `style` and lets the frame be redrawn.
void ApplyBorderStyle(HWND hwnd, int style);

}  // namespace nx
