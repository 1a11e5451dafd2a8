// The windows another process shows, found from outside as a user or a test driver sees them:
// by process, visibility and class.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nxtest {

// The visible top-level windows of process `pid` now, in enumeration order (front first);
// only those of class `class_name` when one is given.
std::vector<HWND> VisibleTopWindows(DWORD pid, const char* class_name = nullptr);
// The first of them, or null.
HWND TopWindowOf(DWORD pid, const char* class_name = nullptr);

std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);

}  // namespace nxtest
