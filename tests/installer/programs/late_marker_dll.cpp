// Stands in for OpenEventW where a test needs two copies of the installer started at the same
// moment: this copy's look finds no marker event, and the other copy creates it right after,
// before this copy creates its own.
#include <windows.h>

namespace {
HANDLE g_other_copys_marker = nullptr;  // held until the process ends, like the other copy's
}  // namespace

extern "C" HANDLE WINAPI LookJustBeforeTheOtherCopy(DWORD, BOOL, LPCWSTR name) {
  if (!g_other_copys_marker) g_other_copys_marker = CreateEventW(nullptr, FALSE, FALSE, name);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}
