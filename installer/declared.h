// The operating-system functions the installer declares, in the order of their numbers.
// An empty DLL name means the standard system libraries.
#pragma once

#include <cstdint>

namespace installer {

// The numbers by which the installer calls them.
enum Declared : std::int32_t {
  kOpenEventA = 0,
  kCreateEventA = 1,
  kGetCurrentProcessId = 2,
  kMessageBoxA = 3,
  kEnumWindows = 4,
  kGetWindowThreadProcessId = 5,
  kGetWindowTextA = 6,
  kGetClassNameA = 7,
  kIsWindowVisible = 8,
  kCreateDirectoryA = 9,
  kGetLastError = 10,
  kFormatMessageA = 11,
  kGetTempPathA = 12,
  kGetFileAttributesA = 13,
  kRemoveDirectoryA = 14,
  kGetCommandLineA = 15,
};

inline constexpr std::int32_t kDeclaredCount = 16;
extern const char* const kDeclaredDlls[kDeclaredCount];
extern const char* const kDeclaredNames[kDeclaredCount];

}  // namespace installer
