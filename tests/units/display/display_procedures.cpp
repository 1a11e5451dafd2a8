// The display tests' program: the display test windows with the program's own library table,
// attached in-process, and the procedures the windows bind, each recording its call.
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/window_program.h"
#include "tests/units/display/display_windows.h"

extern "C" const unsigned char nx_display_window_segment[];
extern "C" const std::uint32_t nx_display_window_length;

extern "C" {
nx::ProcResult NX_STDCALL OnTick() asm("nx_OnTick");
nx::ProcResult NX_STDCALL OnLabelEvent(nx::Word a, nx::Word b) asm("nx_OnLabelEvent");
}

namespace nxtest {
namespace {

const bool kAttached =
    RunInProcess({WindowProgramHeader(nx_display_window_segment, nx_display_window_length,
                                      nx::kLibraryCount, nx::kLibraryTable, 4242),
                  &nx::WindowManager::Get()});

}  // namespace
}  // namespace nxtest

nx::ProcResult NX_STDCALL OnTick() {
  nxtest::RecordEvent("OnTick");
  return {0, 0};
}

// The label's event 0 hands over two integers; their sum comes back.
nx::ProcResult NX_STDCALL OnLabelEvent(nx::Word a, nx::Word b) {
  nxtest::RecordEvent("OnLabelEvent", {a, b});
  return {static_cast<std::uint32_t>(a + b), 1};
}
