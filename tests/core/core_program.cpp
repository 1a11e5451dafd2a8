/*
 * Sets up the shared test program: a header declaring six imported names, and a small constant
 * segment placed read-only just before an unreadable guard page. The segment is built once, on the
 * first call of ConstantSegment, which Header makes while this file's statics initialise, so the
 * program is attached in process before any test runs. TestWindows gives the one stub window
 * system that all tests share.
 */
#include "tests/core/core_program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/in_process_program.h"

namespace nxtest {

namespace {

// Paired by index with kNames; six entries each, matching declared_count.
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
  // The segment ends exactly at the page end, so reading one byte past it faults.
  auto* segment = reinterpret_cast<TestConstants*>(pages + page - sizeof(TestConstants));
  std::memcpy(segment, &kSegmentBytes, sizeof kSegmentBytes);
  DWORD previous = 0;
  // Runs after the copy: the guard page becomes unreadable and the segment's page read-only.
  if (!VirtualProtect(pages + page, page, PAGE_NOACCESS, &previous) ||
      !VirtualProtect(pages, page, PAGE_READONLY, &previous)) {
    return nullptr;
  }
  return segment;
}

nx::ProgramHeader Header() {
  nx::ProgramHeader header = nxtest::FinishedProgramHeader(5000);
  header.constants = &ConstantSegment();
  header.constants_length = sizeof(TestConstants);
  header.declared_count = 6;
  header.declared_dlls = kDlls;
  header.declared_names = kNames;
  return header;
}

const bool kAttached = RunInProcess({Header(), &TestWindows()});

}  // namespace

const TestConstants& ConstantSegment() {
  static const TestConstants* const segment = PlaceBeforeGuardPage();
  if (segment == nullptr) std::abort();  // no test of the segment could mean anything
  return *segment;
}

StubWindowSystem& TestWindows() {
  static StubWindowSystem windows;
  return windows;
}

}  // namespace nxtest
