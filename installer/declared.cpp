/*
 * Holds two parallel tables of the operating-system functions the installer calls by number:
 * position i of each table gives the DLL and the function name for Declared value i. Both tables
 * must keep exactly kDeclaredCount entries, in the enum's order.
 */
#include "installer/declared.h"

namespace installer {

// An empty entry leaves the choice to the standard system libraries. Positions must line up with
// kDeclaredNames below: adding a name without its DLL entry would shift every later function onto
// the wrong library.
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
    "OpenEventW",       "CreateEventW",  "GetCurrentProcessId",
    "MessageBoxW",      "EnumWindows",   "GetWindowThreadProcessId",
    "GetWindowTextW",   "GetClassNameW", "IsWindowVisible",
    "CreateDirectoryW", "GetLastError",  "FormatMessageW",
    "GetTempPathW",     "GetFileAttributesW", "RemoveDirectoryW", "GetCommandLineW"};

}  // namespace installer
