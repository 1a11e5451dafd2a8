// A small program on the runtime. The test that starts it names a scenario on the command line
// (the runtime itself reads no command line) and a marker file the exit procedure appends to.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/core/application.h"
#include "runtime/core/event_call.h"
#include "runtime/core/gates.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/service.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/libs/library_table.h"
#include "tests/support/probe_arguments.h"
#include "tests/support/stub_windows.h"

namespace {

constexpr std::uint32_t kStartupWindow = 0x52010001;
constexpr UINT kMsgRaise = WM_APP + 1;

std::string g_scenario;
std::string g_marker;
nxtest::StubWindowSystem g_windows;

alignas(8) const char kConstants[8] = "const";

const char* const kDlls[] = {"", "kernel32.dll", "nx_probe.dll"};
const char* const kNames[] = {"NoSuchFunctionAnywhere", "NoSuchKernelFunction", "ProbeAdd"};

// The program's own library table only where a scenario calls a library command.
nx::ProgramHeader MakeHeader(bool with_templates, bool with_libraries) {
  static const unsigned char kNoTemplateData[4] = {};
  // The stub window system reads nothing from the segment; its length only decides whether a
  // window map exists.
  return {3,
          0,
          111968,
          0,
          kConstants,
          sizeof kConstants,
          kNoTemplateData,
          with_templates ? 4u : 0u,
          with_libraries ? nx::kLibraryCount : 0,
          with_libraries ? nx::kLibraryTable : nullptr,
          3,
          kDlls,
          kNames,
          0};
}
nx::ProgramHeader g_header;

void Append(const char* line) {
  if (g_marker.empty()) return;
  FILE* f = std::fopen(g_marker.c_str(), "ab");
  if (!f) return;
  std::fputs(line, f);
  std::fclose(f);
}

void NX_STDCALL ExitProcedure() {
  Append("exit\n");
}

// Bound to event 0 of the stub window: ends the program from inside an event procedure.
nx::ProcResult NX_STDCALL OnEndRequested() {
  Append("event\n");
  nx::Gates().EndProgram(0);
  return {0, 0};
}

DWORD WINAPI EndFromWorker(LPVOID) {
  Sleep(300);
  nx::Gates().EndProgram(7);
  return 0;
}

// Raises the bound event through the service call, as a unit would.
LRESULT CALLBACK RaiseHook(int code, WPARAM wp, LPARAM lp) {
  auto* msg = reinterpret_cast<MSG*>(lp);
  if (code >= 0 && msg->message == kMsgRaise) {
    nx::SimpleEventRecord r = {kStartupWindow, 0, 0, 0, {}, 0, 0};
    nx::RuntimeService(nx::kSvcRaiseSimple, reinterpret_cast<nx::Word>(&r), 0);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

std::int32_t NX_STDCALL StartProcedure() {
  const nx::GateTable& g = nx::Gates();
  g.CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  g.CallHelper(nx::kHelperRegisterExit, reinterpret_cast<nx::Word>(&ExitProcedure), 0, 0, 0, 0, 0);
  // Registering twice keeps one entry.
  g.CallHelper(nx::kHelperRegisterExit, reinterpret_cast<nx::Word>(&ExitProcedure), 0, 0, 0, 0, 0);

  if (g_scenario == "no-template") {
    g.LoadStartupWindow(kStartupWindow);
  } else if (g_scenario == "loop-end" || g_scenario == "thread-end") {
    g.LoadStartupWindow(kStartupWindow);
    if (g_scenario == "loop-end") {
      SetWindowsHookExA(WH_GETMESSAGE, RaiseHook, nullptr, GetCurrentThreadId());
      PostMessageA(g_windows.HandleOf(kStartupWindow), kMsgRaise, 0, 0);
    } else {
      CloseHandle(CreateThread(nullptr, 0, EndFromWorker, nullptr, 0, nullptr));
    }
    g.RunMessageLoop();
    Append("loop ended\n");
  } else if (g_scenario == "quit-loop") {
    g.LoadStartupWindow(kStartupWindow);
    DestroyWindow(g_windows.HandleOf(kStartupWindow));  // the last window: the loop ends
    g.RunMessageLoop();
    Append("loop ended\n");
  } else if (g_scenario == "error6") {
    g.RaiseRuntimeError(6);
  } else if (g_scenario == "error0") {
    nx::ReportRuntimeError("", 0);
  } else if (g_scenario == "alloc") {
    g.MemAlloc(-5);
  } else if (g_scenario == "blank-text-max") {
    // The most spaces a count can ask for: with the terminator one byte more than a signed
    // 32-bit size holds.
    nx::ArgSlot count = nx::ArgSlot::Int(0x7FFFFFFF);
    g.CallCoreCommand(&nx::CmdBlankText, 1, &count);
  } else if (g_scenario == "missing-anywhere") {
    g.CallSystemFunction(0, 0, nullptr);
  } else if (g_scenario == "missing-named") {
    g.CallSystemFunction(1, 0, nullptr);
  } else if (g_scenario == "declared-twice") {
    nx::Word args[2] = {1, 2};
    g.CallSystemFunction(2, 2, args);
    g.CallSystemFunction(2, 2, args);
    // One FreeLibrary undoes the one load the first call made; a second load would keep it.
    HMODULE probe = GetModuleHandleA("nx_probe.dll");
    FreeLibrary(probe);
    Append(GetModuleHandleA("nx_probe.dll") ? "still loaded\n" : "unloaded\n");
    ExitProcess(0);
  }
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  nxtest::ProbeArguments args = nxtest::SplitProbeArguments(command_line);
  g_scenario = args.scenario;
  g_marker = args.marker;
  g_windows.AddWindowId(kStartupWindow);
  g_windows.Bind(kStartupWindow, 0, 0, reinterpret_cast<nx::Word>(&OnEndRequested));
  g_header = MakeHeader(g_scenario != "no-template", g_scenario == "blank-text-max");
  nx::WindowSystem* windows = g_scenario == "no-template" ? nullptr : &g_windows;
  return nx::Application::Get().Run(g_header, &StartProcedure, windows);
}
