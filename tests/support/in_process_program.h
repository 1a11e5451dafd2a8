// The runtime attached inside the test process to a program the test describes, the way the
// program's WinMain attaches it before its start procedure: one place for every in-process
// test program's set-up.
#pragma once

#include <functional>

#include "runtime/core/program_header.h"
#include "runtime/core/window_system.h"

namespace nxtest {

// What a test program is: its header (kept alive here, since the runtime holds on to it), the
// window system it runs on (null: none), and what must happen around attaching.
struct InProcessProgram {
  nx::ProgramHeader header = {};
  nx::WindowSystem* windows = nullptr;
  std::function<void()> before_attach;     // e.g. registering common-control classes
  std::function<void()> after_initialise;  // e.g. loading a window every test uses
};

// A header as the generated programs write it: run mode 3 and the given id seed, nothing else.
nx::ProgramHeader FinishedProgramHeader(std::uint32_t id_seed = 111968);

// Attaches and initialises the runtime for `program` before the first test of the test
// program runs (a GoogleTest environment). Call once, at namespace scope:
//   const bool kAttached = nxtest::RunInProcess({header, &nx::WindowManager::Get()});
bool RunInProcess(InProcessProgram program);

// Attaches `header` with `windows` and runs the runtime's initialisation now, for tests that
// swap in a program of their own and put the test program's back afterwards.
void AttachAndInitialise(const nx::ProgramHeader& header, nx::WindowSystem* windows);

}  // namespace nxtest
