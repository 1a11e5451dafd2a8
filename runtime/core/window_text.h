// Reading a window's text and class name whole, however long they are.
#pragma once

#include <windows.h>

#include <string>

namespace nx {

// The window's text as the program keeps its texts (GB18030 bytes), read in UTF-16.
std::string WindowTextOf(HWND hwnd);
// The window's text as UTF-16: its character count, unlike the byte count above, says how many
// characters a double-byte text holds.
std::wstring WideWindowTextOf(HWND hwnd);
// The name of the window's class, as the program keeps its texts.
std::string ClassNameOf(HWND hwnd);

}  // namespace nx
