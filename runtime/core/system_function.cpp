#include "runtime/core/system_function.h"

#include <windows.h>

#include <string>

#include "runtime/core/wide_text.h"

namespace nx {

void* SystemFunctionAddress(const char* dll, const char* name) {
  // Already loaded (by the program or by another system DLL): no second load.
  const std::wstring wide_dll = Wide(dll);
  HMODULE module = GetModuleHandleW(wide_dll.c_str());
  if (!module) {
    wchar_t folder[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    // Stays loaded for the process: the functions handed out must stay valid.
    module = LoadLibraryW((std::wstring(folder, n) + L"\\" + wide_dll).c_str());
  }
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace nx
