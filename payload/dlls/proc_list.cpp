// VarnelProcList.dll: whether (and how often) a program of the suite is running, from a
// snapshot of the system's processes.
#include <windows.h>

#include <tlhelp32.h>

#include "payload/varnel_api.h"
#include "runtime/core/handles.h"

VARNEL_API int VarnelCountProcesses(const char* executable) {
  if (!executable) return 0;
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  int count = 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (lstrcmpiA(entry.szExeFile, executable) == 0) ++count;
  }
  return count;
}
