#include "runtime/core/system_function.h"

#include <windows.h>

#include <string>

namespace nx {

void* SystemFunctionAddress(const char* dll, const char* name) {
  // Already loaded (by the program or by another system DLL): no second load.
  HMODULE module = GetModuleHandleA(dll);
  if (!module) {
    char folder[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    // Stays loaded for the process: the functions handed out must stay valid.
    module = LoadLibraryA((std::string(folder, n) + "\\" + dll).c_str());
  }
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace nx
