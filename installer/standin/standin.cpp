// A small program on the runtime that stands in for the installer until its unit types exist:
// it starts the runtime, shows the installer's window frame from a window template and runs
// the message loop until the window is closed (Esc), then shuts down.
#include <windows.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_type.h"

extern "C" const unsigned char nx_standin_window_segment[];
extern "C" const std::uint32_t nx_standin_window_length;
extern "C" const char nx_event_entries[] asm("nx_event_entries");

namespace {

const nx::TypeDescriptor kTypes[] = {nx::kWindowType};
const nx::LibraryRecord kLibrary = {
    nx::kLibraryMagic, "5354414E44494E000000000000000001", 1, 0, "窗口支持", 1, kTypes, 0, nullptr, nullptr,
};
const nx::LibraryRecord* const kLibraries[] = {&kLibrary};

std::int32_t NX_STDCALL StartProcedure() {
  const nx::GateTable& g = nx::Gates();
  g.CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  g.LoadStartupWindow(0x52010001);
  g.RunMessageLoop();
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  static const nx::ProgramHeader header = {
      3, 0, 111968, reinterpret_cast<nx::Word>(nx_event_entries), nullptr, 0, nx_standin_window_segment,
      nx_standin_window_length, 1, kLibraries, 0, nullptr, nullptr,
  };
  return nx::Application::Get().Run(header, &StartProcedure, &nx::WindowManager::Get());
}
