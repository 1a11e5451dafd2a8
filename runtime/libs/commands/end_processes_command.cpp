// CmdEndProcessesAndWait: ends every running process of an executable name and waits until
// they are gone, so that their files can be replaced.
#include <windows.h>

#include <tlhelp32.h>

#include <deque>
#include <vector>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/app_api_commands.h"

namespace nx {
namespace {

constexpr DWORD kDefaultWaitMs = 5000;

// The ids of the processes (this one excepted) whose executable file name equals `name`
// without regard to case.
std::vector<DWORD> ProcessesNamed(const char* name) {
  std::vector<DWORD> found;
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return found;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID != self && EqualsIgnoreCase(entry.szExeFile, name))
      found.push_back(entry.th32ProcessID);
  }
  return found;
}

}  // namespace

void CmdEndProcessesAndWait(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindInt;
  result->low = 0;
  const char* name = TextOrEmpty(ArgAt(count, args, 0));
  if (name[0] == 0) return;
  const ArgSlot& wait = ArgAt(count, args, 1);
  DWORD wait_ms =
      wait.Given() && wait.AsInt() >= 0 ? static_cast<DWORD>(wait.AsInt()) : kDefaultWaitMs;

  // Every instance is ended first and waited for afterwards, so the wait is bounded as a whole,
  // not per instance.
  std::deque<KernelHandle> ending;  // handles stay where they are made: no moves
  for (DWORD id : ProcessesNamed(name)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (!process) continue;  // counted below as still running
    TerminateProcess(process, 0);
    ending.emplace_back(process);
  }
  const DWORD start = GetTickCount();
  for (KernelHandle& process : ending) {
    DWORD spent = GetTickCount() - start;
    WaitForSingleObject(process.get(), spent < wait_ms ? wait_ms - spent : 0);
  }
  // What is left: instances that refused to end, and any started meanwhile.
  result->low = static_cast<Word>(ProcessesNamed(name).size());
}

}  // namespace nx
