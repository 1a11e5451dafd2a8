// The restyling tests' program: their windows with the program's own library table, attached
// in-process once the common-control classes the restyling takes are registered, and the
// procedure the windows' buttons bind, which records its call.
#include <windows.h>

#include <commctrl.h>

#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/event_recorder.h"
#include "tests/support/window_program.h"

extern "C" {
nx::ProcResult NX_STDCALL OnLookButtonClicked() asm("nx_OnLookButtonClicked");
extern const unsigned char nx_restyle_windows_segment[];
extern const std::uint32_t nx_restyle_windows_length;
}

namespace nxtest {
namespace {

void RegisterCommonControls() {
  INITCOMMONCONTROLSEX classes = {sizeof classes,
                                  ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
  InitCommonControlsEx(&classes);
}

const bool kAttached =
    RunInProcess({WindowProgramHeader(nx_restyle_windows_segment, nx_restyle_windows_length,
                                      nx::kLibraryCount, nx::kLibraryTable),
                  &nx::WindowManager::Get(), RegisterCommonControls});

}  // namespace
}  // namespace nxtest

nx::ProcResult NX_STDCALL OnLookButtonClicked() {
  nxtest::RecordEvent("OnLookButtonClicked");
  return {0, 0};
}
