// The window tests' program: the test windows' template with the test library, attached
// in-process, and the procedures the template binds, each recording its call.
#include <windows.h>

#include "runtime/window/window_manager.h"
#include "tests/support/window_program.h"
#include "tests/window/creation/test_procedures.h"
#include "tests/window/creation/test_units.h"
#include "tests/window/creation/test_windows.h"

namespace nxtest {

// The answer OnMayClose gives. It starts at 1 and sits outside the anonymous namespace, so it has
// external linkage.
nx::Word g_may_close_answer = 1;

namespace {

const nx::LibraryRecord* const kLibraries[] = {&kTestLibrary};

// Attaches the test template and library while this file is statically initialised, so the runtime
// is set up before the test bodies run.
const bool kAttached =
    RunInProcess({WindowProgramHeader(nx_test_window_segment, nx_test_window_length, 1, kLibraries),
                  &nx::WindowManager::Get()});

}  // namespace
}  // namespace nxtest

using nx::ProcResult;
using nx::Word;

// Each procedure records its own name and any arguments it receives, so tests can check which
// events ran and in what order.
ProcResult NX_STDCALL OnCreated() {
  nxtest::RecordEvent("OnCreated");
  return {0, 0};
}
ProcResult NX_STDCALL OnMoved() {
  nxtest::RecordEvent("OnMoved");
  return {0, 0};
}
ProcResult NX_STDCALL OnResized() {
  nxtest::RecordEvent("OnResized");
  return {0, 0};
}
ProcResult NX_STDCALL OnReleased(Word x, Word y, Word keys) {
  nxtest::RecordEvent("OnReleased", {x, y, keys});
  return {0, 0};  // no value: the button-up goes on
}
ProcResult NX_STDCALL OnBoxEvent(Word why) {
  nxtest::RecordEvent("OnBoxEvent", {why});
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingCreated() {
  nxtest::RecordEvent("OnClosingCreated");
  // Destroys the window while its created event is still running, so the load has no window left
  // to raise moved and resized for.
  DestroyWindow(nxtest::HandleOf(nxtest::kClosingWindow, 0));
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingMoved() {
  nxtest::RecordEvent("OnClosingMoved");
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingResized() {
  nxtest::RecordEvent("OnClosingResized");
  return {0, 0};
}
ProcResult NX_STDCALL OnCloseRequested() {
  nxtest::RecordEvent("OnCloseRequested");
  return {0, 0};  // no value: no say in the matter
}
ProcResult NX_STDCALL OnMayClose() {
  nxtest::RecordEvent("OnMayClose");
  // Unlike the {0, 0} results marked as giving no value, this hands back g_may_close_answer as the
  // procedure's answer.
  return {nxtest::g_may_close_answer, 1};
}
ProcResult NX_STDCALL OnLifeShown() {
  nxtest::RecordEvent("OnLifeShown");
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeActivated() {
  nxtest::RecordEvent("OnLifeActivated");
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeResized() {
  nxtest::RecordEvent("OnLifeResized");
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeBoxEvent(Word why) {
  nxtest::RecordEvent("OnLifeBoxEvent", {why});
  return {0, 0};
}
