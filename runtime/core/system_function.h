// System functions of DLLs that a program may never need (the shell's, the common controls'),
// loaded on first use instead of through the import table. Every DLL the image imports is loaded
// and initialised before the program's first line runs, whether or not it is ever called; the
// shell's alone brings three more DLLs with it, and a setup program meets the shell only when
// the user browses for a folder or a link is opened.
#pragma once

namespace nx {

// The address of `name` in `dll`, loaded from the system folder on first use (never from the
// program's folder or the current one, where a planted copy could lie) and kept loaded for the
// rest of the process. Null when the DLL or the function cannot be had.
void* SystemFunctionAddress(const char* dll, const char* name);

// The same, typed: SystemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA").
template <typename Fn>
Fn SystemFunction(const char* dll, const char* name) {
  return reinterpret_cast<Fn>(SystemFunctionAddress(dll, name));
}

}  // namespace nx
