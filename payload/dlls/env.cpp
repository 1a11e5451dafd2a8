// VarnelEnv.dll: the version of Windows, read from the system's own version record (the
// compatibility-shimmed GetVersionEx would report an older one).
#include <windows.h>

#include <stdio.h>

#include "payload/varnel_api.h"

VARNEL_API void VarnelWindowsVersion(char* out, size_t size) {
  if (!out || size == 0) return;
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  using GetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  auto get_version = reinterpret_cast<GetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (!get_version || get_version(&info) != 0) {
    snprintf(out, size, "Windows");
    return;
  }
  snprintf(out, size, "Windows %lu.%lu (build %lu)", info.dwMajorVersion, info.dwMinorVersion,
           info.dwBuildNumber);
}
