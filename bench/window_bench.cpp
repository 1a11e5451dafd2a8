// Measures a windowed program from outside, as a user meets it:
//
//   window_bench start PROGRAM RESULT_FILE
//     process start to the first complete paint of its window: the time from CreateProcess until
//     a visible top-level window of the process exists and neither it nor any window inside it
//     waits for painting any more; then the process's peak working set and peak private bytes.
//
//   window_bench install PROGRAM FOLDER RESULT_FILE
//     the setup program's install as a user triggers it: ticks the agreement box (when it is not
//     ticked), puts FOLDER into the folder box and clicks the install button; measures from the
//     click (the button's release) to the first step of the progress bar, which the program's
//     timer makes only once the install procedure has written, unpacked and registered
//     everything and returned to the message loop; then the peak working set and peak private
//     bytes.
//
// RESULT_FILE receives "milliseconds peak_working_set peak_private cpu_milliseconds" (bytes;
// the processor time the program used until then), or "failed" and the reason. The program
// measured is ended afterwards.
#include <windows.h>

#include <psapi.h>  // after <windows.h>, whose types it uses

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/process_windows.h"

namespace {

// The setup program's control ids (the runtime numbers its units from 100 in steps of 10).
constexpr int kFolderEdit = 120;
constexpr int kInstallButton = 150;
constexpr int kProgressBar = 220;
constexpr int kAgreeBox = 260;

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

class Process {
 public:
  bool Start(const std::string& program) {
    std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    std::string command = "\"" + program + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    return CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &info_) != 0;
  }
  ~Process() {
    if (info_.hProcess) {
      TerminateProcess(info_.hProcess, 0);
      WaitForSingleObject(info_.hProcess, 10000);
      CloseHandle(info_.hProcess);
      CloseHandle(info_.hThread);
    }
  }
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

 private:
  PROCESS_INFORMATION info_ = {};
};

BOOL CALLBACK AnyUnpainted(HWND hwnd, LPARAM lp) {
  if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(lp) = true;
    return FALSE;
  }
  return TRUE;
}

// Whether the window and every window inside it have nothing left to paint.
bool Painted(HWND top) {
  if (GetUpdateRect(top, nullptr, FALSE)) return false;
  bool unpainted = false;
  EnumChildWindows(top, AnyUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

// Waits (polling every millisecond: a busier loop would take the CPU from the program measured)
// for the program's first complete paint: a visible top-level window, and nothing of any of its
// visible top-level windows waiting to be painted. Returns the visible top-level windows, none
// when they never came.
std::vector<HWND> WaitForFirstPaint(const Process& process, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  int clean = 0;
  while (GetTickCount() - start < timeout_ms && process.Running()) {
    std::vector<HWND> tops = nxtest::VisibleTopWindows(process.Id());
    bool painted = !tops.empty();
    for (HWND top : tops) painted = painted && Painted(top);
    // Two clean looks in a row, so a window between showing and its first WM_PAINT's arrival
    // does not count as painted.
    clean = painted ? clean + 1 : 0;
    if (clean == 2) return tops;
    Sleep(1);
  }
  return {};
}

HWND Control(HWND top, int id) {
  return nxtest::DescendantWithId(top, id);
}

INPUT Mouse(DWORD flags, int x, int y) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return in;
}

// A left click at the control's centre; `before_release` runs just before the button goes up.
template <typename Hook>
void Click(HWND top, HWND control, Hook before_release) {
  SetForegroundWindow(top);
  RECT r;
  GetWindowRect(control, &r);
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  INPUT move = Mouse(MOUSEEVENTF_MOVE, x, y);
  INPUT down = Mouse(MOUSEEVENTF_LEFTDOWN, x, y);
  INPUT up = Mouse(MOUSEEVENTF_LEFTUP, x, y);
  SendInput(1, &move, sizeof(INPUT));
  Sleep(50);
  SendInput(1, &down, sizeof(INPUT));
  Sleep(50);
  before_release();
  SendInput(1, &up, sizeof(INPUT));
}

template <typename Condition>
bool WaitFor(Condition condition, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout_ms) {
    if (condition()) return true;
    Sleep(1);
  }
  return false;
}

