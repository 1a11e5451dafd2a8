/*
 * Hosts the runtime in-process for the window creation tests. A gtest global environment attaches
 * the application to the window manager, using a program header built from the generated entry
 * table and the test window segment, and then calls the initialize helper once before any test.
 * Every bound procedure below appends its name and arguments to the shared Calls() log, and the
 * lifecycle procedures also run whatever hook a test stored in g_life_action or g_life_box_action.
 * Tests drive the runtime with PumpUntil or PumpFor and call ResetWindows between cases.
 */
#include "tests/window/creation/window_test_runtime.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "tests/window/creation/test_procedures.h"
#include "tests/window/creation/test_units.h"

namespace nxtest {

nx::Word g_may_close_answer = 1;
std::function<void()> g_life_action;
std::function<void(std::uint32_t unit, nx::Word why)> g_life_box_action;

namespace {

const nx::LibraryRecord* const kLibraries[] = {&kTestLibrary};

nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          111968,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_test_window_segment,
          nx_test_window_length,
          1,
          kLibraries,
          0,
          nullptr,
          nullptr,
          nx_event_entry_count};
}
// A namespace-scope constant, so the header outlives SetUp and lasts for the whole process.
const nx::ProgramHeader kHeader = MakeHeader();

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The application is attached to the window manager first; only then is the initialize helper
    // called, with all-zero arguments.
    nx::Application::Get().Attach(kHeader, &nx::WindowManager::Get());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};
// Registering from a namespace-scope initializer lets gtest own and run the environment without
// code in main; the returned pointer is not used.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

void Record(const char* name, std::vector<nx::Word> args) {
  Calls().push_back({name, std::move(args)});
}

}  // namespace

// A function-local static, so the log exists before the first record, whatever order other files
// are initialized in.
std::vector<ProcedureCall>& Calls() {
  static std::vector<ProcedureCall> calls;
  return calls;
}

int CallCount(const char* name) {
  int n = 0;
  // Names are compared by content with strcmp, not by pointer.
  for (const auto& c : Calls()) n += std::strcmp(c.name, name) == 0;
  return n;
}

HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id) {
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap; `done` is
    // tested first, so a condition that already holds returns true even with a zero timeout.
    if (GetTickCount() - start > timeout_ms) return false;
    nx::ProcessPendingMessages();
    Sleep(5);
  }
  return true;
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    nx::ProcessPendingMessages();
    Sleep(5);
  }
}

void ResetWindows() {
  g_life_action = nullptr;
  g_life_box_action = nullptr;
  // The hooks are cleared before the windows go, so procedures run during destruction do not call
  // a finished test's hooks.
  nx::WindowManager::Get().DestroyAllWindows();
  // Messages raised by the destruction are pumped before the log is cleared, so their records do
  // not reach the next test.
  PumpFor(50);
  Calls().clear();
}

}  // namespace nxtest

// The procedures the test templates bind.
using nx::ProcResult;
using nx::Word;

ProcResult NX_STDCALL OnCreated() {
  nxtest::Record("OnCreated", {});
  return {0, 0};
}
ProcResult NX_STDCALL OnMoved() {
  nxtest::Record("OnMoved", {});
  return {0, 0};
}
ProcResult NX_STDCALL OnResized() {
  nxtest::Record("OnResized", {});
  return {0, 0};
}
ProcResult NX_STDCALL OnReleased(Word x, Word y, Word keys) {
  nxtest::Record("OnReleased", {x, y, keys});
  return {0, 0};  // no value: the button-up goes on
}
ProcResult NX_STDCALL OnBoxEvent(Word why) {
  nxtest::Record("OnBoxEvent", {why});
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingCreated() {
  nxtest::Record("OnClosingCreated", {});
  // Destroys the closing window while its own creation procedure is still running; unit 0 makes
  // HandleOf return the window's handle.
  DestroyWindow(nxtest::HandleOf(nxtest::kClosingWindow, 0));
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingMoved() {
  nxtest::Record("OnClosingMoved", {});
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingResized() {
  nxtest::Record("OnClosingResized", {});
  return {0, 0};
}
ProcResult NX_STDCALL OnCloseRequested() {
  nxtest::Record("OnCloseRequested", {});
  return {0, 0};  // no value: no say in the matter
}
ProcResult NX_STDCALL OnMayClose() {
  nxtest::Record("OnMayClose", {});
  // Unlike the other procedures, this one returns a value (has-value 1), and that value is the
  // test's chosen answer.
  return {nxtest::g_may_close_answer, 1};
}

namespace {

ProcResult RunLifeAction(const char* name) {
  nxtest::Record(name, {});
  // The record comes before the hook, so a hook that reads Calls() already sees this call.
  if (nxtest::g_life_action) nxtest::g_life_action();
  return {0, 0};
}

}  // namespace

ProcResult NX_STDCALL OnLifeShown() {
  return RunLifeAction("OnLifeShown");
}
ProcResult NX_STDCALL OnLifeActivated() {
  return RunLifeAction("OnLifeActivated");
}
ProcResult NX_STDCALL OnLifeResized() {
  return RunLifeAction("OnLifeResized");
}
ProcResult NX_STDCALL OnLifeBoxEvent(Word why) {
  nxtest::Record("OnLifeBoxEvent", {why});
  // The unit whose event this is: the runtime's current event source.
  std::uint32_t source[2] = {};
  // The service fills the two-element buffer, and the unit id is taken from its second element.
  nx::RuntimeService(nx::kSvcEventSource, reinterpret_cast<Word>(source), 0);
  if (nxtest::g_life_box_action) nxtest::g_life_box_action(source[1], why);
  return {0, 0};
}
