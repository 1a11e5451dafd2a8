// Starting programs from tests and collecting their exit codes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace nxtest {

// A started process; the handles are closed when it goes out of scope (the process is ended
// first if it still runs, so a failed test leaves nothing behind).
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  // Starts `exe` (looked up next to the test program when relative) with `arguments`.
  static ChildProcess Start(const std::string& exe, const std::string& arguments = "",
                            const std::string& folder = "");

  bool Started() const { return info_.hProcess != nullptr; }
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  // Waits for the end; returns false on timeout.
  bool Wait(DWORD milliseconds);
  // The exit code, or STILL_ACTIVE.
  DWORD ExitCode() const;
  void Kill();

 private:
  PROCESS_INFORMATION info_ = {};
};

// Starts, waits (default 60 s) and returns the exit code; 0xDEADBEEF when it did not end.
DWORD RunToEnd(const std::string& exe, const std::string& arguments = "", DWORD timeout_ms = 60000);

// `timeout_ms` plus what starting a program costs where the tests run, for waits that include
// a process start: nothing more under wine64; the emulated 32-bit Wine needs most of a minute
// per start, which its runner states in milliseconds in NX_PROCESS_START_MS.
DWORD WithProcessStart(DWORD timeout_ms);

// Polls `done` every 50 ms until it holds (true) or `timeout_ms` has passed (false).
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms);

}  // namespace nxtest
