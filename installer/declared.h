// The operating-system functions the installer declares, in the order of their numbers.
// An empty DLL name means the standard system libraries. Every one that takes or gives text is
// the wide (W) form: the program's texts are converted at each call (runtime/core/wide_text.h),
// so that they mean the same whatever the system's ANSI code page is.
#pragma once

#include <cstdint>

namespace installer {

// The numbers by which the installer calls them.
enum Declared : std::int32_t {
  kOpenEventW = 0,
  kCreateEventW = 1,
  kGetCurrentProcessId = 2,
  kMessageBoxW = 3,
  kEnumWindows = 4,
  kGetWindowThreadProcessId = 5,
  kGetWindowTextW = 6,
  kGetClassNameW = 7,
  kIsWindowVisible = 8,
  kCreateDirectoryW = 9,
  kGetLastError = 10,
  kFormatMessageW = 11,
  kGetTempPathW = 12,
  kGetFileAttributesW = 13,
  kRemoveDirectoryW = 14,
  kGetCommandLineW = 15,
};

inline constexpr std::int32_t kDeclaredCount = 16;
extern const char* const kDeclaredDlls[kDeclaredCount];
extern const char* const kDeclaredNames[kDeclaredCount];

}  // namespace installer
