// The window unit type (type 1 of the core library): the type that creates a window from a
// window item and reads and writes the window's own properties (indexes 8 to 31).
#pragma once

#include "runtime/core/program_header.h"

namespace nx {

extern const TypeDescriptor kWindowType;

}  // namespace nx
