// CmdEndProcessesAndWait: ends every running process of one or more executable names and waits
// until they are gone, so that their files can be replaced.
#include <windows.h>

#include <tlhelp32.h>

#include <deque>
#include <string_view>
#include <vector>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/app_api_commands.h"

namespace nx {
namespace {

constexpr DWORD kDefaultWaitMs = 5000;

// The names of a "|"-separated list ("|" cannot stand in a file name), empty ones left out.
std::vector<std::string_view> SplitNames(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    std::size_t bar = list.find('|');
    std::string_view name = list.substr(0, bar);
    if (!name.empty()) names.push_back(name);
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return names;
}

bool NamedAnyOf(const char* file, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    if (EqualsIgnoreCase(file, name)) return true;
  }
  return false;
}

// The ids of the processes (this one excepted) whose executable file name equals one of `names`
// without regard to case. One snapshot serves every name: taking one costs the system a walk of
// every process.
std::vector<DWORD> ProcessesNamed(const std::vector<std::string_view>& names) {
  std::vector<DWORD> found;
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return found;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID != self && NamedAnyOf(entry.szExeFile, names))
      found.push_back(entry.th32ProcessID);
  }
  return found;
}

}  // namespace

void CmdEndProcessesAndWait(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindInt;
  result->low = 0;
  const std::vector<std::string_view> names = SplitNames(TextOrEmpty(ArgAt(count, args, 0)));
  if (names.empty()) return;
  const ArgSlot& wait = ArgAt(count, args, 1);
  DWORD wait_ms =
      wait.Given() && wait.AsInt() >= 0 ? static_cast<DWORD>(wait.AsInt()) : kDefaultWaitMs;

  // Every instance is ended first and waited for afterwards, so the wait is bounded as a whole,
  // not per instance.
  std::deque<KernelHandle> ending;  // handles stay where they are made: no moves
  const std::vector<DWORD> found = ProcessesNamed(names);
  // Nothing to end, nothing to wait for: no second walk of every process.
  if (found.empty()) return;
  for (DWORD id : found) {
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
  result->low = static_cast<Word>(ProcessesNamed(names).size());
}

}  // namespace nx
