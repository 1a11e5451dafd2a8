// VarnelClock.dll: the local time as the suite's programs show it.
#include <windows.h>

#include <stdio.h>

#include "payload/varnel_api.h"

VARNEL_API void VarnelFormatNow(char* out, size_t size) {
  if (!out || size == 0) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  snprintf(out, size, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
           t.wMinute, t.wSecond);
}
