#include "installer/declared.h"

namespace installer {

const char* const kDeclaredDlls[kDeclaredCount] = {"",
                                                   "",
                                                   "kernel32.dll",
                                                   "user32.dll",
                                                   "",
                                                   "user32.dll",
                                                   "",
                                                   "user32.dll",
                                                   "",
                                                   "kernel32.dll",
                                                   "kernel32.dll",
                                                   "kernel32.dll",
                                                   "kernel32.dll",
                                                   "kernel32.dll",
                                                   "kernel32.dll",
                                                   "kernel32.dll"};
const char* const kDeclaredNames[kDeclaredCount] = {
    "OpenEventA",       "CreateEventA",  "GetCurrentProcessId",
    "MessageBoxA",      "EnumWindows",   "GetWindowThreadProcessId",
    "GetWindowTextA",   "GetClassNameA", "IsWindowVisible",
    "CreateDirectoryA", "GetLastError",  "FormatMessageA",
    "GetTempPathA",     "GetFileAttributesA", "RemoveDirectoryA", "GetCommandLineA"};

}  // namespace installer
