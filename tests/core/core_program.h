// The core tests' program, attached and initialised inside the test process (harness:
// tests/support/in_process_program.h): its constant segment and declared functions, on a stub
// window system.
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "tests/support/stub_windows.h"

namespace nxtest {

// The constant segment of the in-process program (32 bytes): the text bytes
// "0123456789ABCDEF", then a one-dimensional array of two int32 elements {7, 9}.
struct TestConstants {
  unsigned char text[16];
  std::int32_t array[4];
};
// The segment ends exactly where a page without any access begins, so code that reads past
// its end faults instead of quietly copying whatever happens to lie behind it.
const TestConstants& ConstantSegment();
inline const unsigned char* ConstantText() {
  return ConstantSegment().text;
}

// Declared functions of the in-process program.
enum TestDeclared : std::int32_t {
  kDeclIsWindowVisible = 0,  // no DLL name: found in the third standard library
  kDeclShellExecute = 1,     // no DLL name: found in the last standard library
  kDeclProbeOrdinal = 2,     // "nx_probe.dll", "#12"
  kDeclProbeAdd = 3,         // "nx_probe.dll", "ProbeAdd"
  kDeclGetTickCount = 4,     // "kernel32.dll", "GetTickCount"
  kDeclGetLastError = 5,     // "kernel32.dll", "GetLastError"
};

StubWindowSystem& TestWindows();

}  // namespace nxtest
