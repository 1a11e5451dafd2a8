#include "payload/uninstaller/handover.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "payload/uninstaller/paths.h"
#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

namespace varnel {
namespace {

constexpr char kSwitch[] = "/uninstall-after";
constexpr char kSilentSwitch[] = "/uninstall-silently";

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

// The text after `word` and one space when `text` begins so, else null.
const char* After(const char* text, const char* word) {
  const std::size_t n = std::strlen(word);
  return std::strncmp(text, word, n) == 0 && text[n] == ' ' ? text + n + 1 : nullptr;
}

// A handle value written in decimal and followed by a space; null when there is none.
const char* ReadHandle(const char* p, HANDLE* handle) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(p, &end, 10);
  if (end == p || *end != ' ') return nullptr;
  *handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
  return end + 1;
}

// Copies this program into the temporary folder and starts the copy with the handover: the
// `mode` switch, a handle of this process with `access`, the pipe `outcome` (already
// inheritable; none when null) and the folder.
bool StartCopy(const Install& install, const char* mode, DWORD access, HANDLE outcome,
               std::string* reason) {
  wchar_t temp_folder[MAX_PATH + 1] = {};
  wchar_t copy[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH + 1, temp_folder) ||
      !GetTempFileNameW(temp_folder, L"xzc", 0, copy)) {
    *reason = ErrorText(GetLastError());
    return false;
  }
  if (!CopyFileW(nx::Wide(OwnImagePath()).c_str(), copy, FALSE)) {
    *reason = ErrorText(GetLastError());
    DeleteFileW(copy);
    return false;
  }
  // An inheritable handle of this process for the copy to wait on: the copy inherits its own
  // and closes that; this one is closed here.
  nx::KernelHandle self;
  DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), self.Receive(),
                  access, TRUE, 0);
  std::string command = "\"" + nx::Narrow(copy) + "\" " + mode + " " +
                        std::to_string(reinterpret_cast<std::uintptr_t>(self.get())) + " ";
  if (outcome) command += std::to_string(reinterpret_cast<std::uintptr_t>(outcome)) + " ";
  command += install.Folder();
  std::wstring line = nx::Wide(command);  // CreateProcessW may write into the line
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  // The copy works in the temporary folder: a current folder inside the installation would
  // keep that folder from being removed.
  BOOL ok = self && CreateProcessW(copy, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   temp_folder, &startup, &started);
  DWORD error = GetLastError();
  // The copy runs on its own: its process and thread handles are only closed.
  nx::KernelHandle copy_process(started.hProcess), copy_thread(started.hThread);
  self.Close();
  if (!ok) {
    *reason = ErrorText(error);
    DeleteFileW(copy);
    return false;
  }
  return true;
}

}  // namespace

bool SilentSwitchGiven(const char* command_line) {
  const char* p = SkipProgramName(command_line ? command_line : "");
  while (*p) {
    // One argument as Windows splits a command line: up to a space or tab outside quotes.
    std::string argument;
    bool quoted = false;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '"') {
        quoted = !quoted;
      } else {
        argument += *p;
      }
    }
    if (argument.size() == 2 && argument[0] == '/' && (argument[1] == 'S' || argument[1] == 's'))
      return true;
    while (*p == ' ' || *p == '\t') ++p;
  }
  return false;
}

bool StartTemporaryCopy(const Install& install, std::string* reason) {
  return StartCopy(install, kSwitch, SYNCHRONIZE, nullptr, reason);
}

bool StartSilentCopy(const Install& install, nx::KernelHandle* outcome, std::string* reason) {
  // Only the write end is inherited, and this process closes its own copy of it once the copy
  // is started: the copy then holds the only one, so its end, however it comes, breaks the pipe
  // and ends the wait.
  nx::KernelHandle read_end, write_end;
  if (!CreatePipe(read_end.Receive(), write_end.Receive(), nullptr, 0) ||
      !SetHandleInformation(write_end.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    *reason = ErrorText(GetLastError());
    return false;
  }
  // The copy must tell this process, which runs from the installation, from the installation's
  // programs it ends: it asks the handle for the process id, which querying allows.
  if (!StartCopy(install, kSilentSwitch, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION,
                 write_end.get(), reason))
    return false;
  *outcome = std::move(read_end);
  return true;
}

namespace {

// What the thread reading the copy's outcome shares with the waiting one.
struct OutcomeRead {
  nx::KernelHandle pipe;
  DWORD code = 0;
  bool complete = false;
};

DWORD WINAPI ReadOutcome(void* parameter) {
  auto* read = static_cast<OutcomeRead*>(parameter);
  auto* bytes = reinterpret_cast<char*>(&read->code);
  DWORD have = 0;
  while (have < sizeof read->code) {
    DWORD got = 0;
    // Fails with ERROR_BROKEN_PIPE once the copy has ended without writing.
    if (!ReadFile(read->pipe.get(), bytes + have, sizeof read->code - have, &got, nullptr) ||
        got == 0)
      return 0;
    have += got;
  }
  read->complete = true;
  return 0;
}

}  // namespace

int WaitForOutcome(nx::KernelHandle outcome, DWORD wait_ms, int failed) {
  // An anonymous pipe cannot be read with a time limit, so a thread of its own reads it and this
  // one waits for that thread as long as it may.
  auto read = std::make_unique<OutcomeRead>();
  read->pipe = std::move(outcome);
  nx::KernelHandle thread(CreateThread(nullptr, 0, ReadOutcome, read.get(), 0, nullptr));
  if (!thread) return failed;
  if (WaitForSingleObject(thread.get(), wait_ms) != WAIT_OBJECT_0) {
    // The thread still reads into `read`: it is left to it, and ends with the process, which
    // ends now with `failed`.
    read.release();
    return failed;
  }
  return read->complete ? static_cast<int>(read->code) : failed;
}

bool ReadHandover(const char* command_line, Handover* handover) {
  const char* p = SkipProgramName(command_line ? command_line : "");
  const char* silent = After(p, kSilentSwitch);
  p = silent ? silent : After(p, kSwitch);
  if (!p || !(p = ReadHandle(p, &handover->original))) return false;
  if (silent && !(p = ReadHandle(p, &handover->outcome))) return false;
  if (*p == 0) return false;
  handover->folder = p;
  return true;
}

void GiveOutcome(Handover* handover, int code) {
  nx::KernelHandle pipe(std::exchange(handover->outcome, nullptr));
  // Written only into the pipe the original handed over (a handle value on a command line
  // written by hand could name any object of this process). Should the original be gone, the
  // write fails and nobody waits for the code.
  if (!pipe || GetFileType(pipe.get()) != FILE_TYPE_PIPE) return;
  const DWORD value = static_cast<DWORD>(code);
  DWORD written = 0;
  WriteFile(pipe.get(), &value, sizeof value, &written, nullptr);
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
  MoveFileExW(nx::Wide(OwnImagePath()).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace varnel
