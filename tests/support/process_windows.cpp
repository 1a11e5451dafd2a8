#include "tests/support/process_windows.h"

namespace nxtest {
namespace {

struct Search {
  DWORD pid;
  const char* class_name;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == s->pid && IsWindowVisible(hwnd) &&
      (s->class_name == nullptr || ClassName(hwnd) == s->class_name)) {
    s->found.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleTopWindows(DWORD pid, const char* class_name) {
  Search s = {pid, class_name, {}};
  EnumWindows(CollectTopWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND TopWindowOf(DWORD pid, const char* class_name) {
  std::vector<HWND> found = VisibleTopWindows(pid, class_name);
  return found.empty() ? nullptr : found.front();
}

std::string WindowText(HWND hwnd) {
  char buffer[2048] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string ClassName(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}

}  // namespace nxtest
