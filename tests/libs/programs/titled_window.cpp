// A program to be ended: shows one top-level window whose title is its whole command line and
// waits. It ends by itself with exit code 7 when its window is closed or after 90 seconds, so a
// test that fails never leaves it behind; ended by TerminateProcess it shows exit code 0.
#include <windows.h>

#include <string>

#include "tests/libs/programs/command_tail.h"

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 90000;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kLifetimeTimer) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(7);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Read here rather than from WinMain's argument, which the C runtime rebuilds and which then
  // loses characters outside ASCII.
  std::string title = CommandTail();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "NxTitledWindow";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 600, 400,
                              200, 80, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 3;
  // Not activated: tests that drive the display beside it keep their focus.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  SetTimer(hwnd, kLifetimeTimer, kLifetimeMs, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return static_cast<int>(msg.wParam);
}
