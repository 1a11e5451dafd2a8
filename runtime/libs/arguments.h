// Reading a command's argument slots. An optional argument the caller left out is a slot of
// kind 0; a slot beyond the count the caller passed reads the same way, so no command ever
// looks past the arguments it was given.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

inline const ArgSlot& ArgAt(std::int32_t count, const ArgSlot* args, std::int32_t index) {
  static const ArgSlot kOmitted = {0, 0, kKindNone};
  return args && index >= 0 && index < count ? args[index] : kOmitted;
}

// A text argument for code that needs a string: null is the empty text.
inline const char* TextOrEmpty(const ArgSlot& slot) {
  const char* text = slot.AsText();
  return text ? text : "";
}

}  // namespace nx
