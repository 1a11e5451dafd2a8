// The control tests' program: the control test windows with the program's own library table,
// attached in-process, and the procedures the windows bind, each recording its call.
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/window_program.h"
#include "tests/units/controls/controls_windows.h"

// The template segment and its length are defined outside this file and found by their C names.
extern "C" const unsigned char nx_controls_window_segment[];
extern "C" const std::uint32_t nx_controls_window_length;

extern "C" {
// The asm labels give each procedure a fixed nx_-prefixed symbol name, independent of C++ name
// mangling.
nx::ProcResult NX_STDCALL OnButtonClicked() asm("nx_OnButtonClicked");
nx::ProcResult NX_STDCALL OnDefaultClicked() asm("nx_OnDefaultClicked");
nx::ProcResult NX_STDCALL OnCheckClicked() asm("nx_OnCheckClicked");
nx::ProcResult NX_STDCALL OnEditChanged() asm("nx_OnEditChanged");
nx::ProcResult NX_STDCALL OnNumberChanged() asm("nx_OnNumberChanged");
nx::ProcResult NX_STDCALL OnAutoSpinChanged() asm("nx_OnAutoSpinChanged");
nx::ProcResult NX_STDCALL OnManualSpin(nx::Word direction) asm("nx_OnManualSpin");
nx::ProcResult NX_STDCALL OnMultiChanged() asm("nx_OnMultiChanged");
nx::ProcResult NX_STDCALL OnPlainClicked() asm("nx_OnPlainClicked");
}

namespace nxtest {
namespace {

// This namespace-scope initializer attaches the program during static initialization. The bool's
// value is never read.
const bool kAttached =
    RunInProcess({WindowProgramHeader(nx_controls_window_segment, nx_controls_window_length,
                                      nx::kLibraryCount, nx::kLibraryTable, 5151),
                  &nx::WindowManager::Get()});

}  // namespace

// Loads the window, brings it to the front, flushes painting, then forgets events so tests count
// only their own. Returns false if loading fails or the window is not foreground before the wait
// ends.
bool ShowMainWindow() {
  if (!LoadWindow(kMainWindow)) return false;
  HWND window = HandleOf(kMainWindow, 0);
  SetForegroundWindow(window);
  bool front = PumpUntil([&] { return GetForegroundWindow() == window; });
  FlushPainting();
  ForgetEvents();
  return front;
}

}  // namespace nxtest

nx::ProcResult NX_STDCALL OnButtonClicked() {
  nxtest::RecordEvent("OnButtonClicked");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnDefaultClicked() {
  nxtest::RecordEvent("OnDefaultClicked");
  return {0, 0};
}
// Reads property 18 of kCheck through the gate and records it as the event's single argument.
nx::ProcResult NX_STDCALL OnCheckClicked() {
  // As the installer does: the procedure reads the state the click left.
  nxtest::RecordEvent("OnCheckClicked",
                      {static_cast<nx::Word>(nxtest::ReadInt(nxtest::kCheck, 18))});
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnEditChanged() {
  nxtest::RecordEvent("OnEditChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnNumberChanged() {
  nxtest::RecordEvent("OnNumberChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnAutoSpinChanged() {
  nxtest::RecordEvent("OnAutoSpinChanged");
  return {0, 0};
}
// The direction is recorded unchanged as the event's only argument.
nx::ProcResult NX_STDCALL OnManualSpin(nx::Word direction) {
  nxtest::RecordEvent("OnManualSpin", {direction});
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnMultiChanged() {
  nxtest::RecordEvent("OnMultiChanged");
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnPlainClicked() {
  nxtest::RecordEvent("OnPlainClicked");
  return {0, 0};
}
