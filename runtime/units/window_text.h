// A window's whole text as code page 936 bytes.
#pragma once

#include <windows.h>

#include <string>

namespace nx {

std::string WindowTextOf(HWND hwnd);

}  // namespace nx
