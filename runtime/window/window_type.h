// The window unit type (type 1 of the core library): the type that creates a window from a
// window item and reads and writes the window's own properties (indexes 8 to 31), described by
// the window's field table (window_properties.h).
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "runtime/window/window_properties.h"

namespace nx {

// The window type's entry points by request code (1 create, 4 set, 5 block, 6 get, 9 texts).
void* WindowTypeInterface(std::int32_t code);

// Constant, so library tables can hold copies without start-up code.
inline constexpr TypeDescriptor kWindowType = {
    "窗口",
    "Window",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents,
    {0, 0, 0},
    kWindowPropertyCount,
    kWindowProperties.data(),
    &WindowTypeInterface,
    {0, 0},
};

}  // namespace nx
