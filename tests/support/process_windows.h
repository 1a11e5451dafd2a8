// The windows another process shows, found from outside as a user or a test driver sees them:
// by process, visibility, class and control id.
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

// The first window inside `top` (at any depth) with control id `id`, or null.
HWND DescendantWithId(HWND top, int id);
// `window` itself when its class is `class_name` (in any case), else the first window inside
// it of that class, or null: an edit field, whether a control is one or holds one.
HWND SelfOrDescendantOfClass(HWND window, const char* class_name);

std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);

}  // namespace nxtest
