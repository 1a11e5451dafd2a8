// Finding and driving the dialogs (message boxes, shell dialogs) a program shows, the way a
// user would see them: by process, class "#32770", caption and texts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/process_windows.h"

namespace nxtest {

// The first visible top-level dialog (class "#32770") of process `pid` that appears within
// `timeout_ms`; null if none does.
HWND WaitForDialog(DWORD pid, DWORD timeout_ms = 20000);

// The visible top-level dialogs of process `pid` now, in enumeration order.
std::vector<HWND> VisibleDialogs(DWORD pid);

// The message text of a message box: the static control that holds text.
std::string MessageBoxText(HWND dialog);

// The visible dialog with this caption that a process other than `other_than` shows (a copy of
// a program whose id only the system knows); null when none came within the time.
HWND WaitForDialogTitled(const std::string& title, DWORD other_than, DWORD timeout_ms = 60000);

// The process that owns a window.
DWORD ProcessOf(HWND window);

// The icon a message box shows (null when it shows none): compare it with
// LoadIconA(nullptr, IDI_INFORMATION) and the like.
HICON MessageBoxIcon(HWND dialog);

// The texts of the dialog's buttons, in child order.
std::vector<std::string> ButtonTexts(HWND dialog);

// Clicks the dialog's button with control id `id` (IDOK, IDYES, ...). False when it has none.
bool PressDialogButton(HWND dialog, int id);

// Waits until `hwnd` is gone.
bool WaitWindowGone(HWND hwnd, DWORD timeout_ms = 10000);

}  // namespace nxtest
