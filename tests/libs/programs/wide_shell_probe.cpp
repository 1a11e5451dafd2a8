// A program to be started through the shell from a folder whose name code page 936 lacks:
// writes, in UTF-16 (so that no code page touches them), its own program file, its current
// folder and its command line after the program name, one per line, to the file that the
// environment variable NX_SHELL_PROBE_OUT names, then ends. Written beside the final name and
// then renamed, so a reader never sees half.
#include <windows.h>

#include <string>

namespace {

std::wstring CommandTail() {
  const wchar_t* p = GetCommandLineW();
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t out[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"NX_SHELL_PROBE_OUT", out, MAX_PATH)) return 2;
  wchar_t image[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, image, MAX_PATH);
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring report = std::wstring(image) + L"\n" + folder + L"\n" + CommandTail() + L"\n";

  const std::wstring temporary = std::wstring(out) + L".part";
  HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(report.size() * sizeof(wchar_t));
  BOOL ok = WriteFile(file, report.data(), size, &written, nullptr) && written == size;
  CloseHandle(file);
  if (!ok) return 4;
  return MoveFileExW(temporary.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 5;
}
