/*
 * Runs shell commands on the Unix host beneath Wine and translates file names between the two
 * sides. The name conversions look up Wine's own kernel32 exports at run time, so each gives an
 * empty result when those exports are absent. RunOnHost builds one command line from the host's
 * /bin/sh, a wrapper script, a marker path and the quoted arguments. It starts that line and then
 * waits for the marker file, not for the process. The two link helpers are just scripts handed to
 * RunOnHost.
 */
#include "tests/support/host_shell.h"

#include <windows.h>

#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// Converts NUL-terminated text, so n counts the terminator, which is cut off again by the resize.
// A failed size query (n of 0) still allocates one character, so the result is an empty string.
std::wstring WideOf(const std::string& text, UINT code_page) {
  int n = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n : 1, L'\0');
  MultiByteToWideChar(code_page, 0, text.c_str(), -1, wide.data(), n);
  wide.resize(wide.size() - 1);
  return wide;
}

// The Windows name (UTF-8) of a host program, such as "Z:\bin\sh"; "" outside Wine.
std::string WindowsNameOfHostProgram(const char* host_path) {
  const std::wstring name = WindowsNameOfHostFile(host_path);
  char utf8[MAX_PATH * 4] = {};
  WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

// One argument of a command line, quoted the way the started program splits it again.
std::string Quoted(const std::string& argument) {
  // Backslashes are held back until the next character shows whether a quote follows them. Before
  // a quote they are doubled plus one more to escape it, so a\"b becomes "a\\\"b". Before any
  // other character they are written unchanged.
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

}  // namespace

std::wstring WindowsNameOfHostFile(const char* host_path) {
  using DosFileName = WCHAR*(CDECL*)(LPCSTR);
  // Looked up by name because only Wine's kernel32 exports it. The returned buffer comes from the
  // process heap and is copied before it is freed.
  auto convert = reinterpret_cast<DosFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
  if (convert == nullptr) return {};
  WCHAR* name = convert(host_path);
  if (name == nullptr) return {};
  std::wstring copy = name;
  HeapFree(GetProcessHeap(), 0, name);
  return copy;
}

std::string HostPath(const std::string& path) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return {};
  // The path is read as code-page text, hence CP_ACP, unlike the UTF-8 command line that RunOnHost
  // builds.
  char* host = convert(WideOf(path, CP_ACP).c_str());
  if (host == nullptr) return {};
  std::string name = host;
  HeapFree(GetProcessHeap(), 0, host);
  return name;
}

::testing::AssertionResult RunOnHost(const std::string& script,
                                     const std::vector<std::string>& arguments,
                                     const std::string& scratch) {
  // The process id and a per-process count give each marker its own name, so a marker left by
  // another run or an earlier call is not mistaken for this one.
  static int count = 0;
  const std::string marker = scratch + "\\host-command-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++count) + ".done";
  const std::string shell = WindowsNameOfHostProgram("/bin/sh");
  if (shell.empty() || HostPath(marker).empty())
    return ::testing::AssertionFailure() << "host names are Wine's (wine_get_unix_file_name)";
  // sh -c takes the first word after the script as $0, so the marker's host path lands there and
  // the caller's arguments become $1 onward. The marker is written only when the script exits with
  // success.
  std::string line = Quoted(shell) + " -c " + Quoted("(" + script + ") && : >\"$0\"") + " " +
                     Quoted(HostPath(marker));
  for (const std::string& argument : arguments) line += " " + Quoted(argument);
  std::wstring wide = WideOf(line, CP_UTF8);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started))
    return ::testing::AssertionFailure() << "cannot start " << line << ": " << GetLastError();
  // Both handles are closed at once, because completion is judged by the marker alone.
  if (started.hProcess) CloseHandle(started.hProcess);
  if (started.hThread) CloseHandle(started.hThread);
  // Polls for the marker with a limit of 20000. A failing script leaves no marker and so ends here
  // as a failure.
  if (!WaitUntil([&] { return FileExists(marker); }, 20000))
    return ::testing::AssertionFailure() << line << " did not succeed";
  // Removing the marker keeps it from piling up in the scratch folder.
  DeleteFileA(marker.c_str());
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlantHostLink(const std::string& target, const std::string& link,
                                         const std::string& scratch) {
  // Both paths are turned into host names and passed as $1 and $2. The -- keeps a name that starts
  // with a dash from being read as an option.
  return RunOnHost("ln -s -- \"$1\" \"$2\"", {HostPath(target), HostPath(link)}, scratch);
}

::testing::AssertionResult RemoveHostLink(const std::string& link, const std::string& scratch) {
  // rm on the host removes the link entry itself.
  return RunOnHost("rm -f -- \"$1\"", {HostPath(link)}, scratch);
}

}  // namespace nxtest
