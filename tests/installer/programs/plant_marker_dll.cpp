// Stands in for a DLL someone placed beside a program under the name of one the system has
// (msimg32.dll, uxtheme.dll, version.dll, kernel32.dll, user32.dll). Whichever process loads it
// appends its own file's path to "<this DLL's path>.loaded", so a test sees every load, and the
// load goes on as if nothing happened: it exports GradientFill (handed on to the system's), so
// an import of that function binds to it.
#include <windows.h>

#include "runtime/core/handles.h"

extern "C" BOOL WINAPI PlantedGradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertex_count,
                                           PVOID meshes, ULONG mesh_count, ULONG mode) {
  return GdiGradientFill(dc, vertices, vertex_count, meshes, mesh_count, mode);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char marker[MAX_PATH + 16] = {};
  char process[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(self, marker, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return TRUE;
  lstrcatA(marker, ".loaded");
  GetModuleFileNameA(nullptr, process, MAX_PATH);
  lstrcatA(process, "\r\n");
  nx::KernelHandle file(CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), process, lstrlenA(process), &written, nullptr);
  return TRUE;  // FALSE would end a process that imports it, not make it fall back
}
