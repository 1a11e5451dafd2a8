// CmdEndProcessesAndWait: ends every running process started from one of the given program files
// and waits until they are gone, so that those files can be replaced. A program of the same name
// run from anywhere else is none of the caller's business and keeps running.
#include <windows.h>

#include <tlhelp32.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/dbcs_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/app_api_commands.h"

namespace nx {
namespace {

constexpr DWORD kDefaultWaitMs = 5000;

// Room for the paths the system hands out, in UTF-16 units.
constexpr DWORD kPathRoom = MAX_PATH * 4;

// The entries of a "|"-separated list ("|" cannot stand in a path), empty ones left out.
std::vector<std::string_view> SplitList(std::string_view list) {
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    std::size_t bar = list.find('|');
    std::string_view entry = list.substr(0, bar);
    if (!entry.empty()) entries.push_back(entry);
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return entries;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// "X:\..." or "\\server\share\...": a path that names one file wherever the caller runs. A bare
// name or a relative path would be taken from the current folder, which is not what a caller
// of this command means.
bool IsFullPath(std::string_view path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) {
    const char drive = static_cast<char>(FoldAscii(static_cast<unsigned char>(path[0])));
    return drive >= 'a' && drive <= 'z';
  }
  return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// The part after the last separator that is a character of its own.
std::string_view FileNameOf(std::string_view path) {
  std::size_t back = FindLastSeparator(path, '\\');
  std::size_t slash = FindLastSeparator(path, '/');
  if (back == std::string_view::npos || (slash != std::string_view::npos && slash > back))
    back = slash;
  return back == std::string_view::npos ? path : path.substr(back + 1);
}

// A path with "." and ".." resolved and "/" turned into "\" (no look at the file system).
std::string FullPath(const std::string& path) {
  wchar_t full[kPathRoom];
  DWORD n = GetFullPathNameW(Wide(path).c_str(), kPathRoom, full, nullptr);
  return n > 0 && n < kPathRoom ? Narrow(std::wstring_view(full, n)) : path;
}

// The same, and, for a file that exists, short 8.3 components in their long form ("PROGRA~1" is
// "Program Files"). Asked only for a process whose file name matched: under Wine the long form
// takes a look at every level of the path.
std::string Comparable(const std::string& path) {
  std::string result = FullPath(path);
  wchar_t longer[kPathRoom];
  DWORD n = GetLongPathNameW(Wide(result).c_str(), longer, kPathRoom);
  if (n > 0 && n < kPathRoom) result = Narrow(std::wstring_view(longer, n));
  return result;
}

// The program files to look for, each in its comparable form, with its file name for a first,
// cheap look at the process list.
struct Target {
  std::string path;
  std::string name;
};

std::vector<Target> TargetsOf(std::string_view list) {
  std::vector<Target> targets;
  for (std::string_view entry : SplitList(list)) {
    if (!IsFullPath(entry)) continue;
    Target target;
    // A short 8.3 name is taken in its long form at once: the process list names programs by
    // their long names.
    const std::string given(entry);
    target.path = given.find('~') != std::string::npos ? Comparable(given) : FullPath(given);
    target.name = std::string(FileNameOf(target.path));
    if (!target.name.empty()) targets.push_back(std::move(target));
  }
  return targets;
}

bool NamedAsAnyOf(const std::string& file, const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    if (EqualsIgnoreCase(file, target.name)) return true;
  }
  return false;
}

// The full path of the process's program file, or "" when it cannot be read.
std::string ImageOf(HANDLE process) {
  wchar_t image[kPathRoom];
  DWORD size = kPathRoom;
  if (!QueryFullProcessImageNameW(process, 0, image, &size) || size == 0 || size >= kPathRoom)
    return std::string();
  return Narrow(std::wstring_view(image, size));
}

// Whether the process runs from one of the target files. A process whose image cannot be read
// is not known to be one of them, and is left alone.
bool RunsFromAnyOf(HANDLE process, const std::vector<Target>& targets) {
  const std::string image = ImageOf(process);
  if (image.empty()) return false;
  for (const Target& target : targets) {
    if (EqualsIgnoreCase(image, target.path)) return true;
  }
  const std::string comparable = Comparable(image);
  for (const Target& target : targets) {
    if (EqualsIgnoreCase(comparable, Comparable(target.path))) return true;
  }
  return false;
}

// The processes, this one excepted, that run from one of the targets: handles that may end
// them and wait for them, and how many more there are that refuse to be opened for that.
struct Running {
  std::vector<KernelHandle> endable;
  std::int32_t refused = 0;
  std::int32_t Count() const { return static_cast<std::int32_t>(endable.size()) + refused; }
};

// One snapshot serves every target: taking one costs the system a walk of every process. Only
// the processes whose file name matches are opened; the full path decides. The path is read
// through the very handle that ends the process, so a process id reused meanwhile cannot turn
// it into another program's. A process that has ended but is still held open by someone is not
// running.
Running RunningFrom(const std::vector<Target>& targets) {
  Running running;
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return running;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  constexpr DWORD kLook = PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self || !NamedAsAnyOf(Narrow(entry.szExeFile), targets)) continue;
    const DWORD id = entry.th32ProcessID;
    KernelHandle process(OpenProcess(kLook | PROCESS_TERMINATE, FALSE, id));
    const bool endable = process.Valid();
    if (!endable) process = KernelHandle(OpenProcess(kLook, FALSE, id));
    if (!process.Valid() || WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) continue;
    if (!RunsFromAnyOf(process.get(), targets)) continue;
    if (endable) {
      running.endable.push_back(std::move(process));
    } else {
      ++running.refused;
    }
  }
  return running;
}

}  // namespace

void CmdEndProcessesAndWait(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindInt;
  result->low = 0;
  const std::vector<Target> targets = TargetsOf(TextOrEmpty(ArgAt(count, args, 0)));
  if (targets.empty()) return;
  const ArgSlot& wait = ArgAt(count, args, 1);
  DWORD wait_ms =
      wait.Given() && wait.AsInt() >= 0 ? static_cast<DWORD>(wait.AsInt()) : kDefaultWaitMs;

  // Every instance is ended first and waited for afterwards, so the wait is bounded as a whole,
  // not per instance.
  Running running = RunningFrom(targets);
  // Nothing to end, nothing to wait for: no second walk of every process.
  if (running.endable.empty()) {
    result->low = static_cast<Word>(running.refused);
    return;
  }
  for (KernelHandle& process : running.endable) TerminateProcess(process.get(), 0);
  const DWORD start = GetTickCount();
  for (KernelHandle& process : running.endable) {
    DWORD spent = GetTickCount() - start;
    WaitForSingleObject(process.get(), spent < wait_ms ? wait_ms - spent : 0);
  }
  running = Running();
  // What is left: instances that refused to end, and any started meanwhile.
  result->low = static_cast<Word>(RunningFrom(targets).Count());
}

}  // namespace nx
