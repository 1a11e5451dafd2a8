// VarnelProcList.dll: whether (and how often) a program of the suite is running, from a
// snapshot of the system's processes.
#include <windows.h>

#include <tlhelp32.h>

#include <string>

#include "payload/varnel_api.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

VARNEL_API int VarnelCountProcesses(const char* executable) {
  if (!executable) return 0;
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  // Compared as the file system compares names, in UTF-16, whatever the ANSI code page.
  const std::wstring name = nx::Wide(executable);
  int count = 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, name.c_str(), static_cast<int>(name.size()),
                             TRUE) == CSTR_EQUAL)
      ++count;
  }
  return count;
}
