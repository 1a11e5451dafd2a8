// The type descriptor arrays the library records point at (see unit_types.cpp for the slots).
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

inline constexpr std::int32_t kCoreTypeCount = 51;
inline constexpr std::int32_t kExtendedUiTypeCount = 5;
inline constexpr std::int32_t kArchiveTypeCount = 1;
inline constexpr std::int32_t kAppApiTypeCount = 11;

extern const TypeDescriptor kCoreTypes[kCoreTypeCount];
extern const TypeDescriptor kExtendedUiTypes[kExtendedUiTypeCount];
extern const TypeDescriptor kArchiveTypes[kArchiveTypeCount];
extern const TypeDescriptor kAppApiTypes[kAppApiTypeCount];

}  // namespace nx
