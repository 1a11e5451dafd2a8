// The root key codes the registry commands take: a caller names a key the same way to each.
#pragma once

#include <windows.h>

#include <cstdint>

namespace nx {

inline HKEY RegistryRoot(std::int32_t code) {
  switch (code) {
    case 1:
      return HKEY_CLASSES_ROOT;
    case 2:
      return HKEY_CURRENT_CONFIG;
    case 4:
      return HKEY_LOCAL_MACHINE;
    case 5:
      return HKEY_USERS;
    default:
      return HKEY_CURRENT_USER;  // 3 and anything else
  }
}

}  // namespace nx
