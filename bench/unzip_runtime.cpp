// The runtime's unpacking as the installer calls it: CmdUnzipToFolder through the
// library-command gate on a loaded window's archive unit, timed from the call to its return.
//
//   unzip_runtime ARCHIVE DESTINATION RESULT_FILE
//
// Writes the elapsed milliseconds to RESULT_FILE ("failed" when the command did not return 1).
#include <windows.h>

#include <cstdio>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"

extern "C" {
// The window's segment and its length are linked into this program, and MakeHeader hands both to
// the runtime.
extern const unsigned char nx_bench_archive_window_segment[];
extern const std::uint32_t nx_bench_archive_window_length;
extern const char nx_event_entries[] asm("nx_event_entries");
}

namespace {

// The window id passed to LoadWindow, and also named as the owner of the archive object.
constexpr std::uint32_t kWindow = 0x52010001;
constexpr std::uint32_t kArchiveUnit = 0x16012807;
constexpr nx::DataKind kArchiveType = 0x00050001;
constexpr std::int32_t kArchiveLibraryPosition = 4;

nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          111968,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_bench_archive_window_segment,
          nx_bench_archive_window_length,
          nx::kLibraryCount,
          nx::kLibraryTable,
          0,
          nullptr,
          nullptr};
}

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: unzip_runtime ARCHIVE DESTINATION RESULT_FILE\n");
    return 2;
  }
  // Static, so the header stays alive for the rest of the program whatever Attach keeps of it.
  // Attaching, initializing and loading the window all happen before timing starts.
  static const nx::ProgramHeader header = MakeHeader();
  nx::Application::Get().Attach(header, &nx::WindowManager::Get());
  nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  if (!nx::WindowManager::Get().LoadWindow(kWindow, nullptr, 0)) return 2;

  // The command's three arguments: the archive unit on the loaded window, then the archive path
  // and destination folder from the command line.
  nx::ArgSlot args[3] = {nx::ArgSlot::Object(kWindow, kArchiveUnit, kArchiveType),
                         nx::ArgSlot::Text(argv[1]), nx::ArgSlot::Text(argv[2])};
  // Only the library command itself is timed.
  double start = Now();
  nx::ArgSlot result =
      nx::Gates().CallLibraryCommand(kArchiveLibraryPosition, &nx::CmdUnzipToFolder, 3, args);
  double elapsed = Now() - start;

  // A result of 1 is the command's success. Anything else is written as "failed" and the program
  // exits with 1.
  bool ok = result.AsInt() == 1;
  FILE* out = std::fopen(argv[3], "w");
  if (!out) return 2;
  std::fprintf(out, ok ? "%.1f\n" : "failed\n", elapsed);
  std::fclose(out);
  return ok ? 0 : 1;
}
