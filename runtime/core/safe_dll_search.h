// Where a program looks for DLLs it loads by name while it runs. The setup program asks for
// administrator rights and is started from wherever it was downloaded to; the uninstaller's copy
// runs elevated from the temporary folder. Anyone can put files into such a folder, and by
// default Windows looks for a DLL named without a path in the program's folder first (and in
// the current folder), so a DLL placed there under the name of one that the program or a system
// DLL loads on demand would run with the program's rights. Each shipped program calls this
// before anything else.
//
// Header only: the suite's programs and its uninstaller use it without linking the runtime.
#pragma once

#include <windows.h>

namespace nx {

// Makes the system folder the only place this process looks for DLLs named without a path.
// Where the system cannot do that (Windows 7 without its 2011 loader update), at least the
// current folder leaves the search. False when neither could be done.
inline bool RestrictDllSearchToSystemFolder() {
  // Looked up, not imported: an import the system cannot bind stops the program before it
  // starts, and this function came to Windows 7 only with that update.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto set_default = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
      kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr));
  if (set_default && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  return SetDllDirectoryW(L"") != FALSE;
}

}  // namespace nx
