#include "tests/support/dialogs.h"

namespace nxtest {
namespace {

struct Search {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialogOf(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == s->pid && IsWindowVisible(hwnd) && ClassName(hwnd) == "#32770")
    s->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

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

std::vector<HWND> VisibleDialogs(DWORD pid) {
  Search s = {pid, {}};
  EnumWindows(CollectDialogOf, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND WaitForDialog(DWORD pid, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  do {
    std::vector<HWND> dialogs = VisibleDialogs(pid);
    if (!dialogs.empty()) return dialogs.front();
    Sleep(50);
  } while (GetTickCount() - start < timeout_ms);
  return nullptr;
}

std::string MessageBoxText(HWND dialog) {
  // The message is the static control with the longest text (the icon static has none).
  std::string best;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (_stricmp(ClassName(child).c_str(), "Static") != 0) continue;
    std::string text = WindowText(child);
    if (text.size() > best.size()) best = text;
  }
  return best;
}

HICON MessageBoxIcon(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
  }
  return nullptr;
}

std::vector<std::string> ButtonTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (_stricmp(ClassName(child).c_str(), "Button") == 0 && IsWindowVisible(child)) {
      texts.push_back(WindowText(child));
    }
  }
  return texts;
}

bool PressDialogButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return false;
  // As a click would: the dialog gets WM_COMMAND with BN_CLICKED from the button.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

bool WaitWindowGone(HWND hwnd, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (IsWindow(hwnd)) {
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace nxtest
