// A program that calls Windows with ANSI texts, as the shipped programs must not: the import
// check is run on it and must name these calls.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return MessageBoxA(nullptr, path, "fixture", MB_OK) == IDOK ? 0 : 1;
}
