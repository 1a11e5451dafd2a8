#include "payload/uninstaller/suite_processes.h"

#include <tlhelp32.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payload/uninstaller/paths.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

bool EndsWithExe(const char* name) {
  std::string text = name;
  return text.size() > 4 && SameName(text.substr(text.size() - 4), ".exe");
}

// The full path of the process's program file, or "" when it cannot be asked.
std::string ImageOf(DWORD pid) {
  nx::KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::string();
  wchar_t image[MAX_PATH * 4] = {};
  DWORD size = sizeof image / sizeof image[0];
  BOOL ok = QueryFullProcessImageNameW(process.get(), 0, image, &size);
  return ok ? nx::Narrow(std::wstring_view(image, size)) : std::string();
}

bool IsInstalledProgram(const Install& install, const std::string& image) {
  if (image.empty()) return false;
  for (const InstalledEntry& entry : kInstalledEntries) {
    if (!entry.folder && EndsWithExe(entry.name) && SamePath(install.PathOf(entry), image))
      return true;
  }
  return false;
}

// Ends the installation's programs running now, except the process with id `spared` (0:
// none); returns their handles, to wait on.
std::vector<nx::KernelHandle> EndRunningPrograms(const Install& install, DWORD spared) {
  std::vector<nx::KernelHandle> ended;
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return ended;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self || entry.th32ProcessID == spared || entry.th32ProcessID == 0)
      continue;
    if (!IsInstalledProgram(install, ImageOf(entry.th32ProcessID))) continue;
    nx::KernelHandle process(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
    if (!process) continue;
    // Ended outright: the suite's programs keep no state that a graceful close would save.
    if (TerminateProcess(process.get(), 1)) ended.push_back(std::move(process));
  }
  return ended;
}

}  // namespace

int EndInstalledPrograms(const Install& install, DWORD wait_ms, HANDLE spared) {
  const DWORD start = GetTickCount();
  const DWORD spared_id = spared ? GetProcessId(spared) : 0;
  int count = 0;
  // A second look catches a program that one of the ended ones started meanwhile.
  for (int round = 0; round < 3; ++round) {
    std::vector<nx::KernelHandle> ended = EndRunningPrograms(install, spared_id);
    if (ended.empty()) break;
    count += static_cast<int>(ended.size());
    for (const nx::KernelHandle& process : ended) {
      DWORD spent = GetTickCount() - start;
      WaitForSingleObject(process.get(), spent < wait_ms ? wait_ms - spent : 0);
    }
  }
  return count;
}

}  // namespace varnel
