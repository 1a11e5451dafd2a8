// A program on the runtime that starts with one seeded mutation of the installer's window
// template and its real unit types:  template_mutant.exe <mutation number> <report file>
// It loads the startup window as the installer does. When the window comes up it paints it
// once and ends with kWindowShown; a refused template or window ends through the run-time
// error box, which a watching thread reads into the report file and closes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/installer_template.h"
#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/wnd.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/robustness/template_mutations.h"
#include "tests/support/dialogs.h"
#include "tests/support/probe_arguments.h"
#include "tests/support/window_program.h"

namespace {

constexpr std::uint32_t kStartupWindow = 0x52010001;
constexpr int kWindowShown = 87;

std::string g_report;
std::vector<std::uint8_t> g_segment;
nx::ProgramHeader g_header;

void Report(const std::string& line) {
  if (FILE* f = std::fopen(g_report.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

// Reads every dialog this program shows into the report and closes it: the error box with OK.
DWORD WINAPI WatchDialogs(void*) {
  for (;;) {
    HWND box = nxtest::WaitForDialog(GetCurrentProcessId(), 60000);
    if (!box) continue;
    Report("box\t" + nxtest::WindowText(box) + "\t" + nxtest::MessageBoxText(box));
    if (!nxtest::PressDialogButton(box, IDOK)) nxtest::PressDialogButton(box, IDCANCEL);
    nxtest::WaitWindowGone(box, 5000);
  }
}

// Once the message loop has painted the window: paint everything once more, then end.
void CALLBACK EndAfterPainting(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  auto* window =
      static_cast<nx::Wnd*>(nx::WindowManager::Get().FindWindowObject(kStartupWindow, 0));
  if (window && IsWindow(window->Handle())) {
    RedrawWindow(window->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  nx::Gates().EndProgram(kWindowShown);
}

std::int32_t NX_STDCALL StartProcedure() {
  const nx::GateTable& g = nx::Gates();
  g.CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  g.LoadStartupWindow(kStartupWindow);
  auto* window =
      static_cast<nx::Wnd*>(nx::WindowManager::Get().FindWindowObject(kStartupWindow, 0));
  Report(window && IsWindow(window->Handle()) ? "window" : "no window");
  SetTimer(nullptr, 0, 300, &EndAfterPainting);
  g.RunMessageLoop();
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  nxtest::ProbeArguments args = nxtest::SplitProbeArguments(command_line);
  g_report = args.marker;
  const auto index = static_cast<std::uint32_t>(std::strtoul(args.scenario.c_str(), nullptr, 10));
  nxtest::TemplateMutation mutation = nxtest::MutateTemplate(nx::InstallerTemplateSegment(), index);
  Report("mutation\t" + mutation.what);
  g_segment = std::move(mutation.bytes);
  if (HANDLE watcher = CreateThread(nullptr, 0, &WatchDialogs, nullptr, 0, nullptr)) {
    CloseHandle(watcher);
  }
  g_header =
      nxtest::WindowProgramHeader(g_segment.data(), static_cast<std::uint32_t>(g_segment.size()),
                                  nx::kLibraryCount, nx::kLibraryTable);
  return nx::Application::Get().Run(g_header, &StartProcedure, &nx::WindowManager::Get());
}
