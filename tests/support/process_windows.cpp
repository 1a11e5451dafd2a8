/*
 * Finds the windows of any process through EnumWindows and EnumChildWindows callbacks. Each
 * callback receives a shared search record as its LPARAM. Top-level searches collect every match,
 * while child searches stop at the first.
 */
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
  // A null class filter accepts any class. Only visible windows count.
  if (pid == s->pid && IsWindowVisible(hwnd) &&
      (s->class_name == nullptr || ClassName(hwnd) == s->class_name)) {
    s->found.push_back(hwnd);
  }
  // Returning TRUE continues the enumeration, so every top-level window is seen.
  return TRUE;
}

struct ChildSearch {
  int id;
  const char* class_name;  // null: search by id
  HWND found;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  // With a class name given, the id is ignored, and the class comparison ignores case.
  bool match = s->class_name ? _stricmp(ClassName(hwnd).c_str(), s->class_name) == 0
                             : GetDlgCtrlID(hwnd) == s->id;
  if (!match) return TRUE;
  s->found = hwnd;
  // Returning FALSE stops EnumChildWindows, which walks descendants at every depth, at the first
  // match.
  return FALSE;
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

HWND DescendantWithId(HWND top, int id) {
  ChildSearch s = {id, nullptr, nullptr};
  EnumChildWindows(top, FindChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND SelfOrDescendantOfClass(HWND window, const char* class_name) {
  if (!window) return nullptr;
  if (_stricmp(ClassName(window).c_str(), class_name) == 0) return window;
  ChildSearch s = {0, class_name, nullptr};
  EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::string WindowText(HWND hwnd) {
  char buffer[2048] = {};
  // Text longer than 2047 characters is cut off, and a failed read leaves an empty string.
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string ClassName(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}

}  // namespace nxtest