bool WriteResult(const char* path, bool ok, double ms, const Process& process,
                 const char* failure = "") {
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (ok) {
    ok = GetProcessMemoryInfo(process.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof memory);
  }
  FILE* out = std::fopen(path, "w");
  if (!out) return false;
  if (ok) {
    // The processor time the program itself used (user and kernel), which the machine's load
    // does not stretch the way it stretches the elapsed time.
    FILETIME created, ended, kernel, user;
    double cpu_ms = -1;
    if (GetProcessTimes(process.Handle(), &created, &ended, &kernel, &user)) {
      auto ticks = [](FILETIME t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
      };
      cpu_ms = (ticks(kernel) + ticks(user)) / 10000.0;
    }
    std::fprintf(out, "%.1f %llu %llu %.1f\n", ms,
                 static_cast<unsigned long long>(memory.PeakWorkingSetSize),
                 static_cast<unsigned long long>(memory.PeakPagefileUsage), cpu_ms);
  } else {
    std::fprintf(out, "failed %s\n", failure);
  }
  std::fclose(out);
  return ok;
}

int MeasureStart(const std::string& program, const char* result) {
  Process process;
  double start = Now();
  if (!process.Start(program)) return WriteResult(result, false, 0, process) ? 0 : 1;
  bool painted = !WaitForFirstPaint(process, 60000).empty();
  double elapsed = Now() - start;
  return WriteResult(result, painted, elapsed, process, "no painted window") ? 0 : 1;
}

int MeasureInstall(const std::string& program, const std::string& folder, const char* result) {
  Process process;
  HWND top = nullptr;  // the installer's window: the one holding the agreement box
  HWND agree = nullptr;
  std::string seen;
  if (process.Start(program)) {
    for (HWND window : WaitForFirstPaint(process, 60000)) {
      seen += nxtest::ClassName(window) + " ";
      if ((agree = Control(window, kAgreeBox)) != nullptr) {
        top = window;
        break;
      }
    }
  }
  HWND install = top ? Control(top, kInstallButton) : nullptr;
  HWND bar = top ? Control(top, kProgressBar) : nullptr;
  HWND box = top ? Control(top, kFolderEdit) : nullptr;
  // The folder box is an edit control itself, or holds one.
  HWND field = nxtest::SelfOrDescendantOfClass(box, "Edit");
  if (!agree || !install || !bar || !field) {
    return WriteResult(
               result, false, 0, process,
               (std::string(top ? "controls not found" : "no window") + " in " + seen).c_str())
               ? 0
               : 1;
  }

  // The agreement is ticked at start; tick it only where it is not.
  if (!IsWindowEnabled(install)) Click(top, agree, [] {});
  if (!WaitFor([&] { return IsWindowEnabled(install) != 0; }, 10000))
    return WriteResult(result, false, 0, process, "install button stays disabled") ? 0 : 1;
  SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));

  RECT before;
  GetWindowRect(bar, &before);
  double start = 0;
  Click(top, install, [&] { start = Now(); });
  bool stepped = WaitFor(
      [&] {
        RECT now;
        return GetWindowRect(bar, &now) && now.left != before.left;
      },
      300000);
  double elapsed = Now() - start;
  return WriteResult(result, stepped, elapsed, process, "the progress bar never moved") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Holds the Wine session open between measured runs: Wine's own background processes end
  // with the last program and would otherwise start again inside every measurement.
  if (argc == 2 && std::strcmp(argv[1], "hold") == 0) Sleep(INFINITE);
  if (argc == 4 && std::strcmp(argv[1], "start") == 0) return MeasureStart(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "install") == 0)
    return MeasureInstall(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: window_bench start PROGRAM RESULT_FILE\n"
               "       window_bench install PROGRAM FOLDER RESULT_FILE\n"
               "       window_bench hold\n");
  return 2;
}
