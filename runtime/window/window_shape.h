// Window shapes (the window's shape property): 0 none, 1 ellipse, 2 rounded rectangle, 3 ring.
// Shapes 4 and above name outlines of a built-in table, which this runtime leaves empty: they
// give no region.
#pragma once

#include <windows.h>

namespace nx {

// A new region for the shape of a window of the given outer size, or null for no region.
HRGN MakeWindowShape(int shape, int width, int height);

}  // namespace nx
