// CmdEndProcess: ends a running program named by process id, window title or executable name.
#include <windows.h>

#include <tlhelp32.h>

#include <string>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/app_api_commands.h"
#include "runtime/libs/library_service.h"

namespace nx {
namespace {

#if defined(__i386__)
static_assert(sizeof(PROCESSENTRY32W) == 556);
#endif

// The first process (in the system's snapshot order) whose executable file name equals
// `name` without regard to case; 0 when none does. Only that one is ever ended.
DWORD FirstProcessNamed(const char* name) {
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (EqualsIgnoreCase(Narrow(entry.szExeFile), name)) return entry.th32ProcessID;
  }
  return 0;
}

// A top-level window's title takes precedence over executable names.
DWORD ProcessOf(const char* designation) {
  if (HWND window = FindWindowW(nullptr, Wide(designation).c_str())) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
  }
  return FirstProcessNamed(designation);
}

}  // namespace

void CmdEndProcess(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->low = 0;
  result->kind = kKindLogical;
  const ArgSlot& target = ArgAt(count, args, 0);
  DWORD process = 0;
  switch (target.kind) {
    case kKindText: {
      const char* text = TextOrEmpty(target);
      if (text[0] == 0) return;
      process = ProcessOf(text);
      break;
    }
    case kKindByte:
    case kKindShort:
    case kKindInt:
    case kKindFloat:
    case kKindDouble:
      // Fractions are cut toward zero.
      process = static_cast<DWORD>(ServiceOf(kLibAppApi).ToInt32(target));
      break;
    default:
      return;  // a long integer among them: no process id has that form
  }
  if (process == 0) return;
  KernelHandle handle(OpenProcess(PROCESS_TERMINATE, FALSE, process));
  if (!handle.Valid()) return;
  result->low = TerminateProcess(handle.get(), 0) ? 1 : 0;
}

}  // namespace nx
