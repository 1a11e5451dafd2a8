/*
 * Sets up the in-process runtime that the core tests share. A global GoogleTest environment
 * attaches a program header and a stub window system to the Application, then runs the initialize
 * helper before any test. The header points at a constant segment placed so that its last byte
 * ends a read-only page followed by a no-access page, so any read past the segment's end faults.
 * ConstantSegment and TestWindows build their objects once, on the first call.
 */
#include "tests/core/in_process_runtime.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"

namespace nxtest {

namespace {

// kDlls and kNames are parallel arrays: entry i pairs a library with a name, and the header gives
// their count as 6.
const char* const kDlls[] = {
    "", "", "nx_probe.dll", "nx_probe.dll", "kernel32.dll", "kernel32.dll"};
const char* const kNames[] = {"IsWindowVisible", "ShellExecuteA", "#12",
                              "ProbeAdd",        "GetTickCount",  "GetLastError"};

const TestConstants kSegmentBytes = {
    {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'}, {1, 2, 7, 9}};

// Two pages: the segment at the very end of the first (read-only, as constants are), then the
// guard page.
const TestConstants* PlaceBeforeGuardPage() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  auto* pages = static_cast<std::uint8_t*>(
      VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (pages == nullptr) return nullptr;
  auto* segment = reinterpret_cast<TestConstants*>(pages + page - sizeof(TestConstants));
  // The bytes are copied while the page is still writable; the page becomes read-only only
  // afterwards.
  std::memcpy(segment, &kSegmentBytes, sizeof kSegmentBytes);
  DWORD previous = 0;
  if (!VirtualProtect(pages + page, page, PAGE_NOACCESS, &previous) ||
      !VirtualProtect(pages, page, PAGE_READONLY, &previous)) {
    return nullptr;
  }
  return segment;
}

const nx::ProgramHeader& Header() {
  static const nx::ProgramHeader header = {
      3,       0, 5000,  0,      &ConstantSegment(), sizeof(TestConstants), nullptr, 0, 0,
      nullptr, 6, kDlls, kNames, 0,
  };
  return header;
}

class RuntimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    nx::Application::Get().Attach(Header(), &TestWindows());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};

// This variable is held only so that the environment is registered during static initialization,
// before the tests run.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

}  // namespace

const TestConstants& ConstantSegment() {
  static const TestConstants* const segment = PlaceBeforeGuardPage();
  // A failed allocation or protection leaves no segment to test, so the whole run stops.
  if (segment == nullptr) std::abort();  // no test of the segment could mean anything
  return *segment;
}

StubWindowSystem& TestWindows() {
  static StubWindowSystem windows;
  return windows;
}

}  // namespace nxtest
