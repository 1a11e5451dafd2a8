// Reading a window's text and class name whole, however long they are.
#pragma once

#include <windows.h>

#include <string>

namespace nx {

// The window's text as code page 936 bytes.
std::string WindowTextOf(HWND hwnd);
// The window's text as UTF-16: its character count, unlike the byte count above, says how many
// characters a double-byte text holds.
std::wstring WideWindowTextOf(HWND hwnd);
// The name of the window's class.
std::string ClassNameOf(HWND hwnd);

}  // namespace nx
