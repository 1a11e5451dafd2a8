#include "payload/uninstaller/handover.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "payload/uninstaller/paths.h"
#include "runtime/core/handles.h"

namespace varnel {
namespace {

constexpr char kSwitch[] = "/uninstall-after";

// The text after the program's own name on a command line.
const char* SkipProgramName(const char* line) {
  const char* p = line;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

bool StartTemporaryCopy(const Install& install, std::string* reason) {
  char temp_folder[MAX_PATH + 1] = {};
  char copy[MAX_PATH + 1] = {};
  if (!GetTempPathA(sizeof temp_folder, temp_folder) ||
      !GetTempFileNameA(temp_folder, "xzc", 0, copy)) {
    *reason = ErrorText(GetLastError());
    return false;
  }
  if (!CopyFileA(OwnImagePath().c_str(), copy, FALSE)) {
    *reason = ErrorText(GetLastError());
    DeleteFileA(copy);
    return false;
  }
  // An inheritable handle of this process for the copy to wait on: the copy inherits its own
  // and closes that; this one is closed here.
  nx::KernelHandle self;
  DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), self.Receive(),
                  SYNCHRONIZE, TRUE, 0);
  std::string command = std::string("\"") + copy + "\" " + kSwitch + " " +
                        std::to_string(reinterpret_cast<std::uintptr_t>(self.get())) + " " +
                        install.Folder();
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  // The copy works in the temporary folder: a current folder inside the installation would
  // keep that folder from being removed.
  BOOL ok = self && CreateProcessA(copy, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   temp_folder, &startup, &started);
  DWORD error = GetLastError();
  // The copy runs on its own: its process and thread handles are only closed.
  nx::KernelHandle copy_process(started.hProcess), copy_thread(started.hThread);
  self.Close();
  if (!ok) {
    *reason = ErrorText(error);
    DeleteFileA(copy);
    return false;
  }
  return true;
}

bool ReadHandover(const char* command_line, Handover* handover) {
  const char* p = SkipProgramName(command_line ? command_line : "");
  const std::size_t n = sizeof kSwitch - 1;
  if (std::string(p).compare(0, n, kSwitch) != 0 || p[n] != ' ') return false;
  p += n + 1;
  char* end = nullptr;
  unsigned long long value = std::strtoull(p, &end, 10);
  if (end == p || *end != ' ' || end[1] == 0) return false;
  handover->original = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
  handover->folder = end + 1;
  return true;
}

void WaitForOriginal(Handover* handover, DWORD wait_ms) {
  if (!handover->original) return;
  // The handle came inherited from the original: this process owns it now.
  nx::KernelHandle original(std::exchange(handover->original, nullptr));
  WaitForSingleObject(original.get(), wait_ms);
}

void DeleteOwnFileAtRestart() {
  // Needs an administrator, which the uninstaller's manifest asks for; should it fail, a small
  // file stays in the temporary folder, which Windows' disk clean-up removes.
  MoveFileExA(OwnImagePath().c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace varnel
