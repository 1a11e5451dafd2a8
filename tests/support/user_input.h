// User input through SendInput, as a user gives it: the system routes it to whatever is under
// the mouse or has the focus.
#pragma once

#include <windows.h>

#include <string>

namespace nxtest {

void MoveMouseTo(POINT screen);
void ClickAt(POINT screen);
// Clicks the middle of a control.
void ClickOn(HWND control);
void PressKey(WORD key);
// Types text character by character as Unicode keystrokes (the text is code page 936).
void TypeText(const std::string& text);
// The same for a text in UTF-16 (a character beyond U+FFFF as its two units).
void TypeWideText(const std::wstring& text);
// The middle of a control in screen coordinates.
POINT CentreOf(HWND control);

}  // namespace nxtest
