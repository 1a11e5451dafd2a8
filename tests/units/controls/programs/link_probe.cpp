// A program registered as the opener of the hyperlink tests' documents: writes the arguments it
// was started with to the file that the environment variable NX_LINK_PROBE_OUT names, then
// ends.
//   count=<number of arguments after the program name>
//   arg1=<first argument> ...
// The report is written beside the final name and then renamed, so a reader never sees half.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char out[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("NX_LINK_PROBE_OUT", out, MAX_PATH)) return 2;
  std::string report = "count=" + std::to_string(__argc - 1) + "\n";
  for (int i = 1; i < __argc; ++i) report += "arg" + std::to_string(i) + "=" + __argv[i] + "\n";
  std::string temporary = std::string(out) + ".part";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return 3;
  std::fwrite(report.data(), 1, report.size(), f);
  std::fclose(f);
  return MoveFileExA(temporary.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
