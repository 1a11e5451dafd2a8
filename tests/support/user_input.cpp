/*
 * Synthetic mouse and keyboard input goes through SendInput. Mouse points are scaled from screen
 * pixels to the absolute 0–65535 range, and each move is followed by a short PumpFor so windows
 * see it. A click is a move, then a down and an up sent in one batch. Text becomes key-down and
 * key-up pairs of Unicode units.
 */
#include "tests/support/user_input.h"

#include <vector>

#include "tests/support/live_windows.h"

namespace nxtest {
namespace {

void SendInputs(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT MouseInput(POINT screen, DWORD flags) {
  // Dividing by the last pixel index maps the right and bottom edges to 65535; on a
  // 1920-pixel-wide screen w is 1919, and x = 960 gives MulDiv(960, 65535, 1919) = 32785.
  int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(screen.x, 65535, w);
  in.mi.dy = MulDiv(screen.y, 65535, h);
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return in;
}

}  // namespace

void MoveMouseTo(POINT screen) {
  SendInputs({MouseInput(screen, MOUSEEVENTF_MOVE)});
  PumpFor(30);
}

void ClickAt(POINT screen) {
  MoveMouseTo(screen);
  // Down and up go in one SendInput call, so no other input is inserted between them.
  SendInputs({MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)});
}

POINT CentreOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // GetWindowRect gives screen coordinates, so the midpoint can be fed straight to ClickAt.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickOn(HWND control) {
  ClickAt(CentreOf(control));
}

void PressKey(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInputs({in[0], in[1]});
}

void TypeText(const std::string& text) {
  // The first call only measures the wide length; the second converts into the string sized from
  // it.
  int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  TypeWideText(wide);
}

void TypeWideText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the character travels in wScan and wVk stays zero, so no layout or
    // virtual key is involved.
    in.ki.wScan = static_cast<WORD>(c);
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(in);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInputs(inputs);
}

}  // namespace nxtest
