// The operating-system functions the installer declares, in the order of their numbers.
// An empty DLL name means the standard system libraries.
#pragma once

#include <cstdint>

namespace installer {

inline constexpr std::int32_t kDeclaredCount = 9;
extern const char* const kDeclaredDlls[kDeclaredCount];
extern const char* const kDeclaredNames[kDeclaredCount];

}  // namespace installer
