// The command library tests' program, attached and initialised inside the test process with the
// program's library table (so the libraries receive their service entry exactly as in the
// program) on a stub window system whose loaded windows stand in for the program's windows;
// and the commands called as the program calls them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "runtime/core/types.h"
#include "tests/support/stub_windows.h"

namespace nxtest {

StubWindowSystem& LibsWindows();

// The handle of loaded window `window_id`, loading it (hidden) when it is not loaded yet.
HWND LoadStubWindow(std::uint32_t window_id);

// Calls a command the way the program does: through the core or the library-command gate.
nx::ArgSlot CallCore(nx::CommandFn command, std::initializer_list<nx::ArgSlot> args);
nx::ArgSlot CallLibrary(std::int32_t position, nx::CommandFn command,
                        std::initializer_list<nx::ArgSlot> args);

// A byte-array value built by the test, in the {1, count, bytes} layout.
class ByteArray {
 public:
  explicit ByteArray(const std::string& bytes);
  nx::ArgSlot Slot() const { return nx::ArgSlot::Bytes(block_.data()); }

 private:
  std::string block_;
};

// The text of a text result, which the test then releases as the program would.
std::string TakeText(const nx::ArgSlot& result);

}  // namespace nxtest
