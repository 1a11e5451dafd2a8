// The setup program: its header, start and exit procedures, and its entry point.
#include <windows.h>

#include <cfloat>

#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/run_arguments.h"
#include "installer/top_windows.h"
#include "resources/installer_template.h"
#include "runtime/core/application.h"
#include "runtime/core/safe_dll_search.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"

extern "C" const char nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");

namespace installer {

char* g_installation_folder = nullptr;
void* g_window_list = nullptr;

namespace {

constexpr std::uint32_t kStartupWindow = 0x52010001;

// Releases the global variables.
void NX_STDCALL ExitProcedure() {
  Assign(&g_installation_folder, nullptr);
  FreeList(g_window_list);
  g_window_list = nullptr;
}

// The program's own start-up subroutine: nothing to do.
std::int32_t StartupSubroutine() {
  return 0;
}

std::int32_t NX_STDCALL StartProcedure() {
  Gate().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  _fpreset();
  // A heap copy of the empty array {1, 0}.
  g_window_list = Gate().MemAlloc(sizeof kEmptyArray);
  static_cast<std::int32_t*>(g_window_list)[0] = 1;
  static_cast<std::int32_t*>(g_window_list)[1] = 0;
  Gate().CallHelper(nx::kHelperRegisterExit, reinterpret_cast<nx::Word>(&ExitProcedure), 0, 0, 0, 0,
                    0);
  StartupSubroutine();
  // Switches that ask only for the usage, or are not understood, end the program here.
  ReadCommandLine();
  Gate().LoadStartupWindow(kStartupWindow);
  Gate().RunMessageLoop();
  return 0;
}

nx::ProgramHeader MakeHeader() {
  nx::ProgramHeader header = {};
  header.run_mode = 3;
  header.reserved = 0;
  header.id_seed = 111968;
  header.code_base = reinterpret_cast<nx::Word>(nx_event_entries);
  header.event_entry_count = nx_event_entry_count;
  header.constants = ConstantsBegin();
  header.constants_length = ConstantsLength();
  header.templates = nx::InstallerTemplateSegment().data();
  header.templates_length = static_cast<std::uint32_t>(nx::InstallerTemplateSegment().size());
  header.library_count = nx::kLibraryCount;
  header.libraries = nx::kLibraryTable;
  header.declared_count = kDeclaredCount;
  header.declared_dlls = kDeclaredDlls;
  header.declared_names = kDeclaredNames;
  return header;
}

}  // namespace
}  // namespace installer

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  nx::RestrictDllSearchToSystemFolder();
  static const nx::ProgramHeader header = installer::MakeHeader();
  return nx::Application::Get().Run(header, &installer::StartProcedure, &nx::WindowManager::Get());
}
