#include "tests/core/in_process_runtime.h"

#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"

namespace nxtest {

alignas(8) const TestConstants kTestConstantSegment = {
    {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'}, {1, 2, 7, 9}};

namespace {

const char* const kDlls[] = {
    "", "", "nx_probe.dll", "nx_probe.dll", "kernel32.dll", "kernel32.dll"};
const char* const kNames[] = {"IsWindowVisible", "ShellExecuteA", "#12",
                              "ProbeAdd",        "GetTickCount",  "GetLastError"};

const nx::ProgramHeader kHeader = {
    3,       0, 5000,  0,      &kTestConstantSegment, sizeof(TestConstants), nullptr, 0, 0,
    nullptr, 6, kDlls, kNames, 0,
};

class RuntimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    nx::Application::Get().Attach(kHeader, &TestWindows());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

}  // namespace

StubWindowSystem& TestWindows() {
  static StubWindowSystem windows;
  return windows;
}

}  // namespace nxtest
