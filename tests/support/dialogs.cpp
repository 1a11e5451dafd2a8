/*
 * Finds dialogs by polling visible top-level windows of class "#32770", either those of one
 * process or, through EnumWindows, those with a given caption in any other process. Found message
 * boxes are read and driven through their direct child controls. Pressing a button posts the
 * click, so the caller's thread returns without waiting for the dialog to handle it.
 */
#include "tests/support/dialogs.h"

#include "tests/support/child_process.h"

namespace nxtest {

std::vector<HWND> VisibleDialogs(DWORD pid) {
  return VisibleTopWindows(pid, "#32770");
}

HWND WaitForDialog(DWORD pid, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  // do-while looks at least once, even with a timeout of 0, then every 50 ms.
  do {
    std::vector<HWND> dialogs = VisibleDialogs(pid);
    if (!dialogs.empty()) return dialogs.front();
    Sleep(50);
  } while (GetTickCount() - start < timeout_ms);
  return nullptr;
}

namespace {

struct DialogSearch {
  std::string title;
  DWORD other_than;
  HWND found;
};

BOOL CALLBACK FindTitledDialog(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<DialogSearch*>(lp);
  // Hidden windows and those of other_than are passed over; returning FALSE stops EnumWindows at
  // the first match.
  if (ProcessOf(window) != search->other_than && IsWindowVisible(window) &&
      ClassName(window) == "#32770" && WindowText(window) == search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND WaitForDialogTitled(const std::string& title, DWORD other_than, DWORD timeout_ms) {
  DialogSearch search = {title, other_than, nullptr};
  // Each poll enumerates all top-level windows afresh; success is read from search.found, not from
  // WaitUntil's result.
  WaitUntil(
      [&] {
        EnumWindows(FindTitledDialog, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeout_ms);
  return search.found;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

std::string MessageBoxText(HWND dialog) {
  // The message is the static control with the longest text (the icon static has none).
  std::string best;
  // Only direct children are walked, in z-order through GW_HWNDNEXT.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // _stricmp ignores case, so "STATIC" matches as well.
    if (_stricmp(ClassName(child).c_str(), "Static") != 0) continue;
    std::string text = WindowText(child);
    if (text.size() > best.size()) best = text;
  }
  return best;
}

HICON MessageBoxIcon(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The first child whose static type is SS_ICON is taken; STM_GETICON asks it for the icon it
    // shows.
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
  // Polled every 20 ms until the handle no longer names a window.
  while (IsWindow(hwnd)) {
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace nxtest
