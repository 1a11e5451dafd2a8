/*
 * Wraps a started Windows process in a move-only owner of its PROCESS_INFORMATION. Start fills it
 * through CreateProcessA; Wait, ExitCode and Kill act on the process handle, and the destructor
 * ends a still-running process before closing both handles. A zeroed info_ means no process, which
 * is why each member checks hProcess first. RunToEnd, WithProcessStart and WaitUntil are free
 * helpers for waits that tests share.
 */
#include "tests/support/child_process.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/support/test_paths.h"

namespace nxtest {

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : info_(other.info_) {
  // Zeroing the source keeps its destructor from killing or closing what this object now owns.
  other.info_ = {};
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // Running the destructor first ends and releases whatever this object held before it takes
    // over.
    this->~ChildProcess();
    info_ = other.info_;
    other.info_ = {};
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (info_.hProcess) {
    // A process still running is terminated with 0xDEAD and waited for up to 5 s before its handle
    // is closed.
    if (ExitCode() == STILL_ACTIVE) Kill();
    CloseHandle(info_.hProcess);
  }
  if (info_.hThread) CloseHandle(info_.hThread);
}

ChildProcess ChildProcess::Start(const std::string& exe, const std::string& arguments,
                                 const std::string& folder) {
  // A bare name such as "helper.exe" becomes TestBinFolder() + "\helper.exe"; anything with a
  // backslash or colon is used as given.
  std::string path = exe.find('\\') == std::string::npos && exe.find(':') == std::string::npos
                         ? TestBinFolder() + "\\" + exe
                         : exe;
  std::string command = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
  // CreateProcessA may write into the command line, so it gets a writable, zero-terminated copy;
  // the quotes keep spaces in the path together.
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  ChildProcess child;
  if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &child.info_)) {
    // On failure info_ is zeroed so Started() reports false.
    child.info_ = {};
  }
  return child;
}

bool ChildProcess::Wait(DWORD milliseconds) {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void ChildProcess::Kill() {
  if (info_.hProcess) {
    TerminateProcess(info_.hProcess, 0xDEAD);
    WaitForSingleObject(info_.hProcess, 5000);
  }
}

DWORD RunToEnd(const std::string& exe, const std::string& arguments, DWORD timeout_ms) {
  ChildProcess child = ChildProcess::Start(exe, arguments);
  // A failed start and a timeout both give 0xDEADBEEF; after a timeout the child's destructor
  // kills it.
  if (!child.Started()) return 0xDEADBEEF;
  if (!child.Wait(timeout_ms)) return 0xDEADBEEF;
  return child.ExitCode();
}

DWORD WithProcessStart(DWORD timeout_ms) {
  char value[32] = {};
  DWORD length = GetEnvironmentVariableA("NX_PROCESS_START_MS", value, sizeof value);
  // A missing variable, or one too long for the 32-byte buffer, adds nothing; a value of 45000
  // turns 10000 into 55000.
  if (length == 0 || length >= sizeof value) return timeout_ms;
  return timeout_ms + std::strtoul(value, nullptr, 10);
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time right across GetTickCount's wraparound.
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(50);
  }
  return true;
}

}  // namespace nxtest
