// A program on the runtime with the test windows. The test names a scenario on the command line:
//   show <marker>      load the main test window, write the marker, run until it is closed
//                      or the marker is removed
//   unloaded <marker>  read an own property of a unit whose window is not loaded
//   bad-template       start with a template segment cut short
#include <windows.h>

#include <cstdio>
#include <string>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/window/window_manager.h"
#include "tests/support/probe_arguments.h"
#include "tests/window/creation/test_procedures.h"
#include "tests/window/creation/test_units.h"

// The test templates' procedures: this program only shows the windows.
using nx::ProcResult;
using nx::Word;
ProcResult NX_STDCALL OnCreated() {
  return {0, 0};
}
ProcResult NX_STDCALL OnMoved() {
  return {0, 0};
}
ProcResult NX_STDCALL OnResized() {
  return {0, 0};
}
ProcResult NX_STDCALL OnReleased(Word, Word, Word) {
  return {0, 0};
}
ProcResult NX_STDCALL OnBoxEvent(Word) {
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingCreated() {
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingMoved() {
  return {0, 0};
}
ProcResult NX_STDCALL OnClosingResized() {
  return {0, 0};
}
ProcResult NX_STDCALL OnCloseRequested() {
  return {0, 0};
}
ProcResult NX_STDCALL OnMayClose() {
  return {1, 1};
}
// The lifecycle windows are not loaded by the probe.
ProcResult NX_STDCALL OnLifeShown() {
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeActivated() {
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeResized() {
  return {0, 0};
}
ProcResult NX_STDCALL OnLifeBoxEvent(Word) {
  return {0, 0};
}

namespace {

std::string g_scenario;
std::string g_marker;
const nx::LibraryRecord* const kLibraries[] = {&nxtest::kTestLibrary};
nx::ProgramHeader g_header;

// Ends the program once the marker is gone: the test removes it when it has seen the window.
DWORD WINAPI EndWhenMarkerIsGone(void*) {
  while (GetFileAttributesA(g_marker.c_str()) != INVALID_FILE_ATTRIBUTES) Sleep(100);
  nx::Gates().EndProgram(0);
  return 0;
}

std::int32_t NX_STDCALL StartProcedure() {
  const nx::GateTable& g = nx::Gates();
  g.CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  if (g_scenario == "show") {
    g.LoadStartupWindow(0x52010001);
    if (FILE* f = std::fopen(g_marker.c_str(), "wb")) std::fclose(f);
    if (HANDLE watcher = CreateThread(nullptr, 0, &EndWhenMarkerIsGone, nullptr, 0, nullptr)) {
      CloseHandle(watcher);
    }
    g.RunMessageLoop();
    // The loop ended because the last window closed; the shutdown follows with code 0.
  } else if (g_scenario == "unloaded") {
    g.ReadProperty(0x52010003, 0x16000030, 8, -1);
  }
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  nxtest::ProbeArguments args = nxtest::SplitProbeArguments(command_line);
  g_scenario = args.scenario;
  g_marker = args.marker;
  std::uint32_t length =
      g_scenario == "bad-template" ? nx_test_window_length / 2 : nx_test_window_length;
  g_header = {3,
              0,
              111968,
              reinterpret_cast<Word>(nx_event_entries),
              nullptr,
              0,
              nx_test_window_segment,
              length,
              1,
              kLibraries,
              0,
              nullptr,
              nullptr,
              nx_event_entry_count};
  return nx::Application::Get().Run(g_header, &StartProcedure, &nx::WindowManager::Get());
}
