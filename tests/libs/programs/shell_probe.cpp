// A program to be started through the shell: writes what it was started with to the file that
// the environment variable NX_SHELL_PROBE_OUT names, then ends.
//   folder=<current folder>
//   show=<show command from its start-up information, or -1 when none was given>
//   args=<its command line after the program name>
// The report is written beside the final name and then renamed, so a reader never sees half.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/libs/programs/command_tail.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char out[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("NX_SHELL_PROBE_OUT", out, MAX_PATH)) return 2;
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

  std::string report = std::string("folder=") + folder + "\nshow=" + std::to_string(show) +
                       "\nargs=" + CommandTail() + "\n";
  std::string temporary = std::string(out) + ".part";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return 3;
  std::fwrite(report.data(), 1, report.size(), f);
  std::fclose(f);
  return MoveFileExA(temporary.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
